#pragma once
// FMenuScreens: the windowed game's menus drawn with Dear ImGui: the main menu (Practice, Host a LAN
// match, Find a LAN match, Options, Help, Quit), the screens behind it, the pause overlay of a match
// (Resume, Options, Leave match) and the message dialog. It draws inside the application's ImGui frame
// and tells the application what the player asked for; the application starts and ends the matches and
// reports back how they went (OnMatchStarted, OnRefused, OnHostLeft, ...).
//
//   FMenuScreens Menus(OptionsDirectory, ManualPath);
//   each frame, inside ImGui::NewFrame() ... ImGui::Render():
//       const FMenuActions Asked = Menus.Draw(NowSeconds);
//       if (Asked.Join) ...start joining...;
//   on Esc: Menus.Escape();

#include "Client/Menus/GameManual.h"
#include "Client/Menus/MatchForms.h"
#include "Client/Menus/MenuFlow.h"
#include "Client/Menus/MenuTestHook.h"
#include "Client/Menus/OptionsEditor.h"
#include "Client/Menus/ServerBrowser.h"

#include <optional>
#include <string>
#include <vector>

// What the player asked for in one frame.
struct FMenuActions
{
    std::optional<FPracticeForm> Practice;
    std::optional<FLanHostSettings> Host;
    std::optional<FLanJoinSettings> Join;
    bool bCancelConnecting = false;
    bool bLeaveMatch = false;
    bool bQuit = false;
    // Apply was pressed: the options file and the game's cache hold new values.
    bool bOptionsApplied = false;
};

class FMenuScreens
{
public:
    FMenuScreens(const std::string& OptionsDirectory, std::string InManualPath);

    FMenuActions Draw(double NowSeconds);
    // Esc: pauses a match, resumes it, or steps back a screen.
    void Escape();

    // What the application tells the menus.
    void OnConnecting(const std::string& What);
    void OnMatchStarted();
    // The host turned the player away with Text; back to where the join was asked.
    void OnRefused(const std::string& Text);
    // The host went away during the match.
    void OnHostLeft(const std::string& Text);
    // A match could not be opened or joined, for the reason given.
    void OnFailed(const std::string& Text);
    // The match is over for this machine (left, or ended): back to the main menu.
    void OnMatchLeft();

    // The options the game uses now: while the Options screen is open, what its controls show, so
    // volumes, sensitivity and inversion take effect at once.
    const StrucOptionsData& GetLiveOptions() const { return Options.GetEdited(); }
    FOptionsEditor& GetOptions() { return Options; }
    // The display's resolutions, for the Options screen's list (m_Resolution indexes it).
    void SetDisplayModes(std::vector<std::string> Modes)
    {
        DisplayModes = std::move(Modes);
        DisplayNames.clear();
    }

    EMenuScreen GetScreen() const { return Flow.GetScreen(); }
    const FMenuFlow& GetFlow() const { return Flow; }
    const FServerBrowser& GetBrowser() const { return Browser; }
    const std::optional<FHelpOutcome>& GetHelpOutcome() const { return HelpOutcome; }
    FMenuTestHook& GetTestHook() { return Hook; }
    // Pressed through the test hook, this label stands for the Esc key pressed in a match (it waits for
    // one).
    static constexpr const char* EscapeLabel = "<Esc>";

private:
    void Enter(EMenuScreen Next);
    void DrawMainMenu();
    void DrawPractice();
    void DrawHost();
    void DrawFindMatch(double NowSeconds);
    void DrawJoinByAddress();
    void DrawOptions();
    void DrawHelp();
    void DrawConnecting();
    void DrawPaused();
    void DrawMessage();

    bool Button(const char* Label, float Width = 0.f, float HeightLines = 0.f);
    // A number field the test hook can set too.
    void NumberSlider(const char* Label, int32& Value, int32 Min, int32 Max);
    void Text(const std::string& Shown);
    // A centred window of the given width; false when it is not drawn.
    bool BeginPanel(const char* Title, float Width, bool bTitleBar = true);
    void EndPanel();

    FMenuFlow Flow;
    FMenuTestHook Hook;
    FOptionsEditor Options;
    FServerBrowser Browser;
    FPracticeForm PracticeForm;
    FHostForm HostForm;
    FJoinForm JoinForm;
    std::string ManualPath;
    std::optional<FHelpOutcome> HelpOutcome;
    std::vector<std::string> DisplayModes;
    std::vector<const char*> DisplayNames;
    std::string ConnectingText;
    // Where a refusal leads back to.
    EMenuScreen JoinedFrom = EMenuScreen::FindMatch;
    FMenuActions Actions;
    double Now = 0.0;
};
