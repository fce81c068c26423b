/*
 * Brings the menu forms' values into range and builds the match settings from them. Each form has
 * its own Clamp; the Make methods then trim typed text and fill in the player's name from the
 * options. Nothing here starts a match.
 */
#include "Client/Menus/MatchForms.h"

#include "Client/Menus/PlayerNameText.h"

#include <algorithm>

namespace
{
constexpr int32 MaxMinutes = 60;
constexpr int32 MaxKillLimit = 999;
constexpr int32 LowestPort = 1024;
constexpr int32 HighestPort = 65535;

// A name that MakeJoinName leaves empty becomes "Player", so the settings never carry an empty
// name.
FString PlayerNameOf(const StrucOptionsData& Options)
{
    const FString Name = MakeJoinName(Options.m_Pseudo);
    return Name.IsEmpty() ? FString("Player") : Name;
}

// Strips spaces and tabs at both ends; text made of nothing else becomes empty.
std::string Trimmed(const std::string& Text)
{
    const size_t First = Text.find_first_not_of(" \t");
    const size_t Last = Text.find_last_not_of(" \t");
    return First == std::string::npos ? std::string() : Text.substr(First, Last - First + 1);
}
} // namespace

void FPracticeForm::Clamp()
{
    Bots = std::clamp(Bots, 0, MaxBots);
    Minutes = std::clamp(Minutes, 1, MaxMinutes);
    KillLimit = std::clamp(KillLimit, 0, MaxKillLimit);
}

void FHostForm::Clamp()
{
    MaxPlayers = std::clamp(MaxPlayers, 2, static_cast<int32>(FLanHostSettings::MaxMaxPlayers));
    // Uses the MaxPlayers just clamped, so that line must come first: 8 players and 12 bots give 7
    // bots.
    Bots = std::clamp(Bots, 0, MaxPlayers - 1);
    Minutes = std::clamp(Minutes, 1, MaxMinutes);
    KillLimit = std::clamp(KillLimit, 0, MaxKillLimit);
    Port = std::clamp(Port, LowestPort, HighestPort);
    if (MatchName.size() > MaxMatchNameBytes)
    {
        // Cut before a character, never inside one.
        size_t Cut = MaxMatchNameBytes;
        // UTF-8 continuation bytes look like 10xxxxxx. If byte 64 continues a character that
        // starts at byte 63, the name is cut to 63 bytes.
        while (Cut > 0 && (static_cast<unsigned char>(MatchName[Cut]) & 0xC0) == 0x80)
        {
            --Cut;
        }
        MatchName.resize(Cut);
    }
}

void FHostForm::TakeDefaultsFrom(const StrucOptionsData& Options)
{
    MatchName = Options.m_NomPartie.IsEmpty() ? std::string("KAZ") : Options.m_NomPartie.ToUtf8();
}

FLanHostSettings FHostForm::MakeSettings(const StrucOptionsData& Options) const
{
    // Clamps a copy, as the method is const and the form on screen must stay as typed.
    FHostForm Form = *this;
    Form.Clamp();
    FLanHostSettings Settings;
    const std::string Name = Trimmed(Form.MatchName);
    Settings.Name = Name.empty() ? FString("KAZ") : FString::FromUtf8(Name);
    Settings.MaxPlayers = Form.MaxPlayers;
    Settings.Bots = Form.Bots;
    Settings.GameMinutes = Form.Minutes;
    Settings.MaxFrags = Form.KillLimit;
    Settings.Port = static_cast<uint16>(Form.Port);
    Settings.PlayerName = PlayerNameOf(Options);
    return Settings;
}

void FJoinForm::Clamp()
{
    Port = std::clamp(Port, LowestPort, HighestPort);
}

FLanJoinSettings FJoinForm::MakeSettings(const Server_Info& Server, const StrucOptionsData& Options) const
{
    FLanJoinSettings Settings;
    Settings.Address = Server.Address;
    Settings.bSpectator = bSpectator;
    Settings.PlayerName = PlayerNameOf(Options);
    return Settings;
}

bool FJoinForm::MakeSettingsByAddress(const StrucOptionsData& Options, FLanJoinSettings& OutSettings) const
{
    const std::string Host = Trimmed(Address);
    if (Host.empty())
    {
        return false;
    }
    // Cleared first so nothing from an earlier use remains; on an empty address OutSettings is
    // left untouched.
    OutSettings = FLanJoinSettings{};
    OutSettings.Address = FString::FromUtf8(Host);
    OutSettings.Port = static_cast<uint16>(std::clamp(Port, LowestPort, HighestPort));
    OutSettings.bSpectator = bSpectator;
    OutSettings.PlayerName = PlayerNameOf(Options);
    return true;
}
