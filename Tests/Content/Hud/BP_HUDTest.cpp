// The HUD's player list is built only on a machine where someone looks at the HUD, and building it or
// not changes nothing else in the match.

#include "Content/Hud/BP_HUD.h"
#include "../ArenaMatch.h"
#include "Content/Hud/HudLookers.h"

#include <gtest/gtest.h>

namespace
{
struct FHudRun
{
    FString Trace;
    // Per machine (host first): frames whose list was built, and frames whose list named a player.
    TArray<int32> FramesDrawn;
    TArray<int32> FramesAimed;
};

FHudRun Play(uint32 Seed, bool bLookAtFirstClient)
{
    FNetConditions Conditions;
    Conditions.LatencySeconds = 0.03;
    FArenaMatch Match(Seed, "?Vavad_Game_Time=1", 2, 0, Conditions);
    const TArray<FGameInstance*> Machines = Match.Machines();
    SetHudLookedAt(Machines[1]->GetMachine().GetContext(), bLookAtFirstClient);
    FHudRun Run;
    Run.FramesAimed.assign(static_cast<size_t>(Machines.Num()), 0);
    for (int32 Frame = 0; Frame < 60 * 90; ++Frame)
    {
        Match.Fixture.StepFrames(1);
        for (int32 Index = 0; Index < Machines.Num(); ++Index)
        {
            for (const ABP_HUD* Hud : FMatchFixture::FindAll<ABP_HUD>(*Machines[Index]))
            {
                if (!Hud->GetAimedPlayers().IsEmpty())
                {
                    ++Run.FramesAimed[Index];
                }
            }
        }
    }
    for (FGameInstance* Machine : Machines)
    {
        int32 Drawn = 0;
        for (const ABP_HUD* Hud : FMatchFixture::FindAll<ABP_HUD>(*Machine))
        {
            Drawn += Hud->GetFramesDrawn();
        }
        Run.FramesDrawn.Add(Drawn);
    }
    Run.Trace = Match.Fixture.Trace();
    return Run;
}
} // namespace

TEST(BP_HUD, BuildsThePlayerListOnlyWhereSomeoneLooksAndTheMatchStaysTheSame)
{
    const uint32 Seed = FMatchFixture::SeedFromEnvironment(4);
    SCOPED_TRACE(::testing::Message() << "seed " << Seed);
    const FHudRun Looked = Play(Seed, true);
    EXPECT_EQ(Looked.FramesDrawn[0], 0) << "host";
    EXPECT_GT(Looked.FramesDrawn[1], 0) << "client1, looked at";
    EXPECT_GT(Looked.FramesAimed[1], 0) << "client1's bot never had anyone under its crosshair";
    EXPECT_EQ(Looked.FramesDrawn[2], 0) << "client2";
    EXPECT_EQ(Looked.FramesAimed[2], 0);

    const FHudRun Unlooked = Play(Seed, false);
    EXPECT_EQ(Unlooked.FramesDrawn, (TArray<int32>{0, 0, 0}));
    ASSERT_FALSE(Looked.Trace.IsEmpty());
    EXPECT_TRUE(Looked.Trace == Unlooked.Trace);
}
