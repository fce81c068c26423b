/*
 * Draws the menus with ImGui and collects what the player asks for. Once per drawn frame Draw
 * clears Actions, draws the dialog or the current screen, and returns the requests made in it. The
 * caller carries them out and reports back through the On... methods, which choose the next
 * screen. Buttons change screens through Enter, which does the work of leaving one screen and
 * arriving at another. Buttons and texts also go through Hook, which can press a button by its
 * label and is told what was shown.
 */
#include "Client/Menus/MenuScreens.h"

#include "Client/Menus/PlayerNameText.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace
{
// The menus' text is drawn this tall whatever the font, so it reads well at 1280 x 720 and above.
constexpr float TextPixels = 22.f;
constexpr float ButtonWidth = 320.f;

const char* const ShipTypeNames[] = {"Blue", "Red", "Green", "Gold"};
const char* const ViewTypeNames[] = {"First person", "Third person"};
const char* const QualityNames[] = {"Low", "Medium", "High", "Epic"};
const char* const AntiAliasingNames[] = {"Off", "2x", "4x", "8x"};

// Returns an empty mark for every column but the sorted one, and for that one too when its order
// is Unsorted, so at most one header is marked.
const char* SortMark(const FServerBrowser& Browser, EServerColumn Column)
{
    if (Browser.GetSortColumn() != Column)
    {
        return "";
    }
    switch (Browser.GetSortOrder())
    {
    case EServerOrder::Ascending:
        return " (up)";
    case EServerOrder::Descending:
        return " (down)";
    case EServerOrder::Unsorted:
        break;
    }
    return "";
}

void Section(const char* Title)
{
    ImGui::Spacing();
    ImGui::TextUnformatted(Title);
    ImGui::Separator();
}

bool SliderInt32(const char* Label, int32& Value, int32 Min, int32 Max)
{
    int Shown = Value;
    // AlwaysClamp also holds numbers typed into the slider (Ctrl+click) between Min and Max.
    const bool bChanged = ImGui::SliderInt(Label, &Shown, Min, Max, "%d", ImGuiSliderFlags_AlwaysClamp);
    Value = Shown;
    return bChanged;
}

// Value is written back even when nothing is picked, so an index out of range is corrected as soon
// as the list is drawn: 7 with four names becomes 3. Count must be at least 1, or the clamp's
// limits would cross.
void ComboOf(const char* Label, int32& Value, const char* const* Names, int32 Count)
{
    int Shown = std::clamp(Value, 0, Count - 1);
    ImGui::Combo(Label, &Shown, Names, Count);
    Value = Shown;
}
} // namespace

FMenuScreens::FMenuScreens(const std::string& OptionsDirectory, std::string InManualPath)
    : ManualPath(std::move(InManualPath))
{
    // Loading comes first: the host form copies its match name from the loaded options, and
    // loading may leave a notice, which then shows over the main menu.
    Options.Load(OptionsDirectory);
    HostForm.TakeDefaultsFrom(Options.GetCurrent());
    if (std::optional<std::string> Notice = Options.TakeNotice())
    {
        Flow.ShowMessage(*Notice, EMenuScreen::MainMenu);
    }
}

