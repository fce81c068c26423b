#pragma once
// FMenuSession: the whole game behind the main menu, as `kaz-play` alone runs it. The menus are its
// screens over the game; from them the person starts a practice match, hosts or joins a LAN match,
// changes the options and reads the help. It runs one game at a time, the one the menus asked for, and
// comes back to the menus when that game ends: a refused join returns to the list with the host's
// text, a host that goes returns to the main menu with "Host has left the game.". It plays the sounds
// and the music, with the options' volumes, whatever the screen.

#include "Client/App/ClientSession.h"
#include "Client/Audio/AudioDevice.h"
#include "Client/Audio/MatchSounds.h"
#include "Client/Menus/MenuScreens.h"
#include "Game/Match/MatchSettings.h"

#include <fstream>
#include <functional>
#include <memory>
#include <string>

// How each game the menus offer is made; a game that cannot be had here is left empty.
struct FMenuGames
{
    std::function<std::unique_ptr<FClientSession>(const FPracticeForm&)> Practice;
    std::function<std::unique_ptr<FClientSession>(const FLanHostSettings&)> Host;
    std::function<std::unique_ptr<FClientSession>(const FLanJoinSettings&)> Join;
};

class FMenuSession : public FClientSession, public IClientOverlay
{
public:
    FMenuSession(const std::string& OptionsDirectory, const std::string& ManualPath, FMenuGames InGames);
    ~FMenuSession() override;

    bool Start(std::string& OutError) override;
    bool Advance(double WallSeconds, int32 LockstepFrames) override;
    FMachine* GetShownMachine() const override;
    AKAZ_Player_Controller* GetPerson() const override;
    void SetControls(const FShipControls& Controls) override;
    void Leave() override;
    IClientOverlay* GetOverlay() override { return this; }

    void OnEscape() override { Menus.Escape(); }
    bool IsFlying() const override { return Menus.GetScreen() == EMenuScreen::InMatch; }
    void Paint(float Width, float Height) override;
    bool TakeControlsSettings(FControlsSettings& OutSettings) override;

    FMenuScreens& GetScreens() { return Menus; }
    // Writes each change of screen, each dialog's text and each new order of the match list to Path, one
    // line each, for scripted runs; false when the file cannot be opened.
    bool SetMenuLog(const std::string& Path);

    // The practice match the menus start: the person and the form's bots, on this machine.
    static FMatchSettings MakePracticeSettings(const FPracticeForm& Form, uint32 Seed);

private:
    void Perform(const FMenuActions& Asked);
    void Begin(std::unique_ptr<FClientSession> NewGame, const std::string& Connecting);
    void End();
    // Whether the game shows a match the person is in (a join is complete).
    bool IsInMatch() const;
    // The options the game's machine reads (its cache, its render scale) and the volumes.
    void ApplyOptionsToGame();
    void CopyGameReadouts();
    void WriteMenuLog();
    // A hosted match's beacon shows the players logged in now, after logouts as after logins.
    void FollowHostedPlayers();

    std::string OptionsDirectory;
    FMenuScreens Menus;
    FMenuGames Games;
    FAudioDevice Audio;
    FMatchSounds Sounds;
    std::unique_ptr<FClientSession> Game;
    bool bConnecting = false;
    bool bQuit = false;
    FMenuActions Pending;
    size_t FeedTaken = 0;
    size_t EndsTaken = 0;
    int32 MusicVolume = -1;
    int32 SoundVolume = -1;
    StrucOptionsData ControlsFrom;
    bool bControlsSent = false;
    bool bDisplayModesRead = false;
    bool bHosting = false;
    int32 AdvertisedPlayers = -1;
    std::ofstream MenuLog;
    EMenuScreen LoggedScreen = EMenuScreen::MainMenu;
    std::string LoggedMessage;
    std::string LoggedRows;
    std::string LoggedSort = "name unsorted";
};
