/*
 * Checks the HUD as data, without drawing it: HudLayout::Build turns a world, a local player and a
 * camera into a frame description, and the tests read its fields. The fixture plays a real match
 * up to flight, then Decide edits the person's player state and builds one frame from it. No match
 * frame is stepped after that, so the edited values stay as set. The remaining tests need no match
 * and call the helpers for debug lines, the way back and the clock directly.
 */
#include "Client/Hud/HudLayout.h"

#include "Client/App/ViewDirector.h"
#include "Client/Render/ViewCamera.h"
#include "Content/Controllers/KAZ_Player_Controller.h"
#include "Game/Match/MatchRunner.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DefaultPlayerState.h"

#include "Framework/MachineViewport.h"
#include "Runtime/Machine.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A practice match of three players, stepped until the person's ship flies in the running match. The
// HUD is decided on the person's client machine, whose window is 1600 x 900.
class HudLayoutTest : public testing::Test
{
protected:
    // An ASSERT that fails in SetUp keeps the test body from running, so the tests may count on a
    // person in flight.
    void SetUp() override
    {
        FMatchSettings Settings;
        Settings.Players = 3;
        Settings.Seed = 11;
        Settings.bPersonFlies = true;
        Runner = std::make_unique<FMatchRunner>(Settings);
        std::string Error;
        ASSERT_TRUE(Runner->Start(Error)) << Error;
        Machine = Runner->GetPersonMachine();
        ASSERT_NE(Machine, nullptr);
        {
            // The viewport belongs to the machine whose context is current, so the size has to be
            // set inside this scope.
            FMachineScope Scope(Machine->GetContext());
            FMachineViewport::Get() = {1600, 900};
        }
        // At most 7,200 steps, so a match that never gets going fails the check below instead of
        // hanging.
        for (int32 Frame = 0; Frame < 60 * 120 && !Flying(); ++Frame)
        {
            Runner->StepFrame();
        }
        ASSERT_TRUE(Flying());
    }

    AKAZ_Player_Controller* Person() const
    {
        UWorld* World = Machine->GetWorld();
        return World ? World->GetFirstLocalPlayerController<AKAZ_Player_Controller>() : nullptr;
    }

    // Polled from the first frame on, when the world, controller or game state may not exist yet;
    // each missing piece simply means not flying. A ship alone is not enough: the match must also
    // be in progress.
    bool Flying() const
    {
        const AKAZ_Player_Controller* Controller = Person();
        const UWorld* World = Machine->GetWorld();
        const auto* GameState = World ? World->GetGameState<ADeathMatch_GameState>() : nullptr;
        return Controller && Controller->GetShip() && GameState && GameState->IsMatchInProgress();
    }

    // The HUD after Change has been made to the person's player state, with the person (or nobody,
    // watching) as the local player.
    FHudFrame Decide(const std::function<void(ADefaultPlayerState&)>& Change, bool bWatching = false,
                     bool bScoreboardHeld = false)
    {
        // The context stays current for the edit, the camera and the build alike. The camera is
        // made after Change, so it reflects the edited state, and it lives until Build returns, as
        // Inputs only points to it.
        FMachineScope Scope(Machine->GetContext());
        AKAZ_Player_Controller* Controller = Person();
        // Edits the live player state, and nothing restores it: a second call in the same test
        // starts from what the first one left.
        Change(*Controller->GetDefaultPlayerState());
        const FViewCamera Camera(Controller->GetScreenProjection());
        FHudInputs Inputs;
        Inputs.World = Machine->GetWorld();
        // Watching removes only the local player; the picture is still taken through the person's
        // camera.
        Inputs.Local = bWatching ? nullptr : Controller;
        Inputs.Camera = &Camera;
        Inputs.bScoreboardHeld = bScoreboardHeld;
        return HudLayout::Build(Inputs);
    }

    std::unique_ptr<FMatchRunner> Runner;
    // Obtained from Runner and not owned here; usable only while Runner lives.
    FMachine* Machine = nullptr;
};

TEST_F(HudLayoutTest, FlyingShowsTheCrosshairAtTheWindowsCentreAndTheReadouts)
{
    // Oxygen counts to 100 and the frame holds a fraction: 20 becomes 0.2, low enough for the
    // warning.
    const FHudFrame Frame = Decide([](ADefaultPlayerState& Player) { Player.m_Oxygen = 20.f; });
    EXPECT_TRUE(Frame.bFlying);
    EXPECT_FLOAT_EQ(Frame.ScreenCentre.X, 800.f);
    EXPECT_FLOAT_EQ(Frame.ScreenCentre.Y, 450.f);
    EXPECT_FLOAT_EQ(Frame.CrosshairRadius, 100.f);
    EXPECT_EQ(Frame.WeaponName, "laser");
    EXPECT_NEAR(Frame.Oxygen, 0.2f, 1e-5f);
    EXPECT_TRUE(Frame.bOxygenLow);
    EXPECT_FALSE(Frame.bOutOfBounds);
    EXPECT_FALSE(Frame.bDead);
    EXPECT_FALSE(Frame.bScoreboard);
    EXPECT_EQ(Frame.ClockLabel, "");
    // Five characters, as in 04:59.
    EXPECT_EQ(Frame.Clock.size(), 5u);
}

