/*
 * Finds, loads and caches the game configuration separately for each machine context. GetGame
 * builds the path from the project directory, loads on the first request and returns the cached
 * copy afterwards, until SetProjectDirectory empties the cache. The section helpers only build the
 * names to look values up by.
 */
#include "Core/Config.h"

#include "Core/Log.h"
#include "Core/MachineContext.h"

#include <optional>

namespace
{
struct FConfigState
{
    std::string ProjectDirectory;
    std::optional<FConfigFile> Game;
};

FConfigState& State()
{
    return FMachineContext::Current().GetLocal<FConfigState>();
}
} // namespace

void FConfig::SetProjectDirectory(const std::string& Directory)
{
    FConfigState& Config = State();
    Config.ProjectDirectory = Directory;
    // Destroys the cached file, so references obtained from GetGame before this call must not be
    // used after it.
    Config.Game.reset();
}

const std::string& FConfig::GetProjectDirectory()
{
    return State().ProjectDirectory;
}

std::string FConfig::GetGameConfigPath()
{
    const std::string& Directory = GetProjectDirectory();
    if (Directory.empty())
    {
        return "Config/DefaultGame.ini";
    }
    return Directory.back() == '/' ? Directory + "Config/DefaultGame.ini"
                                   : Directory + "/Config/DefaultGame.ini";
}

const FConfigFile& FConfig::GetGame()
{
    FConfigState& Config = State();
    if (!Config.Game)
    {
        const std::string Path = GetGameConfigPath();
        // Cached even when the file is missing or partly unreadable, so loading and its log line
        // are not repeated on later calls.
        Config.Game = FConfigFile::Load(Path);
        if (Config.Game->GetFirstErrorLine() > 0)
        {
            KAZ_LOG("FConfig::GetGame %s: line %i unreadable", Path, Config.Game->GetFirstErrorLine());
        }
    }
    return *Config.Game;
}

FString FConfig::GetClassSection(const FString& ClassNameWithoutPrefix)
{
    return FString("/Script/KAZ.") + ClassNameWithoutPrefix;
}

FString FConfig::GetClassSectionForClass(const FString& ClassName)
{
    // The length test keeps a lone "A" from becoming an empty name. Only the first letter is
    // examined, so the name must carry its prefix: "Actor" would become "ctor".
    const bool bPrefixed = ClassName.Len() > 1 && (ClassName[0] == u'A' || ClassName[0] == u'U');
    return GetClassSection(bPrefixed ? ClassName.Mid(1) : ClassName);
}
