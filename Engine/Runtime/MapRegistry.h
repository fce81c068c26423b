#pragma once
// FMapRegistry: the maps a machine can open, by name ("/Game/Maps/Arena"). A map is a builder that places
// its actors in a fresh world, and the game mode a server uses when the URL names none. Maps register
// themselves when their library loads, like classes:
//
//   static void BuildArena(UWorld& World) { ... spawn the starts, generators, pods ... }
//   KAZ_REGISTER_MAP("/Game/Maps/Arena", BuildArena, "ADeathMatch_GameMode")

#include "Core/String.h"
#include "Object/ObjectMacros.h"

#include <functional>

class UClass;
class UWorld;

struct FMapDefinition
{
    FString Name;
    std::function<void(UWorld& World)> Builder;
    // The class name or asset path of the game mode used when the URL has no "?game=" (empty: AGameMode).
    FString DefaultGameMode;
};

class FMapRegistry
{
public:
    // Registers a map; a name registered again replaces the earlier map.
    static void Register(FMapDefinition Map);
    // The map of this name (letter case ignored), or null.
    static const FMapDefinition* Find(const FString& Name);
    // The game mode class that a name or asset path designates: null unless it is a game mode class
    // that can be built.
    static UClass* FindGameModeClass(const FString& NameOrPath);
};

struct FMapRegistrar
{
    FMapRegistrar(const char* Name, std::function<void(UWorld& World)> Builder,
                  const char* DefaultGameMode = "");
};

#define KAZ_REGISTER_MAP(Name, Builder, ...)                                                                 \
    static const FMapRegistrar KAZ_CONCAT(GMapRegistrar_, __COUNTER__){Name,                                 \
                                                                       Builder __VA_OPT__(, ) __VA_ARGS__};
