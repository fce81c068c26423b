#pragma once
// The process-wide registry of classes by name and by asset path. Classes register while their
// libraries load; later lookups only read. A mutex guards it all the same, since a process may run
// worker threads.

#include "Core/String.h"

#include <map>
#include <mutex>

class UClass;

class FClassRegistry
{
public:
    static FClassRegistry& Get();

    void AddClass(UClass* Class);
    UClass* FindClass(const FString& Name) const;

    void AddAssetPath(const FString& AssetPath, UClass* Class);
    // A counted lookup of a bare path.
    UClass* LookUpAssetPath(const FString& AssetPath);
    int32 GetLookupCount(const FString& AssetPath) const;

private:
    mutable std::mutex Mutex;
    std::map<FString, UClass*> ClassesByName;
    std::map<FString, UClass*> ClassesByAssetPath;
    std::map<FString, int32> LookupCounts;
};
