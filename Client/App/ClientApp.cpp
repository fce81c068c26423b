/*
 * Runs the play window from start to finish: it opens the files, window, renderer and session,
 * then repeats one loop that reads input, advances the game, draws the world and presents the
 * picture. Input reaches the game as key states turned into ship controls, and the session's world
 * comes back as scene items and a HUD frame. A run is either live, paced by the clock, or
 * lockstep, with a fixed number of game steps per drawn frame. Per-machine settings are reached
 * through statics, so drawing opens the shown machine's scope first. Timings gathered along the
 * way are summed up after the loop.
 */
#include "Client/App/ClientApp.h"

#include "Client/App/HudLog.h"
#include "Client/App/ScriptedInput.h"
#include "Client/App/ViewDirector.h"
#include "Client/Hud/HudLayout.h"
#include "Client/Input/ControlsMapping.h"
#include "Client/Render/SceneCollector.h"
#include "Client/Render/SceneRenderer.h"
#include "Content/Controllers/KAZ_Player_Controller.h"
#include "Settings/SaveOptionsFile.h"

#include "Framework/MachineCamera.h"
#include "Framework/MachineViewport.h"
#include "Framework/Pawn.h"
#include "Runtime/Machine.h"
#include "Runtime/RuntimeClock.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace
{
using FClock = std::chrono::steady_clock;

// The options' view type that flies the ship seen from behind, and where that camera sits.
constexpr int32 ThirdPersonView = 1;
constexpr float ThirdPersonBehind = 2400.f;
constexpr float ThirdPersonAbove = 600.f;

double SecondsBetween(FClock::time_point A, FClock::time_point B)
{
    return std::chrono::duration<double>(B - A).count();
}

// Works on key symbols, so the letter of the person's keyboard layout counts and not the key's
// position. OutKey is written only when the result is true; the caller leaves its variable
// uninitialised and must test the result before reading it.
bool GameKeyOf(SDL_Keycode Key, EGameKey& OutKey)
{
    switch (Key)
    {
    case SDLK_w:
        OutKey = EGameKey::SpeedUp;
        return true;
    case SDLK_s:
        OutKey = EGameKey::SlowDown;
        return true;
    case SDLK_a:
        OutKey = EGameKey::TurnLeft;
        return true;
    case SDLK_d:
        OutKey = EGameKey::TurnRight;
        return true;
    case SDLK_SPACE:
        OutKey = EGameKey::Fire;
        return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        OutKey = EGameKey::Boost;
        return true;
    case SDLK_TAB:
        OutKey = EGameKey::Scoreboard;
        return true;
    case SDLK_F1:
        OutKey = EGameKey::DebugLines;
        return true;
    case SDLK_ESCAPE:
        OutKey = EGameKey::Pause;
        return true;
    case SDLK_F11:
        OutKey = EGameKey::Fullscreen;
        return true;
    case SDLK_n:
    case SDLK_RIGHT:
        OutKey = EGameKey::NextPlayer;
        return true;
    case SDLK_p:
    case SDLK_LEFT:
        OutKey = EGameKey::PreviousPlayer;
        return true;
    case SDLK_f:
        OutKey = EGameKey::FreeCamera;
        return true;
    case SDLK_o:
        OutKey = EGameKey::Overview;
        return true;
    default:
        return false;
    }
}

// The machine's debug lines still on the screen at its world time.
std::vector<FShownDebugLine> ShownDebugLines(FMachine& Machine)
{
    // The world comes from the argument but the lines come from a static call, so the caller must
    // have this machine's scope open, as the drawing part of Run does.
    std::vector<FShownDebugLine> Lines;
    const UWorld* World = Machine.GetWorld();
    if (!World)
    {
        return Lines;
    }
    const double Now = World->GetTimeSecondsPrecise();
    for (const FDebugLine& Line : FDebugMessages::GetLines())
    {
        // Both ends count: a line written at 10 s for 2 s shows from 10 to 12. A line stamped
        // later than the current world time is left out.
        if (Now - Line.WorldTimeSeconds <= Line.Seconds && Now >= Line.WorldTimeSeconds)
        {
            Lines.push_back({Line.Text.ToUtf8(), Line.Color});
        }
    }
    return HudLayout::MergeRepeatedDebugLines(Lines);
}

// The small pause overlay; true when the person chose to leave.
bool PaintPause(bool& bPaused, float Width, float Height)
{
    // Leave is reported through the result, while Resume only clears the caller's flag and returns
    // false.
    bool bLeave = false;
    // The last argument is the pivot: one half on both axes puts the window's middle, not its
    // corner, at the middle of the screen. The zero height in the size below lets the window fit
    // its contents.
    ImGui::SetNextWindowPos(ImVec2(Width * 0.5f, Height * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(260.f, 0.f));
    ImGui::Begin("Paused", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    ImGui::TextUnformatted("The match goes on without you.");
    if (ImGui::Button("Resume", ImVec2(-1.f, 0.f)))
    {
        bPaused = false;
    }
    if (ImGui::Button("Leave", ImVec2(-1.f, 0.f)))
    {
        bLeave = true;
    }
    ImGui::End();
    return bLeave;
}
} // namespace

// Takes the values by copy because it sorts them; the caller's list keeps its frame order. An
// empty list gives zero for both results.
void FClientApp::Percentiles(std::vector<double> Values, double& OutMedian, double& OutP99)
{
    OutMedian = 0.0;
    OutP99 = 0.0;
    if (Values.empty())
    {
        return;
    }
    std::sort(Values.begin(), Values.end());
    // With an even count this is the upper of the two middle values: of 4 values, index 2, the
    // third smallest.
    OutMedian = Values[Values.size() / 2];
    // The index is 99 % of the count, rounded down: 150 values give 148.5, so index 148, the
    // second largest. With few values it is simply the largest, as 10 values give index 9.
    OutP99 =
        Values[std::min(Values.size() - 1, static_cast<size_t>(static_cast<double>(Values.size()) * 0.99))];
}

// Returns 2 when the input script or the HUD log cannot be opened, 1 when the window, renderer or
// session cannot start, and 0 once the loop has been reached, however it ends. The files are tried
// first, so a wrong path is reported before a window appears.
int FClientApp::Run(FClientSession& Session, std::ostream& Out, std::ostream& Err)
{
    FScriptedInput Script;
    std::string Error;
    if (!Options.InputScript.empty() && !Script.Load(Options.InputScript, Error))
    {
        Err << "kaz-play: " << Error << "\n";
        return 2;
    }
    if (Options.ScreenshotEvery > 0)
    {
        // A failure here does not stop the run; a screenshot that cannot be written is reported
        // when its turn comes.
        std::error_code Ignored;
        std::filesystem::create_directories(Options.ScreenshotDirectory, Ignored);
    }
    FHudLog HudLog;
    if (!Options.HudLog.empty() && !HudLog.Open(Options.HudLog))
    {
        Err << "kaz-play: cannot write " << Options.HudLog << "\n";
        return 2;
    }
    FGameWindow Window;
    if (!Window.Open(Options.Window, Error))
    {
        Err << "kaz-play: " << Error << "\n";
        return 1;
    }
    // Declared after the window, so it is destroyed before it: the renderer's clean-up runs while
    // the window object still exists.
    FSceneRenderer Renderer;
    if (!Renderer.Initialise(Error))
    {
        Err << "kaz-play: the renderer cannot start: " << Error << "\n";
        return 1;
    }
    if (!Session.Start(Error))
    {
        Err << "kaz-play: " << Error << "\n";
        return 1;
    }

    const bool bScripted = !Options.InputScript.empty();
    FControlsMapping Controls(FControlsSettings::FromOptions(USaveOptionsFile::ReadOptionFile(true)));
    FViewDirector Director;
    Director.SetOverview(Options.bOverview);
    FSceneCollector Collector;
    FSceneItems Items;
    FHudPainter Painter;
    FInputState Input;
    bool bPaused = false;
    bool bDebugLines = Options.bDebugLines;
    bool bLeave = false;
    // How many feed lines and match results have already been written to Out; each frame prints
    // only what lies beyond them.
    size_t FeedPrinted = 0;
    size_t EndsPrinted = 0;
    if (Session.GetPerson() && !bScripted)
    {
        Window.SetMouseCaptured(true);
    }

    // Where the options file was read from before any game machine existed.
    const std::string OptionsFolder =
        std::filesystem::path(USaveOptionsFile::GetFilePath()).parent_path().string();
    // The machine whose options were last loaded for drawing. It is only compared, never followed,
    // and starts as null so that the first machine shown with a person loads them.
    const FMachine* OptionsReadFor = nullptr;

    const FClock::time_point Start = FClock::now();
    FClock::time_point Last = Start;
    bool bRunning = true;
    // A frame limit of zero or less means no limit.
    for (int64 Frame = 0; bRunning && (Options.Frames <= 0 || Frame < Options.Frames); ++Frame)
    {
        const FClock::time_point Now = FClock::now();
        const double FrameSeconds = SecondsBetween(Last, Now);
        Last = Now;
        Session.Now = SecondsBetween(Start, Now);

        // Comes before the polling, so that the presses and mouse motion added below belong to
        // this frame.
        Input.NextFrame();
        const bool bOpen = Window.PollEvents(
            [&](const SDL_Event& Event)
            {
                // A scripted run ignores the keyboard and mouse, yet the window is still polled,
                // so closing it still ends the run.
                if (bScripted)
                {
                    return;
                }
                EGameKey Key;
                if ((Event.type == SDL_KEYDOWN || Event.type == SDL_KEYUP) &&
                    GameKeyOf(Event.key.keysym.sym, Key))
                {
                    Event.type == SDL_KEYDOWN ? Input.Press(Key) : Input.Release(Key);
                }
                else if (Event.type == SDL_MOUSEMOTION && Window.IsMouseCaptured())
                {
                    // Several motion events can arrive in one frame, so they are summed: 4, -1 and
                    // 2 make 5.
                    Input.MouseX += static_cast<float>(Event.motion.xrel);
                    Input.MouseY += static_cast<float>(Event.motion.yrel);
                }
                else if ((Event.type == SDL_MOUSEBUTTONDOWN || Event.type == SDL_MOUSEBUTTONUP) &&
                         Event.button.button == SDL_BUTTON_LEFT &&
                         (Window.IsMouseCaptured() || !Session.GetPerson()))
                {
                    Input.bFireButton = Event.type == SDL_MOUSEBUTTONDOWN;
                }
            });
        if (!bOpen)
        {
            // Leaves at once, without stepping or drawing this frame; the session is told after
            // the loop.
            bLeave = true;
            break;
        }
        // Applied before the first WasPressed test, so a scripted key acts in the frame it is
        // written for. Frames count from 0 here, while screenshot names count from 1.
        Script.Apply(Frame, Input);
        if (Input.WasPressed(EGameKey::DebugLines))
        {
            bDebugLines = !bDebugLines;
        }
        if (Input.WasPressed(EGameKey::Fullscreen))
        {
            Window.SetFullscreen(!Window.IsFullscreen());
        }
        IClientOverlay* Overlay = Session.GetOverlay();
        if (Input.WasPressed(EGameKey::Pause))
        {
            if (Overlay)
            {
                // With an overlay, Escape is handed to it and the pause flag is not toggled here;
                // the flag follows IsFlying just below, every frame.
                Overlay->OnEscape();
            }
            else
            {
                bPaused = !bPaused;
                Window.SetMouseCaptured(!bPaused && Session.GetPerson() && !bScripted);
            }
        }
        if (Overlay)
        {
            bPaused = !Overlay->IsFlying();
            const bool bCapture = !bPaused && Session.GetPerson() && !bScripted;
            // Compared first, so the capture is switched only when it has to change.
            if (bCapture != Window.IsMouseCaptured())
            {
                Window.SetMouseCaptured(bCapture);
            }
            FControlsSettings Changed;
            if (Overlay->TakeControlsSettings(Changed))
            {
                Controls.SetSettings(Changed);
            }
        }

        // The person's controls; none while paused (the match goes on).
        AKAZ_Player_Controller* Person = Session.GetPerson();
        // A lockstep run (scripted or recorded) turns and throttles by the game time its frame steps, so
        // the same script flies the same way however fast the window draws.
        const double ControlSeconds = Options.StepsPerFrame > 0
                                          ? Options.StepsPerFrame * FRuntimeClock::DefaultStepSeconds
                                          : FrameSeconds;
        // Mapped even while paused, and the result then replaced. The neutral controls below keep
        // the mapping's throttle, so a pause releases the turning and firing but does not reset
        // the throttle.
        FShipControls ShipControls = Controls.Map(Input, ControlSeconds);
        if (bPaused)
        {
            ShipControls = FShipControls();
            ShipControls.Throttle = Controls.GetThrottle();
        }
        Session.SetControls(ShipControls);
        Director.HandleInput(Input, ControlSeconds, Person == nullptr);

        const FClock::time_point StepBegin = FClock::now();
        // One call to Advance may step no game frame or several, so the time is divided by the
        // number stepped: 3 frames in 6 ms are recorded as 2 ms. Draws without a step record
        // nothing, which also avoids dividing by zero.
        const int64 FramesBefore = Session.FramesStepped;
        // When this turns false the current frame is still drawn and presented, and the loop ends
        // afterwards.
        bRunning = Session.Advance(FrameSeconds, Options.StepsPerFrame);
        const FClock::time_point StepEnd = FClock::now();
        if (const int64 Stepped = Session.FramesStepped - FramesBefore; Stepped > 0)
        {
            Figures.StepMillisecondsPerGameFrame.push_back(SecondsBetween(StepBegin, StepEnd) * 1000.0 /
                                                           Stepped);
        }
        for (; FeedPrinted < Session.Feed.size(); ++FeedPrinted)
        {
            Out << Session.Feed[FeedPrinted].Text << "\n";
        }
        // If the feed has become shorter than the count, the count comes down with it. Were it
        // left at 12 after the feed had been emptied, the next 12 lines would never be printed.
        FeedPrinted = std::min(FeedPrinted, Session.Feed.size());
        for (; EndsPrinted < Session.MatchEnds.size(); ++EndsPrinted)
        {
            Out << Session.MatchEnds[EndsPrinted];
        }
        Out.flush();

        // Drawing: reads the shown machine's world with its context current.
        const int32 Width = Window.GetWidth();
        const int32 Height = Window.GetHeight();
        Window.BeginFrame();
        FHudFrame HudFrame;
        FMachine* Shown = Session.GetShownMachine();
        if (Shown && Shown->GetWorld())
        {
            FMachineScope Scope(Shown->GetContext());
            // Looked up again because the game has advanced since the controls were mapped, and
            // the earlier pointer may no longer be the current one.
            Person = Session.GetPerson();
            if (Person && Shown != OptionsReadFor)
            {
                // Each machine keeps its own copy of the options; the person's machine reads theirs (the
                // view, the ship's paint, the full screen the HUD's projection allows for). A watched
                // host keeps the defaults, so that it plays exactly as it does without a window.
                USaveOptionsFile::SetFileDirectory(OptionsFolder);
                USaveOptionsFile::ReadOptionFile(true);
                OptionsReadFor = Shown;
            }
            const bool bBehind =
                Options.bThirdPerson || USaveOptionsFile::GetCachedOptions().m_TypeVue == ThirdPersonView;
            if (Person)
            {
                // Both are set every frame, before the camera is chosen and the HUD built, so a
                // resized window or a changed view counts in this very picture. The default camera
                // takes back the offset once the view is no longer from behind.
                FMachineViewport::Get() = {Width, Height};
                FMachineCamera::Get() =
                    bBehind ? FMachineCamera{ThirdPersonBehind, ThirdPersonAbove} : FMachineCamera();
            }
            const UWorld& World = *Shown->GetWorld();
            const FViewCamera Camera(Director.Choose(World, Person, Width, Height));
            const APawn* OwnShip = Person ? Person->GetPawn() : nullptr;
            // The boundary shows as the ship in view sees it: the person's, the followed one, else the
            // free camera's place; faintly from the overview, which looks at it from outside.
            FVector JudgedFrom;
            if (OwnShip)
            {
                JudgedFrom = OwnShip->GetActorLocation();
            }
            else if (Director.IsOverview())
            {
                JudgedFrom = FVector::ZeroVector;
            }
            else if (!Director.GetFollowedLocation(JudgedFrom))
            {
                JudgedFrom = Camera.GetProjection().ViewLocation;
            }
            // Watching, the camera is not the shown machine's own ship, whose distance culling would
            // leave holes in the belt around whoever is followed.
            Collector.SetDrawHiddenRocks(Person == nullptr);
            // Seen from behind, the ship wears the paint chosen in the options (when there are any).
            const StrucOptionsData& Chosen = USaveOptionsFile::GetCachedOptions();
            Collector.SetOwnShipPaint(bBehind && Chosen.m_FichierInit ? OwnShip : nullptr,
                                      GetShipPaint(Chosen.m_TypeVaisseau));
            // From the cockpit the ship itself is not drawn: the camera sits inside it.
            Collector.Collect(World, bBehind ? nullptr : OwnShip, JudgedFrom, Session.Now, Items);
            Renderer.Draw(Camera, Items, Width, Height);
            // Keeps the largest count of the run, not the last one.
            Figures.SceneItems = std::max(Figures.SceneItems, Items.Count());

            FHudInputs Hud;
            Hud.World = &World;
            Hud.Local = Person;
            Hud.Camera = &Camera;
            Hud.bScoreboardHeld = Input.IsHeld(EGameKey::Scoreboard);
            Hud.bMarkShips = Person == nullptr && Director.IsOverview();
            HudFrame = HudLayout::Build(Hud);
            HudFrame.FollowedName = Director.GetFollowedName();
            Painter.Paint(HudFrame, Session.Feed, Session.Now,
                          bDebugLines ? ShownDebugLines(*Shown) : std::vector<FShownDebugLine>(),
                          static_cast<float>(Width), static_cast<float>(Height));
        }
        else
        {
            // With no world to show, an empty scene is drawn from the origin, and the overlay
            // still has a picture to lie on. HudFrame stays empty in this case.
            Renderer.Draw(FViewCamera(FViewDirector::MakeProjection(FVector::ZeroVector, FQuat::Identity,
                                                                    Width, Height)),
                          FSceneItems(), Width, Height);
        }
        // Asked for again instead of reusing the pointer from before the step, since the session
        // may have changed its screens meanwhile.
        if (IClientOverlay* Screens = Session.GetOverlay())
        {
            Screens->Paint(static_cast<float>(Width), static_cast<float>(Height));
        }
        else if (bPaused && PaintPause(bPaused, static_cast<float>(Width), static_cast<float>(Height)))
        {
            bLeave = true;
            bRunning = false;
        }
        Window.RenderOverlay();
        if (Options.bFigures)
        {
            // The GPU's work is done once the pixels can be read.
            glFinish();
        }
        // Covers everything from the end of the step, printing and the overlay included, but not
        // the screenshot, Present or the sleep, which come later.
        Figures.DrawMilliseconds.push_back(SecondsBetween(StepEnd, FClock::now()) * 1000.0);
        // Counts from 1: with a value of 30 the first picture is taken on the 30th frame and named
        // frame-000030.png.
        if (Options.ScreenshotEvery > 0 && (Frame + 1) % Options.ScreenshotEvery == 0)
        {
            char Name[64];
            std::snprintf(Name, sizeof(Name), "frame-%06lld.png", static_cast<long long>(Frame + 1));
            const std::string Path = (std::filesystem::path(Options.ScreenshotDirectory) / Name).string();
            // Read before Present, as OpenGL leaves the back buffer undefined after a swap.
            if (!Window.ReadPixels().WritePng(Path))
            {
                Err << "kaz-play: cannot write " << Path << "\n";
            }
            if (HudLog.IsOpen())
            {
                // Carries the picture's frame number and file name, so that each entry can be
                // matched to its screenshot.
                HudLog.Write(Frame + 1, Name, HudFrame);
            }
        }
        Window.Present();
        // Only live runs wait; a lockstep run goes as fast as it can. The wait is measured from
        // the start of the frame, so 5 ms of work leaves about 11.7 ms of sleep, and a frame that
        // took longer than a step does not wait.
        if (Options.StepsPerFrame <= 0)
        {
            // The world changes only when the game steps, 60 times a second: a frame drawn sooner would
            // show the same picture again and spend a core on it.
            std::this_thread::sleep_until(
                Now + std::chrono::duration_cast<FClock::duration>(
                          std::chrono::duration<double>(FRuntimeClock::DefaultStepSeconds)));
        }
    }
    // Only for a closed window or a chosen Leave; a session that ended by itself or a frame limit
    // that was reached does not come through here.
    if (bLeave)
    {
        Session.Leave();
    }
    if (const std::string End = Session.GetEndText(); !End.empty())
    {
        Out << End << "\n";
    }
    if (Options.bFigures)
    {
        double DrawMedian = 0.0;
        double DrawP99 = 0.0;
        double StepMedian = 0.0;
        double StepP99 = 0.0;
        Percentiles(Figures.DrawMilliseconds, DrawMedian, DrawP99);
        Percentiles(Figures.StepMillisecondsPerGameFrame, StepMedian, StepP99);
        char Line[256];
        std::snprintf(Line, sizeof(Line),
                      "frames %zu, scene items up to %zu: drawing %.2f ms median, %.2f ms 99th percentile; "
                      "game step %.3f ms median, %.3f ms 99th percentile per game frame\n",
                      Figures.DrawMilliseconds.size(), Figures.SceneItems, DrawMedian, DrawP99, StepMedian,
                      StepP99);
        // Goes to Err, so that Out holds only the game's own text. If no game frame was stepped,
        // the step figures read zero.
        Err << Line;
    }
    return 0;
}
