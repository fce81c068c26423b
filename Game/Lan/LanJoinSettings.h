#pragma once
// FLanJoinSettings: what `kaz join` is asked for: where to join (an address, or the match the beacon
// names, or the first one found), as whom, and where its trace goes.

#include "Core/String.h"
#include "Net/EnetEndpoint.h"

#include <string>

struct FLanJoinSettings
{
    // The host's address; empty finds the match on the local network.
    FString Address;
    // Without an address: the match of this name; empty takes the first of the sorted list.
    FString MatchName;
    // The player's name (the URL option "Vavad_Name"); empty keeps the server's default name.
    FString PlayerName;
    bool bSpectator = false;
    uint16 Port = DefaultGamePort;
    std::string TracePath;
    // Seeds this machine's runtime and its bot; it also picks the bot's temperament.
    uint32 Seed = 1;
    // How long the auditor listens for the match, in seconds.
    double SearchSeconds = 10.0;
    // A host silent this long is taken as gone; also how long a connection may take to open.
    double TimeoutSeconds = 10.0;

    // The URL options the player joins with.
    FString GetOptions() const;
    // The bot's place among the players (never 0, the host's own): from the seed, so that joining
    // machines fly with different temperaments.
    int32 GetBotIndex() const { return 1 + static_cast<int32>(Seed % 15); }
};
