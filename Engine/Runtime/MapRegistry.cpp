/*
 * Keeps the process's maps in one table keyed by lower-cased name, and resolves a game mode's name
 * to a class that can be built. Registrar objects fill the table through Register, and Find lowers
 * the name in the same way before looking it up.
 */
#include "Runtime/MapRegistry.h"

#include "Framework/GameMode.h"
#include "Object/ClassFinder.h"

#include <map>

namespace
{
// Filled while the libraries load, read afterwards: the process's maps, like its classes.
std::map<FString, FMapDefinition>& Maps()
{
    // Built on first use, so registrars in other source files can run before this file's statics
    // are initialised.
    static std::map<FString, FMapDefinition> Registered;
    return Registered;
}
} // namespace

void FMapRegistry::Register(FMapDefinition Map)
{
    FString Key = Map.Name.ToLower();
    Maps()[std::move(Key)] = std::move(Map);
}

const FMapDefinition* FMapRegistry::Find(const FString& Name)
{
    const auto Found = Maps().find(Name.ToLower());
    // The address stays good while other maps register, since std::map does not move its nodes.
    return Found == Maps().end() ? nullptr : &Found->second;
}

UClass* FMapRegistry::FindGameModeClass(const FString& NameOrPath)
{
    if (NameOrPath.IsEmpty())
    {
        return nullptr;
    }
    UClass* Class = UClass::FindByName(NameOrPath);
    if (!Class)
    {
        Class = FindClassByAssetPath(NameOrPath);
    }
    if (!Class || Class->IsAbstract() || !Class->IsChildOf(AGameMode::StaticClass()))
    {
        return nullptr;
    }
    return Class;
}

FMapRegistrar::FMapRegistrar(const char* Name, std::function<void(UWorld& World)> Builder,
                             const char* DefaultGameMode)
{
    FMapRegistry::Register(FMapDefinition{Name, std::move(Builder), DefaultGameMode});
}