// The one place that ties work to a change of screen. Calling Flow.GoTo directly would skip it,
// leaving the browser open or unapplied options in place.
void FMenuScreens::Enter(EMenuScreen Next)
{
    const EMenuScreen Left = Flow.GetScreen();
    // The browser stays open behind "Join by address", so coming back to the list neither opens
    // nor refreshes it again. Any other way out, such as Connecting, closes it.
    if (Left == EMenuScreen::FindMatch && Next != EMenuScreen::JoinByAddress)
    {
        Browser.Close();
    }
    // Entering the same screen again, as OnFailed can do, keeps the unsaved edits.
    if ((Left == EMenuScreen::Options || Left == EMenuScreen::PausedOptions) && Next != Left)
    {
        // Leaving without Apply puts the controls back.
        Options.Revert();
    }
    if (Next == EMenuScreen::FindMatch && !Browser.IsOpen())
    {
        // Now is the time given to the latest Draw, the same clock Browser.Tick gets.
        Browser.Open(Now);
        Browser.Refresh();
    }
    // Each arrival replaces a match name typed earlier with the one from the options; the form's
    // other values are kept.
    if (Next == EMenuScreen::HostMatch)
    {
        HostForm.TakeDefaultsFrom(Options.GetCurrent());
    }
    if (Next == EMenuScreen::Help)
    {
        // Done on arrival and not while drawing, or the browser would be started again every
        // frame. DrawHelp shows the stored outcome.
        HelpOutcome = FGameManual::Open(ManualPath);
    }
    if (Next == EMenuScreen::FindMatch || Next == EMenuScreen::JoinByAddress)
    {
        // Connecting isn't recorded here, so a refused join can return to the screen it began on.
        JoinedFrom = Next;
    }
    Flow.GoTo(Next);
}

void FMenuScreens::Escape()
{
    // An open dialog takes the key first; the screen below it needs a second press.
    if (Flow.GetMessage())
    {
        Flow.CloseMessage();
        return;
    }
    const EMenuScreen Before = Flow.GetScreen();
    // A copy of the flow works out where Esc leads, and the real move goes through Enter, so Esc
    // out of the options also reverts them. Where Esc has no target, the copy stays put and
    // nothing happens.
    FMenuFlow Probe = Flow;
    Probe.Escape();
    if (Probe.GetScreen() != Before)
    {
        Enter(Probe.GetScreen());
    }
}

void FMenuScreens::OnConnecting(const std::string& What)
{
    ConnectingText = What;
    Enter(EMenuScreen::Connecting);
}

void FMenuScreens::OnMatchStarted()
{
    Enter(EMenuScreen::InMatch);
}

void FMenuScreens::OnRefused(const std::string& Text)
{
    // The move comes first and the dialog names the same screen, so closing it causes no further
    // change.
    Enter(JoinedFrom);
    Flow.ShowMessage(Text, JoinedFrom);
}

void FMenuScreens::OnHostLeft(const std::string& Text)
{
    Enter(EMenuScreen::MainMenu);
    Flow.ShowMessage(Text, EMenuScreen::MainMenu);
}

void FMenuScreens::OnFailed(const std::string& Text)
{
    // A failure while connecting leads to the main menu, as there is no attempt left to wait for.
    // Elsewhere the player stays on the same screen, with the message over it.
    const EMenuScreen Back =
        Flow.GetScreen() == EMenuScreen::Connecting ? EMenuScreen::MainMenu : Flow.GetScreen();
    Enter(Back);
    Flow.ShowMessage(Text, Back);
}

void FMenuScreens::OnMatchLeft()
{
    // When "Leave match" has already moved to the main menu, this changes nothing, as GoTo ignores
    // the current screen.
    Enter(EMenuScreen::MainMenu);
}

void FMenuScreens::NumberSlider(const char* Label, int32& Value, int32 Min, int32 Max)
{
    SliderInt32(Label, Value, Min, Max);
    int Asked = Value;
    // A value from Hook bypasses the slider and its limits, so it is clamped here: 100 asked of a
    // 1 to 60 slider gives 60.
    if (Hook.TakeValue(Label, Asked))
    {
        Value = std::clamp(Asked, Min, Max);
    }
}

bool FMenuScreens::Button(const char* Label, float Width, float HeightLines)
{
    // A height of 0 lets ImGui choose its normal button height; 1.6 makes the button 1.6 frame
    // heights tall.
    const float Height = HeightLines > 0.f ? ImGui::GetFrameHeight() * HeightLines : 0.f;
    const bool bPressed = ImGui::Button(Label, ImVec2(Width, Height));
    // Hook is asked first, so its pending click is taken even in a frame where the mouse also
    // pressed the button. Hook doesn't know about ImGui's disabled state, so callers with a
    // disabled button must check their condition again.
    return Hook.TakeClick(Label) || bPressed;
}