TEST_F(HudLayoutTest, WhatEachStateOfThePlayerShows)
{
    struct FCase
    {
        const char* Name;
        std::function<void(ADefaultPlayerState&)> Change;
        bool bFlying;
        bool bOutOfBounds;
        int32 OutOfBoundsSeconds;
        bool bDead;
        int32 RespawnSeconds;
        bool bSpectating;
    };
    // Seconds left are rounded up: 1.5 s spent outside of the 5 allowed leaves 3.5, shown as 4,
    // and a respawn in 2.2 s shows 3. Oxygen at exactly 25 is not yet low.
    const FCase Cases[] = {
        {"OxygenAtAQuarterIsNotLow", [](ADefaultPlayerState& P) { P.m_Oxygen = 25.f; }, true, false, 5, false,
         0, false},
        {"OutOfBounds",
         [](ADefaultPlayerState& P)
         {
             P.m_IsOutOfBound = true;
             P.m_TimeOnOutOfBound = 1.5f;
         },
         true, true, 4, false, 0, false},
        {"Dead",
         [](ADefaultPlayerState& P)
         {
             // Still marked out of bounds, yet the warning must not show: death takes precedence.
             P.m_IsOutOfBound = true;
             P.m_IsDead = true;
             P.m_TimerRespawn = 2.2f;
         },
         false, false, 0, true, 3, false},
        {"Spectating", [](ADefaultPlayerState& P) { P.m_IsSpectate = true; }, false, false, 0, false, 0,
         true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FHudFrame Frame = Decide(
            [&](ADefaultPlayerState& Player)
            {
                // Clears the flags the previous case set. Oxygen and the respawn timer are left
                // alone: oxygen stays at 25 throughout, and the Spectating case still carries the
                // 2.2 s timer, yet must show 0 because the player is not dead.
                Player.m_IsOutOfBound = false;
                Player.m_TimeOnOutOfBound = 0.f;
                Player.m_IsDead = false;
                Player.m_IsSpectate = false;
                Case.Change(Player);
            });
        EXPECT_EQ(Frame.bFlying, Case.bFlying);
        EXPECT_EQ(Frame.bOutOfBounds, Case.bOutOfBounds);
        // The countdown is compared only when the warning shows; the 5 in the first case is never
        // checked.
        if (Case.bOutOfBounds)
        {
            EXPECT_EQ(Frame.OutOfBoundsSeconds, Case.OutOfBoundsSeconds);
        }
        EXPECT_EQ(Frame.bDead, Case.bDead);
        EXPECT_EQ(Frame.RespawnSeconds, Case.RespawnSeconds);
        EXPECT_EQ(Frame.bSpectating, Case.bSpectating);
        EXPECT_EQ(Frame.bOxygenLow, false);
    }
}

TEST_F(HudLayoutTest, TheScoreboardWhileHeldListsEveryPlayer)
{
    // Not watching, scoreboard key held. The board lies over the flight HUD and does not replace
    // it.
    const FHudFrame Frame = Decide([](ADefaultPlayerState&) {}, false, true);
    EXPECT_TRUE(Frame.bScoreboard);
    EXPECT_FALSE(Frame.bMatchOver);
    ASSERT_EQ(Frame.Scoreboard.GetRows().Num(), 3);
    EXPECT_TRUE(Frame.bFlying);
}

// A ship that died at the match's end gets no respawn: the board and its countdown show alone.
TEST_F(HudLayoutTest, AtTheMatchsEndTheBoardShowsWithoutTheDeathNotice)
{
    const FHudFrame Frame = Decide(
        [this](ADefaultPlayerState& Player)
        {
            Player.m_IsDead = true;
            Player.m_TimerRespawn = 0.f;
            // Changes the match as well as the player. This works inside the callback because
            // Decide has already made the machine's context current.
            Machine->GetWorld()->GetGameState<ADeathMatch_GameState>()->SetMatchState(
                MatchState::WaitingPostMatch);
        });
    EXPECT_TRUE(Frame.bMatchOver);
    EXPECT_TRUE(Frame.bScoreboard);
    EXPECT_EQ(Frame.Scoreboard.GetRows().Num(), 3);
    EXPECT_FALSE(Frame.bDead);
    EXPECT_FALSE(Frame.bFlying);
}

// Seen from the overview every ship in flight is marked with its pilot's name; a dead one is not.
TEST_F(HudLayoutTest, TheOverviewMarksEveryShipInFlight)
{
    FMachineScope Scope(Machine->GetContext());
    ADefaultPlayerState* Dead = Person()->GetDefaultPlayerState();
    Dead->m_IsDead = true;
    const FViewCamera Camera(FViewDirector::MakeOverview(0.0, 1600, 900));
    // Local is left unset: from the overview nobody is the local player.
    FHudInputs Inputs;
    Inputs.World = Machine->GetWorld();
    Inputs.Camera = &Camera;
    Inputs.bMarkShips = true;
    const FHudFrame Frame = HudLayout::Build(Inputs);
    // Three players less the dead one.
    ASSERT_EQ(Frame.Markers.size(), 2u);
    for (const FHudMarker& Marker : Frame.Markers)
    {
        EXPECT_NE(Marker.PlayerId, Dead->PlayerId);
        EXPECT_FALSE(Marker.Name.empty());
        EXPECT_GT(Marker.At.X, 0.f);
        EXPECT_LT(Marker.At.X, 1600.f);
    }
    // The same world and camera without the request: markers appear only when asked for.
    Inputs.bMarkShips = false;
    EXPECT_TRUE(HudLayout::Build(Inputs).Markers.empty());
}

TEST_F(HudLayoutTest, WatchingShowsNoFlightOnlyTheMatch)
{
    const FHudFrame Frame = Decide([](ADefaultPlayerState&) {}, true);
    EXPECT_FALSE(Frame.bFlying);
    // The boxes around ships belong to the flight HUD, while the clock belongs to the match and
    // stays.
    EXPECT_TRUE(Frame.Boxes.empty());
    EXPECT_FALSE(Frame.Clock.empty());
}

// A line raised every frame is one line with its count, in the place of its newest copy; the same text
// in another colour is another line.
TEST(HudDebugLines, RepeatsOfALineJoinItsNewestCopy)
{
    // The cyan copies at positions 0, 2 and 4 join at the last one, with a count of 3. The red
    // copy stays on its own, so the order becomes Total, red, cyan.
    const std::vector<FShownDebugLine> Raised = {{"no pawn", EDebugColor::Cyan},
                                                 {"Total = 1000", EDebugColor::Red},
                                                 {"no pawn", EDebugColor::Cyan},
                                                 {"no pawn", EDebugColor::Red},
                                                 {"no pawn", EDebugColor::Cyan}};
    const std::vector<FShownDebugLine> Shown = HudLayout::MergeRepeatedDebugLines(Raised);
    ASSERT_EQ(Shown.size(), 3u);
    EXPECT_EQ(Shown[0].Text, "Total = 1000");
    EXPECT_EQ(Shown[0].Repeats, 1);
    EXPECT_EQ(Shown[1].Color, EDebugColor::Red);
    EXPECT_EQ(Shown[1].Repeats, 1);
    EXPECT_EQ(Shown[2].Text, "no pawn");
    EXPECT_EQ(Shown[2].Color, EDebugColor::Cyan);
    EXPECT_EQ(Shown[2].Repeats, 3);
    EXPECT_TRUE(HudLayout::MergeRepeatedDebugLines({}).empty());
}

// Out of bounds, the arrow to the arena's centre: across the screen when it lies to a side, down when
// it lies behind, none when the ship already heads for it.
TEST(HudWayBack, PointsAcrossTheScreenTowardsThePlace)
{
    struct FCase
    {
        const char* Name;
        FRotator Facing;
        FVector2D Expected;
    };
    // The camera stands at +X, so the centre lies towards -X. Expected is a unit direction on the
    // screen with Y pointing down, or zero for no arrow. Below looks towards the centre but 60
    // degrees too high, so the arrow points down.
    const FCase Cases[] = {
        {"Behind", FRotator(0.f, 0.f, 0.f), FVector2D(0.f, 1.f)},
        // Facing +Y (a yaw of 90 turns right from +X), the centre on the -X side is to the right.
        {"ToTheRight", FRotator(0.f, 90.f, 0.f), FVector2D(1.f, 0.f)},
        {"ToTheLeft", FRotator(0.f, -90.f, 0.f), FVector2D(-1.f, 0.f)},
        {"Below", FRotator(60.f, 180.f, 0.f), FVector2D(0.f, 1.f)},
        {"Ahead", FRotator(0.f, 180.f, 0.f), FVector2D(0.f, 0.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Outside the arena on its +X side.
        const FScreenProjection Camera =
            FViewDirector::MakeProjection(FVector(60000.f, 0.f, 0.f), FQuat(Case.Facing), 1280, 720);
        const FVector2D Way = HudLayout::WayBackOnScreen(Camera, FVector::ZeroVector);
        EXPECT_NEAR(Way.X, Case.Expected.X, 1e-3f);
        EXPECT_NEAR(Way.Y, Case.Expected.Y, 1e-3f);
    }
}

TEST(HudClock, FormatsWholeSecondsNeverBelowZero)
{
    // 299 is 4 x 60 + 59. Minutes do not roll over into hours: 6000 / 60 gives 100, which widens
    // the text to six characters. Negative time reads as zero.
    EXPECT_EQ(HudLayout::FormatClock(0), "00:00");
    EXPECT_EQ(HudLayout::FormatClock(299), "04:59");
    EXPECT_EQ(HudLayout::FormatClock(6000), "100:00");
    EXPECT_EQ(HudLayout::FormatClock(-3), "00:00");
}
} // namespace
