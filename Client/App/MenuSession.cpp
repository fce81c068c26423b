/*
 * Runs the menus and at most one game behind them. Paint leaves the person's request in Pending,
 * and the next Advance performs it, writes the menu log, follows the volume settings and then
 * steps the game if there is one. Game is set in Begin and cleared in End, and Begin goes through
 * End first. bConnecting covers the time from a game's start until its match is there; Advance
 * then clears it, and tells the menus how a finished game ended.
 */
#include "Client/App/MenuSession.h"

#include "Client/App/MatchSession.h"
#include "Client/Input/ControlsMapping.h"
#include "Client/Menus/DisplayModes.h"
#include "Content/Controllers/KAZ_Player_Controller.h"
#include "Settings/SaveOptionsFile.h"

#include "Session_Finder/Session_Manager.h"

#include "Core/Log.h"
#include "Framework/GameMode.h"
#include "Framework/GameState.h"
#include "Runtime/Machine.h"

#include <random>

FMenuSession::FMenuSession(const std::string& InOptionsDirectory, const std::string& ManualPath,
                           FMenuGames InGames)
    : OptionsDirectory(InOptionsDirectory), Menus(InOptionsDirectory, ManualPath), Games(std::move(InGames)),
      Sounds(Audio)
{
    if (!Games.Practice)
    {
        // The seed is drawn when a match is asked for, so each practice match draws its own.
        Games.Practice = [](const FPracticeForm& Form) -> std::unique_ptr<FClientSession> {
            return std::make_unique<FMatchSession>(MakePracticeSettings(Form, std::random_device()()), 1.0,
                                                   false);
        };
    }
}

FMenuSession::~FMenuSession()
{
    End();
}

FMatchSettings FMenuSession::MakePracticeSettings(const FPracticeForm& Form, uint32 Seed)
{
    FPracticeForm Clamped = Form;
    Clamped.Clamp();
    FMatchSettings Settings;
    // The person counts as a player: a form with 3 bots after clamping makes 4 players.
    Settings.Players = Clamped.Bots + 1;
    Settings.GameMinutes = Clamped.Minutes;
    Settings.MaxFrags = Clamped.KillLimit;
    Settings.Seed = Seed;
    Settings.bPersonFlies = true;
    return Settings;
}

bool FMenuSession::Start(std::string& OutError)
{
    (void)OutError;
    ApplyOptionsToGame();
    return true;
}

FMachine* FMenuSession::GetShownMachine() const
{
    return Game ? Game->GetShownMachine() : nullptr;
}

AKAZ_Player_Controller* FMenuSession::GetPerson() const
{
    // While connecting there is no person to fly, even if the game already has a controller.
    return Game && !bConnecting ? Game->GetPerson() : nullptr;
}

void FMenuSession::SetControls(const FShipControls& Controls)
{
    if (Game)
    {
        Game->SetControls(Controls);
    }
}

void FMenuSession::Leave()
{
    End();
}

void FMenuSession::Paint(float Width, float Height)
{
    (void)Width;
    (void)Height;
    if (!bDisplayModesRead)
    {
        // The window is open by now, so the display can be asked.
        bDisplayModesRead = true;
        std::vector<std::string> Names;
        for (const FDisplayMode& Mode : ListDisplayModes())
        {
            Names.push_back(Mode.GetName());
        }
        Menus.SetDisplayModes(std::move(Names));
    }
    // What the person asked for is done at the next step, outside the drawing.
    const FMenuActions Asked = Menus.Draw(Now);
    // Pending is replaced only by a draw that asks for something, so an empty draw before the next
    // Advance does not wipe out an earlier request.
    if (Asked.Practice || Asked.Host || Asked.Join || Asked.bCancelConnecting || Asked.bLeaveMatch ||
        Asked.bQuit || Asked.bOptionsApplied)
    {
        Pending = Asked;
    }
}

bool FMenuSession::TakeControlsSettings(FControlsSettings& OutSettings)
{
    const StrucOptionsData& Live = Menus.GetLiveOptions();
    // Only the three axis settings count as a change; the first call returns true whatever they
    // are, so that the caller gets its initial settings.
    if (bControlsSent && Live.m_axeInversion == ControlsFrom.m_axeInversion &&
        Live.m_axeVertical == ControlsFrom.m_axeVertical &&
        Live.m_axeHorizontal == ControlsFrom.m_axeHorizontal)
    {
        return false;
    }
    ControlsFrom = Live;
    bControlsSent = true;
    OutSettings = FControlsSettings::FromOptions(Live);
    return true;
}

