/*
 * Three maps behind one mutex: classes by name, classes by asset path, and lookup counts per path.
 * Keys are compared as given, so quoted paths must be stripped before they arrive, as the
 * ClassFinder functions do.
 */
#include "Object/ClassRegistry.h"

#include "Object/Class.h"

#include <cassert>

FClassRegistry& FClassRegistry::Get()
{
    // Built on first use, so registrars that run during static initialisation can reach it from
    // any source file.
    static FClassRegistry Registry;
    return Registry;
}

void FClassRegistry::AddClass(UClass* Class)
{
    std::lock_guard Lock(Mutex);
    const bool bAdded = ClassesByName.emplace(Class->GetName(), Class).second;
    assert(bAdded && "two classes registered under one name");
    (void)bAdded;
}

UClass* FClassRegistry::FindClass(const FString& Name) const
{
    std::lock_guard Lock(Mutex);
    const auto Found = ClassesByName.find(Name);
    return Found == ClassesByName.end() ? nullptr : Found->second;
}

void FClassRegistry::AddAssetPath(const FString& AssetPath, UClass* Class)
{
    std::lock_guard Lock(Mutex);
    // A second class under the same path trips the assert; with asserts compiled out, the first
    // one stays.
    const bool bAdded = ClassesByAssetPath.emplace(AssetPath, Class).second;
    assert(bAdded && "two classes registered under one asset path");
    (void)bAdded;
}

UClass* FClassRegistry::LookUpAssetPath(const FString& AssetPath)
{
    std::lock_guard Lock(Mutex);
    // Counted before the search, so a miss counts too.
    ++LookupCounts[AssetPath];
    const auto Found = ClassesByAssetPath.find(AssetPath);
    return Found == ClassesByAssetPath.end() ? nullptr : Found->second;
}

int32 FClassRegistry::GetLookupCount(const FString& AssetPath) const
{
    std::lock_guard Lock(Mutex);
    const auto Found = LookupCounts.find(AssetPath);
    return Found == LookupCounts.end() ? 0 : Found->second;
}
