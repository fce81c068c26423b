/*
 * Tracks each bot by two flags, bJoining and bGone, on a client machine that is built before there
 * is a host to join. Join connects the bots and sets the first flag, StepFrame advances those with
 * only the first set and sets the second when the connection has ended, and the destructor makes
 * the rest leave.
 */
#include "Game/Lan/LanHostBots.h"

#include "Core/Log.h"
#include "Game/Match/MatchRunner.h"
#include "Game/Match/MatchSettings.h"
#include "Net/EnetEndpoint.h"

FLanHostBots::FLanHostBots(int32 Count, uint32 Seed)
{
    // A negative Count gives no bots.
    Bots.resize(static_cast<size_t>(std::max(Count, 0)));
    for (size_t Index = 0; Index < Bots.size(); ++Index)
    {
        FBot& Bot = Bots[Index];
        // Index 0 gets place 1, since the host's own machine is created with place 0.
        Bot.Place = static_cast<int32>(Index) + 1;
        Bot.Machine = std::make_unique<FLanMachine>(false, Seed, Bot.Place);
    }
}

FLanHostBots::~FLanHostBots()
{
    for (FBot& Bot : Bots)
    {
        if (Bot.bJoining && !Bot.bGone)
        {
            Bot.Machine->GetGame().Leave();
        }
    }
}

bool FLanHostBots::Join(uint16 Port, double TimeoutSeconds, std::string& OutError)
{
    FEnetSettings Net;
    Net.TimeoutSeconds = TimeoutSeconds;
    for (FBot& Bot : Bots)
    {
        FString Error;
        // The first failure ends the loop; bots already joining leave when they are destroyed.
        std::unique_ptr<FEnetEndpoint> Endpoint = FEnetEndpoint::Connect("127.0.0.1", Port, Net, &Error);
        if (!Endpoint)
        {
            OutError = "bot " + std::to_string(Bot.Place) + " cannot join the host: " + Error.ToUtf8();
            return false;
        }
        const FString Name = FMatchRunner::GetPlayerName(Bot.Place);
        Bot.Machine->GetGame().Join(std::move(Endpoint), FMatchSettings::GetJoinOptions(Name, false));
        Bot.bJoining = true;
    }
    return true;
}

bool FLanHostBots::IsGone(const FBot& Bot)
{
    const FGameInstance& Game = Bot.Machine->GetGame();
    return Game.WasRefused() || Game.GetDisconnectReason() != EDisconnectReason::None;
}

void FLanHostBots::StepFrame()
{
    for (FBot& Bot : Bots)
    {
        if (!Bot.bJoining || Bot.bGone)
        {
            continue;
        }
        Bot.Machine->StepFrameNow();
        if (IsGone(Bot))
        {
            // Set once, so the bot is neither stepped nor logged again.
            Bot.bGone = true;
            const FGameInstance& Game = Bot.Machine->GetGame();
            FMachineScope Scope(Bot.Machine->GetMachine().GetContext());
            KAZ_LOG("FLanHostBots: bot %i is out of the match%s%s", Bot.Place,
                    Game.WasRefused() ? FString(": ") : FString(), Game.GetRefusalText());
        }
    }
}