bool FMenuSession::IsInMatch() const
{
    if (!Game)
    {
        return false;
    }
    // A controller without a ship gives false here and does not fall through to the spectator's
    // test.
    if (const AKAZ_Player_Controller* Person = Game->GetPerson())
    {
        // In the match once the person's ship is there: before, there is nothing to fly or to see.
        return Person->GetPawn() != nullptr;
    }
    // A spectator has no ship of its own: the match's state having arrived is the sign.
    const FMachine* Shown = Game->GetShownMachine();
    const UWorld* World = Shown ? Shown->GetWorld() : nullptr;
    return World && World->GetGameState() != nullptr;
}

void FMenuSession::Begin(std::unique_ptr<FClientSession> NewGame, const std::string& Connecting)
{
    // The old game leaves before the new one starts, so the two never run side by side; it is gone
    // even if the new one then fails.
    End();
    if (!NewGame)
    {
        Menus.OnFailed("This game cannot be played here.");
        return;
    }
    std::string Error;
    // Set before Start, so that feed lines raised while starting carry the right time.
    NewGame->Now = Now;
    if (!NewGame->Start(Error))
    {
        Menus.OnFailed(Error.empty() ? std::string("The game could not start.") : Error);
        return;
    }
    Game = std::move(NewGame);
    FeedTaken = 0;
    EndsTaken = 0;
    bConnecting = true;
    Menus.OnConnecting(Connecting);
    ApplyOptionsToGame();
}

// Also called with no game, from the destructor and by Begin. The game is told to leave before it
// is destroyed; the sounds are reset and the flags cleared whether or not there was one.
void FMenuSession::End()
{
    if (Game)
    {
        Game->Leave();
        Game.reset();
    }
    Sounds.Reset();
    Audio.StopEffects();
    bConnecting = false;
    bHosting = false;
}

void FMenuSession::Perform(const FMenuActions& Asked)
{
    if (Asked.bQuit)
    {
        bQuit = true;
        return;
    }
    if (Asked.bLeaveMatch || Asked.bCancelConnecting)
    {
        End();
        Menus.OnMatchLeft();
    }
    if (Asked.Practice)
    {
        Begin(Games.Practice(*Asked.Practice), "Starting the practice match...");
    }
    if (Asked.Host)
    {
        Begin(Games.Host ? Games.Host(*Asked.Host) : nullptr,
              "Opening the match \"" + Asked.Host->Name.ToUtf8() + "\"...");
        // Begin calls End, which clears bHosting, so the flag can be set only afterwards; Game is
        // null here when the start failed.
        bHosting = Game != nullptr;
        // No real number of players is -1, so the first count FollowHostedPlayers reads is sent
        // out.
        AdvertisedPlayers = -1;
    }
    if (Asked.Join)
    {
        const std::string Where =
            Asked.Join->Address.IsEmpty() ? std::string("the match") : Asked.Join->Address.ToUtf8();
        Begin(Games.Join ? Games.Join(*Asked.Join) : nullptr, "Joining " + Where + "...");
    }
    if (Asked.bOptionsApplied)
    {
        ApplyOptionsToGame();
    }
}

void FMenuSession::ApplyOptionsToGame()
{
    if (FMachine* Shown = GetShownMachine())
    {
        // The game's machine reads the options from its own cache (the HUD's projection does).
        FMachineScope Scope(Shown->GetContext());
        USaveOptionsFile::SetFileDirectory(OptionsDirectory);
        USaveOptionsFile::ReadOptionFile(true);
        // "sg.ResolutionQuality" tells the HUD's projection at what share of the window the scene is
        // drawn (at 50 or less it doubles every projected point). This renderer draws at the window's
        // full size and the engine projects in window pixels, so the variable stays at 100 whatever
        // the options' render scale: handing it a smaller value would move every point under the
        // crosshair test off its ship and lose the boxes and the plasma lock.
    }
}

bool FMenuSession::SetMenuLog(const std::string& Path)
{
    MenuLog.open(Path, std::ios::out | std::ios::trunc);
    LoggedScreen = Menus.GetScreen();
    MenuLog << MenuScreenName(LoggedScreen) << "\n";
    return MenuLog.is_open();
}

