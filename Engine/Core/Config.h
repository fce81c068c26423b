#pragma once
// The current machine's configuration: the "Game" file Config/DefaultGame.ini under the project folder
// (the working directory unless a program or test points elsewhere), loaded on first use. A class reads
// its settings from its own section, "[/Script/KAZ.<class name without its prefix>]".

#include "Core/ConfigFile.h"
#include "Core/String.h"

#include <string>

class FConfig
{
public:
    // The folder that holds Config/; empty means the working directory. Changing it drops the loaded file.
    static void SetProjectDirectory(const std::string& Directory);
    static const std::string& GetProjectDirectory();
    // Where the "Game" file is read from: "<project folder>/Config/DefaultGame.ini".
    static std::string GetGameConfigPath();

    // The "Game" configuration, read once per machine (or again after SetProjectDirectory).
    static const FConfigFile& GetGame();

    // "/Script/KAZ.DeathMatch_GameMode" for "DeathMatch_GameMode".
    static FString GetClassSection(const FString& ClassNameWithoutPrefix);
    // The same from the class's own name: "ADeathMatch_GameMode" or "UHyperlink" lose their prefix.
    static FString GetClassSectionForClass(const FString& ClassName);
};
