/*
 * Checks which cues the match sounds start from what they see in the host's world. Each test lets
 * them look once, changes the world or the player's record, lets them look again and counts the
 * mixer's voices. No audio is mixed in these tests, so no voice runs out by itself: counts add up
 * until the effects are stopped.
 */
#include "Client/Audio/MatchSounds.h"
#include "Client/Audio/AudioMixer.h"

#include "Content/Maps/ArenaMap.h"
#include "Content/Projectiles/BP_LaserProj.h"
#include "Content/Projectiles/BP_TeslaProj.h"
#include "Content/Shield/BP_Impact_Porjectile_On_Shield.h"
#include "GameModes/DefaultPlayerState.h"
#include "Support/MatchFixture.h"

#include "Framework/PlayerController.h"
#include "World/World.h"

#include <gtest/gtest.h>

namespace
{
class MatchSoundsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Frames for the match to set up the host's controller and player state, which OnHost
        // requires. The music is turned off so that the voice counts cover effects alone.
        Match.StepFrames(30);
        Mixer.SetMusicPlaying(false);
    }

    // The host's own player's record, read and changed with the host's context current.
    template <typename F> void OnHost(F&& Change)
    {
        Match.On(Match.Host(),
                 [&]
                 {
                     UWorld* World = Match.Host().GetWorld();
                     APlayerController* Controller = World->GetFirstPlayerController();
                     // A failed ASSERT leaves only this lambda: Change is not run, but the calling
                     // test carries on.
                     ASSERT_NE(Controller, nullptr);
                     auto* Player = Cast<ADefaultPlayerState>(Controller->PlayerState.Get());
                     ASSERT_NE(Player, nullptr);
                     Change(*World, *Player);
                 });
    }

    void Hear()
    {
        Match.On(Match.Host(), [&] { Sounds.Update(Match.Host().GetWorld()); });
    }

    FMatchFixture Match{{.MapUrl = FString(FArenaMap::Name)}};
    FAudioMixer Mixer{48000};
    // Declared after Mixer, which it plays into, so it is built later and destroyed first.
    FMatchSounds Sounds{Mixer};
};

TEST_F(MatchSoundsTest, EachShotAndImpactSoundsOnceAndAWeaponOnceAFrame)
{
    // A first look at the unchanged world, so that what is spawned next is new to it.
    Hear();
    OnHost(
        [](UWorld& World, ADefaultPlayerState&)
        {
            // A laser shot is a pair of projectiles; the tesla one's weapon is not known yet.
            World.SpawnActor<ABP_LaserProj>()->HandleInitialize(0);
            World.SpawnActor<ABP_LaserProj>()->HandleInitialize(0);
            World.SpawnActor<ABP_TeslaProj>();
            World.SpawnActor<ABP_Impact_Porjectile_On_Shield>();
        });
    Hear();
    EXPECT_EQ(Mixer.CountVoices(ESoundCue::LaserShot), 1);
    EXPECT_EQ(Mixer.CountVoices(ESoundCue::TeslaShot), 0);
    EXPECT_EQ(Mixer.CountVoices(ESoundCue::Impact), 1);

    OnHost(
        [](UWorld& World, ADefaultPlayerState&)
        {
            // Gives the tesla projectile spawned earlier its weapon, which is when its shot should
            // be heard.
            for (const UWorld::FActorClassList* List : World.GetActorClassLists(ABP_TeslaProj::StaticClass()))
            {
                for (AActor* Actor : *List)
                {
                    Cast<ABP_TeslaProj>(Actor)->HandleInitialize(3);
                }
            }
        });
    Hear();
    // Nothing has changed since the last look, so this one must add nothing. The laser and impact
    // counts of 1 are still the voices from before.
    Hear();
    EXPECT_EQ(Mixer.CountVoices(ESoundCue::LaserShot), 1);
    EXPECT_EQ(Mixer.CountVoices(ESoundCue::TeslaShot), 1);
    EXPECT_EQ(Mixer.CountVoices(ESoundCue::Impact), 1);
}

TEST_F(MatchSoundsTest, ThePlayersOwnKillsDeathsHitsPickupsAndStayOutsideTheArena)
{
    Hear();
    struct FCase
    {
        const char* What;
        void (*Change)(ADefaultPlayerState&);
        ESoundCue Cue;
    };
    // The cases run on the same player state and build on one another; each is judged by the
    // difference it makes.
    const FCase Cases[] = {
        {"kill", [](ADefaultPlayerState& P) { ++P.m_Kill; }, ESoundCue::KillChime},
        {"death", [](ADefaultPlayerState& P) { ++P.m_Death; }, ESoundCue::DeathChime},
        {"hit", [](ADefaultPlayerState& P) { P.m_Health -= 25.f; }, ESoundCue::ShieldHit},
        {"tank", [](ADefaultPlayerState& P) { P.m_Oxygen = 20.f; }, ESoundCue::Pickup},
    };
    for (const FCase& Case : Cases)
    {
        // The oxygen first drops to 5 and is heard there, so that the step to 20 is seen as a
        // rise. Whatever the drop may have started is stopped below.
        if (std::string(Case.What) == "tank")
        {
            OnHost([](UWorld&, ADefaultPlayerState& P) { P.m_Oxygen = 5.f; });
            Hear();
        }
        Mixer.StopEffects();
        OnHost([&](UWorld&, ADefaultPlayerState& P) { Case.Change(P); });
        Hear();
        EXPECT_EQ(Mixer.CountVoices(Case.Cue), 1) << Case.What;
        // The expected cue must also be the only one, so a kill, for instance, does not ring a
        // second sound.
        EXPECT_EQ(Mixer.GetVoiceCount(), 1) << Case.What;
    }

    // Suffocation's slow loss is no hit; a respawn's refill is no tank.
    Mixer.StopEffects();
    OnHost([](UWorld&, ADefaultPlayerState& P) { P.m_Health -= 0.2f; });
    Hear();
    // Health and oxygen rise within one update. Oxygen rising alone, from 5 to 20, counted as a
    // pickup above.
    OnHost(
        [](UWorld&, ADefaultPlayerState& P)
        {
            P.m_Health = 100.f;
            P.m_Oxygen = 100.f;
        });
    Hear();
    EXPECT_EQ(Mixer.GetVoiceCount(), 0);

    OnHost([](UWorld&, ADefaultPlayerState& P) { P.m_IsOutOfBound = true; });
    Hear();
    // A second look while still outside must not start a second alarm.
    Hear();
    EXPECT_TRUE(Mixer.IsLooping(ESoundCue::OutOfBoundsAlarm));
    EXPECT_EQ(Mixer.CountVoices(ESoundCue::OutOfBoundsAlarm), 1);
    OnHost([](UWorld&, ADefaultPlayerState& P) { P.m_IsOutOfBound = false; });
    Hear();
    EXPECT_FALSE(Mixer.IsLooping(ESoundCue::OutOfBoundsAlarm));

    // Leaving the match stops the alarm.
    OnHost([](UWorld&, ADefaultPlayerState& P) { P.m_IsOutOfBound = true; });
    Hear();
    // A null world stands for having no match; the loop must end although the player's flag is
    // still set.
    Sounds.Update(nullptr);
    EXPECT_FALSE(Mixer.IsLooping(ESoundCue::OutOfBoundsAlarm));
}
} // namespace
