#pragma once
// One listen server's world with a deathmatch game mode and its game state, without the frame loop:
// tests call the game mode's operations directly, with exact frame times. An optional "Game"
// configuration is written to a fresh project folder for the machine first.

#include "Core/Config.h"
#include "Core/Log.h"
#include "Framework/Player.h"
#include "Framework/PlayerController.h"
#include "GameModes/DeathMatch_GameMode.h"
#include "GameModes/DefaultPlayerState.h"
#include "Runtime/Machine.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class FDeathMatchServerMachine
{
public:
    explicit FDeathMatchServerMachine(const std::string& ConfigText = std::string())
        : Machine("host", NM_ListenServer)
    {
        FMachineScope Scope(Machine.GetContext());
        std::filesystem::create_directories(Directory.File("Config"));
        std::ofstream(Directory.File("Config/DefaultGame.ini")) << ConfigText;
        FConfig::SetProjectDirectory(Directory.GetPath());
        Machine.BuildWorld(nullptr, false);
        GameMode = Machine.GetWorld()->SpawnActor<ADeathMatch_GameMode>();
        GameMode->InitGameState();
    }

    template <typename F> decltype(auto) On(F&& Do)
    {
        FMachineScope Scope(Machine.GetContext());
        return Do();
    }

    // A player logged in with these options: the machine's own (local) one, or a remote one.
    APlayerController* LogIn(const FString& Options, bool bLocal = false)
    {
        return On(
            [&]
            {
                Players.push_back(
                    bLocal ? UPlayer::MakeLocal()
                           : UPlayer::MakeRemote(static_cast<FConnectionId>(Players.size() + 1), "peer"));
                FString Error;
                return GameMode->Login(Players.back().get(), FString(), Options, FUniqueNetIdRepl(), Error);
            });
    }

    FString PreLogin(const FString& Options = FString())
    {
        return On(
            [&]
            {
                FString Error;
                GameMode->PreLogin(Options, "peer", FUniqueNetIdRepl(), Error);
                return Error;
            });
    }

    // A development log line: written there, absent in the release configuration.
    void ExpectLog(const FString& Line)
    {
        EXPECT_EQ(On([&] { return FLog::HasLine(Line); }), static_cast<bool>(KAZ_DEVELOPMENT)) << Line;
    }

    FTemporaryDirectory Directory;
    FMachine Machine;
    ADeathMatch_GameMode* GameMode = nullptr;
    std::vector<std::unique_ptr<UPlayer>> Players;
};
