#pragma once
// What the Practice, Host and Join screens ask for, and the settings each one starts a match with. The
// controls keep every value in its range (Clamp), so the settings made from a form can always be played.
// The player's own name comes from the options, made safe for the join URL.

#include "Game/Lan/LanHostSettings.h"
#include "Game/Lan/LanJoinSettings.h"
#include "Session_Finder/LAN/Server_Info.h"
#include "Settings/StrucOptionsData.h"

#include <string>

struct FPracticeForm
{
    int32 Bots = 5;
    int32 Minutes = 5;
    int32 KillLimit = 30;

    static constexpr int32 MaxBots = 15;
    void Clamp();
};

struct FHostForm
{
    // Filled from the options' match name when the screen opens.
    std::string MatchName = "KAZ";
    int32 MaxPlayers = 8;
    // Bot pilots that join the hosted match, the host's own player aside: at most MaxPlayers - 1.
    int32 Bots = 0;
    int32 Minutes = 5;
    int32 KillLimit = 30;
    int32 Port = DefaultGamePort;

    static constexpr int32 MaxMatchNameBytes = 64;
    void Clamp();
    // The options' match name, else "KAZ".
    void TakeDefaultsFrom(const StrucOptionsData& Options);
    FLanHostSettings MakeSettings(const StrucOptionsData& Options) const;
};

struct FJoinForm
{
    bool bSpectator = false;
    // For "Join by address".
    std::string Address;
    int32 Port = DefaultGamePort;

    void Clamp();
    FLanJoinSettings MakeSettings(const Server_Info& Server, const StrucOptionsData& Options) const;
    // Empty Address: false, nothing to join.
    bool MakeSettingsByAddress(const StrucOptionsData& Options, FLanJoinSettings& OutSettings) const;
};