// Compares with what was last written, once per Advance: a screen that comes and goes between two
// calls leaves no line.
void FMenuSession::WriteMenuLog()
{
    if (!MenuLog.is_open())
    {
        return;
    }
    if (Menus.GetScreen() != LoggedScreen)
    {
        MenuLog << MenuScreenName(LoggedScreen) << " -> " << MenuScreenName(Menus.GetScreen()) << "\n";
        LoggedScreen = Menus.GetScreen();
    }
    const std::string Message = Menus.GetFlow().GetMessage().value_or("");
    if (Message != LoggedMessage)
    {
        if (!Message.empty())
        {
            MenuLog << "message: " << Message << "\n";
        }
        // An empty message is remembered though not written, so the same text shown again later
        // gets a new line.
        LoggedMessage = Message;
    }
    const FServerBrowser& Browser = Menus.GetBrowser();
    static const char* const ColumnNames[] = {"name", "address", "players"};
    static const char* const OrderNames[] = {"unsorted", "ascending", "descending"};
    // The enum values index the two name tables, so their orders must match.
    const std::string Sort = std::string(ColumnNames[static_cast<int>(Browser.GetSortColumn())]) + " " +
                             OrderNames[static_cast<int>(Browser.GetSortOrder())];
    const bool bSortChanged = Sort != LoggedSort;
    if (bSortChanged)
    {
        MenuLog << "sort: " << Sort << "\n";
        LoggedSort = Sort;
    }
    std::string Rows;
    if (Menus.GetScreen() == EMenuScreen::FindMatch)
    {
        for (const FServerRow& Row : Menus.GetBrowser().GetRows())
        {
            Rows += (Rows.empty() ? "" : ", ") + Row.ShownName + " " + Row.Address + " " + Row.Players;
        }
    }
    // A change of sort writes the rows again even if their order came out the same. Leaving the
    // list empties Rows, so coming back to the same matches logs them anew.
    if (Rows != LoggedRows || (bSortChanged && !Rows.empty()))
    {
        MenuLog << "matches: " << Rows << "\n";
        LoggedRows = Rows;
    }
    MenuLog.flush();
}

void FMenuSession::FollowHostedPlayers()
{
    // Null for a game not hosted from the menus, so practice and joined matches never update the
    // advertiser.
    const FMachine* Shown = bHosting ? GetShownMachine() : nullptr;
    const UWorld* World = Shown ? Shown->GetWorld() : nullptr;
    const AGameMode* GameMode = World ? World->GetAuthGameMode() : nullptr;
    if (!GameMode)
    {
        return;
    }
    const int32 Players = GameMode->GetNumPlayers();
    if (Players != AdvertisedPlayers)
    {
        AdvertisedPlayers = Players;
        USession_Manager::Update_Advertiser(Players);
    }
}

void FMenuSession::CopyGameReadouts()
{
    FramesStepped = Game->FramesStepped;
    StepSecondsTotal = Game->StepSecondsTotal;
    // The feed is replaced whole, while match ends are appended from EndsTaken on, so those of
    // earlier games stay in the list.
    Feed = Game->Feed;
    for (; EndsTaken < Game->MatchEnds.size(); ++EndsTaken)
    {
        MatchEnds.push_back(Game->MatchEnds[EndsTaken]);
    }
}

bool FMenuSession::Advance(double WallSeconds, int32 LockstepFrames)
{
    // Copied and cleared first, so that each request is performed once.
    const FMenuActions Asked = Pending;
    Pending = FMenuActions{};
    Perform(Asked);
    WriteMenuLog();
    if (bQuit)
    {
        End();
        return false;
    }

    const StrucOptionsData& Live = Menus.GetLiveOptions();
    // The remembered volumes start at -1, which is no volume, so the first call passes the
    // options' values to the device.
    if (Live.m_musicvolume != MusicVolume || Live.m_soundvolume != SoundVolume)
    {
        MusicVolume = Live.m_musicvolume;
        SoundVolume = Live.m_soundvolume;
        Audio.SetVolumes(MusicVolume, SoundVolume);
    }

    if (!Game)
    {
        return true;
    }
    Game->Now = Now;
    const bool bGoesOn = Game->Advance(WallSeconds, LockstepFrames);
    CopyGameReadouts();
    FollowHostedPlayers();
    // Checked after the step, since it is the step that can bring the ship or the match's state.
    if (bConnecting && IsInMatch())
    {
        bConnecting = false;
        ApplyOptionsToGame();
        Menus.OnMatchStarted();
    }
    if (FMachine* Shown = GetShownMachine(); Shown && !bConnecting)
    {
        FMachineScope Scope(Shown->GetContext());
        Sounds.Update(Shown->GetWorld());
    }
    if (!bGoesOn)
    {
        // Text and flag are read before End, which destroys the game and clears bConnecting.
        const std::string Text = Game->GetEndText();
        const bool bWasConnecting = bConnecting;
        End();
        if (bWasConnecting)
        {
            Menus.OnRefused(Text.empty() ? std::string("The match could not be joined.") : Text);
        }
        else if (!Text.empty())
        {
            Menus.OnHostLeft(Text);
        }
        else
        {
            Menus.OnMatchLeft();
        }
    }
    // The end of a game is not the end of the session: only quitting returns false.
    return true;
}
