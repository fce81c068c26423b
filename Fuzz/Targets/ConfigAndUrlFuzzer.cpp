// Any text as a configuration file and as a map URL with its options: the game mode's section and keys
// are looked up in the first, the match options and the player's name in the second.

#include "Core/ConfigFile.h"
#include "Framework/GameplayStatics.h"
#include "Runtime/TravelUrl.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const FConfigFile Config = FConfigFile::Parse(Text);
    const FString Section = "/Script/KAZ.DeathMatch_GameMode";
    for (const char* Key : {"NumberMaxOfPlayers", "RoundTime", "NumberMaxOfKills", "WarmupTime", "KillScore"})
    {
        int32 Number = 0;
        float Real = 0.f;
        bool Flag = false;
        FString Value;
        Config.GetInt(Section, Key, Number);
        Config.GetFloat(Section, Key, Real);
        Config.GetBool(Section, Key, Flag);
        Config.GetString(Section, Key, Value);
    }

    const FTravelUrl Url = FTravelUrl::Parse(FString::FromUtf8(Text));
    for (const char* Key : {"Vavad_Players_Count", "Vavad_Game_Time", "Vavad_Max_Frags", "Vavad_Name", "Team",
                            "Name", "game", "Restart"})
    {
        (void)UGameplayStatics::ParseOption(Url.Options, Key);
        (void)UGameplayStatics::HasOption(Url.Options, Key);
        (void)UGameplayStatics::GetIntOption(Url.Options, Key, 7);
        (void)FTravelUrl::RemoveOption(Url.Options, Key);
    }
    FString Key;
    FString Value;
    UGameplayStatics::GetKeyValue(FString::FromUtf8(Text), Key, Value);
    return 0;
}