void FMenuScreens::Text(const std::string& Shown)
{
    // Never a format string: names from the network are shown as they are.
    ImGui::TextUnformatted(Shown.c_str());
    Hook.NoteText(Shown);
}

// Opens a centred window of fixed width. EndPanel must follow even when this returns false,
// because ImGui wants an End for every Begin; that is why callers place it outside their if.
bool FMenuScreens::BeginPanel(const char* Title, float Width, bool bTitleBar)
{
    const ImGuiIO& Io = ImGui::GetIO();
    // Width is given for unscaled text and grows with it: a 13 pixel font gives a scale of about
    // 1.69, so a 460 wide panel becomes about 778 pixels. The floor of 1 prevents a division by
    // zero.
    const float Scale = TextPixels / std::max(ImGui::GetFontSize(), 1.f);
    ImGui::SetNextWindowPos(ImVec2(Io.DisplaySize.x * 0.5f, Io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // The zero height lets ImGui fit the content; the width leaves at least 20 pixels of the
    // display free.
    ImGui::SetNextWindowSize(ImVec2(std::min(Width * Scale, Io.DisplaySize.x - 20.f), 0.f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.92f);
    ImGuiWindowFlags Flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize;
    if (!bTitleBar)
    {
        Flags |= ImGuiWindowFlags_NoTitleBar;
    }
    const bool bOpen = ImGui::Begin(Title, nullptr, Flags);
    // Applies to the current window, so it has to come after Begin.
    ImGui::SetWindowFontScale(Scale);
    Hook.NoteText(Title);
    return bOpen;
}

void FMenuScreens::EndPanel()
{
    ImGui::End();
}

FMenuActions FMenuScreens::Draw(double NowSeconds)
{
    // Kept for Enter, which may open the browser and has no time argument of its own.
    Now = NowSeconds;
    // Cleared every frame, so a request is returned by one Draw and isn't repeated by the next.
    Actions = FMenuActions{};
    Hook.BeginFrame();
    // No panel is drawn during a match, so there is no button to carry this label; it is taken
    // here to reach the pause overlay.
    if (Flow.GetScreen() == EMenuScreen::InMatch && Hook.TakeClick(EscapeLabel))
    {
        Escape();
    }
    if (Flow.GetMessage())
    {
        // A dialog stands alone: the screen behind it comes back once it is closed.
        DrawMessage();
        return Actions;
    }
    switch (Flow.GetScreen())
    {
    case EMenuScreen::MainMenu:
        DrawMainMenu();
        break;
    case EMenuScreen::Practice:
        DrawPractice();
        break;
    case EMenuScreen::HostMatch:
        DrawHost();
        break;
    case EMenuScreen::FindMatch:
        DrawFindMatch(NowSeconds);
        break;
    case EMenuScreen::JoinByAddress:
        DrawJoinByAddress();
        break;
    case EMenuScreen::Options:
    case EMenuScreen::PausedOptions:
        DrawOptions();
        break;
    case EMenuScreen::Help:
        DrawHelp();
        break;
    case EMenuScreen::Connecting:
        DrawConnecting();
        break;
    case EMenuScreen::Paused:
        DrawPaused();
        break;
    case EMenuScreen::InMatch:
    case EMenuScreen::Quit:
        break;
    }
    return Actions;
}

void FMenuScreens::DrawMainMenu()
{
    if (BeginPanel("Main menu", 380.f, false))
    {
        // The scale set by BeginPanel is read back so the title can be drawn at twice its size and
        // the rest at the normal one again.
        const float Scale = ImGui::GetCurrentWindow()->FontWindowScale;
        ImGui::SetWindowFontScale(Scale * 2.f);
        // Measured after the scale is doubled, or the title would sit off centre. In a 640 pixel
        // window a 100 pixel title starts at 270.
        const float TitleWidth = ImGui::CalcTextSize("KAZ").x;
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - TitleWidth) * 0.5f);
        Text("KAZ");
        ImGui::SetWindowFontScale(Scale);
        const char* Subtitle = "Space combat on the local network";
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - ImGui::CalcTextSize(Subtitle).x) * 0.5f);
        Text(Subtitle);
        ImGui::Spacing();
        ImGui::Separator();
        ImGui::Spacing();
        const float Width = ImGui::GetContentRegionAvail().x;
        const std::pair<const char*, EMenuScreen> Entries[] = {{"Practice", EMenuScreen::Practice},
                                                               {"Host a LAN match", EMenuScreen::HostMatch},
                                                               {"Find a LAN match", EMenuScreen::FindMatch},
                                                               {"Options", EMenuScreen::Options},
                                                               {"Help", EMenuScreen::Help}};
        for (const auto& [Label, Screen] : Entries)
        {
            if (Button(Label, Width, 1.6f))
            {
                Enter(Screen);
            }
        }
        if (Button("Quit", Width, 1.6f))
        {
            // The action tells the caller to end the game; the Quit screen itself draws nothing.
            Actions.bQuit = true;
            Enter(EMenuScreen::Quit);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawPractice()
{
    if (BeginPanel("Practice", 460.f))
    {
        Text("A match against bots on this machine.");
        SliderInt32("Bots", PracticeForm.Bots, 0, FPracticeForm::MaxBots);
        SliderInt32("Minutes", PracticeForm.Minutes, 1, 60);
        SliderInt32("Kill limit", PracticeForm.KillLimit, 0, 100);
        if (Button("Start"))
        {
            PracticeForm.Clamp();
            // Start only hands over a copy of the form. The screen stays until the caller reports
            // back, for example through OnConnecting.
            Actions.Practice = PracticeForm;
        }
        ImGui::SameLine();
        if (Button("Back"))
        {
            Enter(EMenuScreen::MainMenu);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawHost()
{
    if (BeginPanel("Host a LAN match", 520.f))
    {
        ImGui::InputText("Match name", &HostForm.MatchName);
        // Drawn before the bots' slider, whose upper limit depends on it: 4 players allow 0 to 3
        // bots.
        NumberSlider("Most players", HostForm.MaxPlayers, 2, FLanHostSettings::MaxMaxPlayers);
        // Bots take places: the host's own player keeps one.
        NumberSlider("Bots to fill", HostForm.Bots, 0, HostForm.MaxPlayers - 1);
        NumberSlider("Minutes", HostForm.Minutes, 1, 60);
        NumberSlider("Kill limit", HostForm.KillLimit, 0, 100);
        int Port = HostForm.Port;
        ImGui::InputInt("Port", &Port, 1, 100);
        HostForm.Port = Port;
        // Run every frame, so lowering the players from 8 to 4 with 7 bots set brings the bots
        // down to 3 at once, even if their slider isn't touched.
        HostForm.Clamp();
        if (Button("Host"))
        {
            Actions.Host = HostForm.MakeSettings(Options.GetCurrent());
        }
        ImGui::SameLine();
        if (Button("Back"))
        {
            Enter(EMenuScreen::MainMenu);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawFindMatch(double NowSeconds)
{
    // The browser advances only while this screen is drawn, and does so before its rows are read
    // below.
    Browser.Tick(NowSeconds);
    if (BeginPanel("Find a LAN match", 640.f))
    {
        bool bJoinSelected = false;
        const ImGuiTableFlags Flags =
            ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY;
        const float Height = ImGui::GetTextLineHeightWithSpacing() * 9.f;
        if (ImGui::BeginTable("Matches", 3, Flags, ImVec2(0.f, Height)))
        {
            ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch, 3.f);
            ImGui::TableSetupColumn("Address", ImGuiTableColumnFlags_WidthStretch, 2.f);
            ImGui::TableSetupColumn("Players", ImGuiTableColumnFlags_WidthStretch, 1.2f);
            // Keeps the header row in view while the matches scroll.
            ImGui::TableSetupScrollFreeze(0, 1);
            // The headers sort with the session finder's own sorts: ascending, descending, then as heard.
            ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
            // The order must match the columns set up above, since Index selects both.
            const std::pair<const char*, EServerColumn> Columns[] = {{"Name", EServerColumn::Name},
                                                                     {"Address", EServerColumn::Address},
                                                                     {"Players", EServerColumn::Players}};
            for (int32 Index = 0; Index < 3; ++Index)
            {
                ImGui::TableSetColumnIndex(Index);
                const std::string Label =
                    std::string(Columns[Index].first) + SortMark(Browser, Columns[Index].second);
                ImGui::PushID(Index);
                const bool bClicked = ImGui::Selectable(Label.c_str());
                ImGui::PopID();
                // Hook uses the plain column name, without the sort mark, so the label it needs
                // stays the same whatever the order.
                if (Hook.TakeClick(Columns[Index].first) || bClicked)
                {
                    Browser.ClickColumn(Columns[Index].second);
                }
            }
            // Fetched after the header clicks, which may change the order of the rows.
            const std::vector<FServerRow>& Rows = Browser.GetRows();
            for (int32 Index = 0; Index < static_cast<int32>(Rows.size()); ++Index)
            {
                const FServerRow& Row = Rows[Index];
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                // Every row has the same "##row" label, so the index is what gives each its own
                // ImGui identity. Without it, clicks on different rows would be confused.
                ImGui::PushID(Index);
                const bool bSelected = Browser.GetSelected() == &Row;
                // An invisible label that spans the whole row; the texts are then drawn over it
                // from the same line, so a click in any column selects the match.
                if (ImGui::Selectable("##row", bSelected,
                                      ImGuiSelectableFlags_SpanAllColumns |
                                          ImGuiSelectableFlags_AllowDoubleClick))
                {
                    Browser.Select(Index);
                    // The row is selected first, so a double click joins the row under the mouse
                    // and not one chosen earlier.
                    bJoinSelected = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
                }
                if (Hook.TakeClick("Row " + Row.ShownName))
                {
                    Browser.Select(Index);
                }
                ImGui::PopID();
                ImGui::SameLine();
                Text(Row.ShownName);
                ImGui::TableSetColumnIndex(1);
                Text(Row.Address);
                ImGui::TableSetColumnIndex(2);
                Text(Row.Players);
            }
            ImGui::EndTable();
        }
        if (Browser.IsEmpty())
        {
            Text("No match heard yet. Listening on the local network...");
        }
        ImGui::Checkbox("Join as spectator", &JoinForm.bSpectator);
        // Looked up after the rows, so a row chosen in this frame already counts.
        const FServerRow* Selected = Browser.GetSelected();
        ImGui::BeginDisabled(Selected == nullptr);
        const bool bJoin = Button("Join");
        ImGui::EndDisabled();
        // The pointer is tested again because Hook can press Join while it is disabled, and
        // Selected is used right after.
        if ((bJoin || bJoinSelected) && Selected)
        {
            Actions.Join = JoinForm.MakeSettings(Selected->Info, Options.GetCurrent());
            // A refusal then comes back to the list.
            JoinedFrom = EMenuScreen::FindMatch;
        }
        ImGui::SameLine();
        if (Button("Join by address"))
        {
            Enter(EMenuScreen::JoinByAddress);
        }
        ImGui::SameLine();
        if (Button("Back"))
        {
            Enter(EMenuScreen::MainMenu);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawJoinByAddress()
{
    if (BeginPanel("Join by address", 460.f))
    {
        ImGui::InputText("Address", &JoinForm.Address);
        int Port = JoinForm.Port;
        ImGui::InputInt("Port", &Port, 1, 100);
        JoinForm.Port = Port;
        JoinForm.Clamp();
        ImGui::Checkbox("Join as spectator", &JoinForm.bSpectator);
        FLanJoinSettings Settings;
        // Built every frame to learn whether there is an address to join; blank text keeps the
        // button disabled.
        const bool bReady = JoinForm.MakeSettingsByAddress(Options.GetCurrent(), Settings);
        ImGui::BeginDisabled(!bReady);
        const bool bJoin = Button("Join");
        ImGui::EndDisabled();
        // As in the match list, a press from Hook ignores the disabled state, so bReady decides.
        if (bJoin && bReady)
        {
            Actions.Join = Settings;
            JoinedFrom = EMenuScreen::JoinByAddress;
        }
        ImGui::SameLine();
        if (Button("Back"))
        {
            Enter(EMenuScreen::FindMatch);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawOptions()
{
    const bool bInMatch = Flow.GetScreen() == EMenuScreen::PausedOptions;
    // ImGui's combo takes an array of C strings, so this one points into the text held by
    // DisplayModes. It is rebuilt when the number of modes differs, not every frame.
    if (DisplayNames.size() != DisplayModes.size())
    {
        DisplayNames.clear();
        for (const std::string& Mode : DisplayModes)
        {
            DisplayNames.push_back(Mode.c_str());
        }
    }
    if (BeginPanel("Options", 760.f))
    {
        // The controls change this edited copy. Apply puts it into effect, while leaving the
        // screen by Enter reverts it.
        StrucOptionsData& Edited = Options.GetEdited();
        if (ImGui::BeginTable("OptionsColumns", 2))
        {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
            Section("Sound");
            SliderInt32("Music volume", Edited.m_musicvolume, 0, OptionRanges::MaxVolume);
            SliderInt32("Sound volume", Edited.m_soundvolume, 0, OptionRanges::MaxVolume);
            Section("Controls");
            SliderInt32("Vertical sensitivity", Edited.m_axeVertical, OptionRanges::MinSensitivity,
                        OptionRanges::MaxSensitivity);
            SliderInt32("Horizontal sensitivity", Edited.m_axeHorizontal, OptionRanges::MinSensitivity,
                        OptionRanges::MaxSensitivity);
            ImGui::Checkbox("Invert the vertical axis", &Edited.m_axeInversion);

            // A match in progress takes the sound and control settings at once; the rest waits for
            // the next match.
            ImGui::BeginDisabled(bInMatch);
            Section("Player");
            std::string Pseudo = Edited.m_Pseudo.ToUtf8();
            // Written back only when the text changes, so merely showing the screen doesn't
            // shorten a stored name.
            if (ImGui::InputText("Player name", &Pseudo))
            {
                Edited.m_Pseudo = CutPlayerName(FString::FromUtf8(Pseudo));
            }
            ComboOf("Ship", Edited.m_TypeVaisseau, ShipTypeNames, OptionRanges::ShipTypes);
            std::string MatchName = Edited.m_NomPartie.ToUtf8();
            if (ImGui::InputText("Match name", &MatchName))
            {
                Edited.m_NomPartie = FString::FromUtf8(MatchName);
            }
            ComboOf("View", Edited.m_TypeVue, ViewTypeNames, OptionRanges::ViewTypes);
            ImGui::PopItemWidth();

            ImGui::TableSetColumnIndex(1);
            ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
            Section("Display");
            // With no known display modes the list is left out and the stored resolution stays as
            // it was; ComboOf couldn't take a count of 0.
            if (!DisplayNames.empty())
            {
                ComboOf("Resolution", Edited.m_Resolution, DisplayNames.data(),
                        static_cast<int32>(DisplayNames.size()));
            }
            ImGui::Checkbox("Full screen", &Edited.m_fullscreen);
            SliderInt32("Render scale (%)", Edited.m_resolutionQuality, OptionRanges::MinResolutionQuality,
                        OptionRanges::MaxResolutionQuality);
            // The maximum is the last valid index, so the number of names is one more.
            ComboOf("Anti-aliasing", Edited.m_antiAliasing, AntiAliasingNames,
                    OptionRanges::MaxAntiAliasing + 1);
            ComboOf("Shadows", Edited.m_ShadowQuality, QualityNames, OptionRanges::MaxQuality + 1);
            ComboOf("Effects", Edited.m_EffectsQuality, QualityNames, OptionRanges::MaxQuality + 1);
            ComboOf("Post-processing", Edited.m_PostProcessQuality, QualityNames,
                    OptionRanges::MaxQuality + 1);
            // Nested in the block that is disabled during a match, so it needs its own end before
            // that block's end.
            ImGui::BeginDisabled(true);
            ImGui::Checkbox("VR headset (not available)", &Edited.m_Occulus);
            ImGui::EndDisabled();
            // Closes the block opened in the first column; it covers the player and display
            // settings of both columns.
            ImGui::EndDisabled();
            ImGui::PopItemWidth();
            ImGui::EndTable();
        }
        if (bInMatch)
        {
            Text("Sound and controls change at once; the rest takes effect in the next match.");
        }
        else
        {
            Text("Display settings take effect when the game starts again.");
        }
        ImGui::Separator();
        if (Button("Apply"))
        {
            // Applied first, because the host form then copies the match name from the current
            // options, and applying may leave a notice to show.
            Options.Apply();
            Actions.bOptionsApplied = true;
            HostForm.TakeDefaultsFrom(Options.GetCurrent());
            if (std::optional<std::string> Notice = Options.TakeNotice())
            {
                // The dialog returns to the screen it covers, so the player stays in the options.
                Flow.ShowMessage(*Notice, Flow.GetScreen());
            }
        }
        ImGui::SameLine();
        if (Button("Back"))
        {
            // The same screen serves both cases, and during a match Back must lead to the pause
            // overlay, not out of the match.
            Enter(bInMatch ? EMenuScreen::Paused : EMenuScreen::MainMenu);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawHelp()
{
    if (BeginPanel("Help", 620.f))
    {
        // Covers both an outcome not yet set and a page that wasn't found; past this test the path
        // can be shown.
        if (!HelpOutcome || HelpOutcome->ManualPath.empty())
        {
            Text("The manual is not installed beside the game.");
        }
        else if (HelpOutcome->bOpened)
        {
            Text("The manual opens in your browser:");
            Text(HelpOutcome->ManualPath);
        }
        else
        {
            Text("No program to open the manual was found. Open this page in a browser:");
            Text(HelpOutcome->ManualPath);
        }
        if (Button("Back"))
        {
            Enter(EMenuScreen::MainMenu);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawConnecting()
{
    if (BeginPanel("Connecting", 460.f))
    {
        Text(ConnectingText);
        if (Button("Cancel"))
        {
            // The screen changes at once, without waiting for the caller to stop the attempt.
            Actions.bCancelConnecting = true;
            Enter(EMenuScreen::MainMenu);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawPaused()
{
    if (BeginPanel("Paused", 320.f))
    {
        const float Width = ImGui::GetContentRegionAvail().x;
        if (Button("Resume", Width))
        {
            Enter(EMenuScreen::InMatch);
        }
        if (Button("Options", Width))
        {
            Enter(EMenuScreen::PausedOptions);
        }
        if (Button("Leave match", Width))
        {
            // Leaves the overlay at once; the caller ends the match when it reads the action.
            Actions.bLeaveMatch = true;
            Enter(EMenuScreen::MainMenu);
        }
    }
    EndPanel();
}

void FMenuScreens::DrawMessage()
{
    // This refers to the flow's own message, which CloseMessage empties, so the text must be drawn
    // before that call and not read after it.
    const std::optional<std::string>& Message = Flow.GetMessage();
    if (!Message)
    {
        return;
    }
    // Asked for every frame, so the dialog stays in front of other windows.
    ImGui::SetNextWindowFocus();
    if (BeginPanel("Message", 460.f))
    {
        ImGui::PushTextWrapPos(0.f);
        Text(*Message);
        ImGui::PopTextWrapPos();
        if (Button("OK"))
        {
            const EMenuScreen Before = Flow.GetScreen();
            Flow.CloseMessage();
            // CloseMessage moves the flow directly. When that changed the screen, the flow is put
            // back and the move is made again through Enter, so its work for both screens is done.
            // If the dialog leads to the screen already shown, nothing more is needed.
            if (Flow.GetScreen() != Before)
            {
                const EMenuScreen After = Flow.GetScreen();
                Flow.GoTo(Before);
                Enter(After);
            }
        }
    }
    EndPanel();
}
