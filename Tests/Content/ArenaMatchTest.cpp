// A shortened bot match on the arena: the host and two clients play with latency on, a third client
// watches as a spectator. The match is the expensive part, so one test plays it once and checks each side
// of it in turn. KAZ_SEED replays another seed.

#include "ArenaMatch.h"

#include "GameModes/DefaultPlayerState.h"

#include "Content/Asteroids/Asteroid.h"

#include "Framework/GameState.h"
#include "World/ActorIterator.h"
#include "World/SphereComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A seed whose two minutes show every kind of death; the suite prints the seed it used.
constexpr uint32 DefaultSeed = 3;

TArray<const ADefaultPlayerState*> Players(const FGameInstance& Machine)
{
    TArray<const ADefaultPlayerState*> Found;
    // The game state is used unchecked, so the machine must already have one.
    for (APlayerState* Player : Machine.GetGameState()->PlayerArray)
    {
        if (const ADefaultPlayerState* Typed = Cast<ADefaultPlayerState>(Player))
        {
            Found.Add(Typed);
        }
    }
    return Found;
}

void ExpectEveryKindOfDeath(const FArenaMatch* Match)
{
    const std::map<EDeathKind, int32> Counts = Match->CountDeathsByKind();
    for (EDeathKind Kind : {EDeathKind::Laser, EDeathKind::Plasma, EDeathKind::Gatling, EDeathKind::Tesla,
                            EDeathKind::OutOfBounds, EDeathKind::Suffocation})
    {
        // A missing key means no such death. The seed in the message lets the same match be
        // replayed through KAZ_SEED.
        EXPECT_TRUE(Counts.contains(Kind))
            << "no death by " << GetDeathKindName(Kind) << "; seed " << Match->Fixture.GetSeed();
    }
}

void ExpectScoreboardAgreesWithTheKillFeedOnEveryMachine(const FArenaMatch* Match)
{
    const TArray<const ADefaultPlayerState*> HostPlayers = Players(Match->Fixture.Host());
    // The host's own player and three clients; the spectator has a player state too.
    EXPECT_EQ(HostPlayers.Num(), 4);
    for (const ADefaultPlayerState* Player : HostPlayers)
    {
        int32 Kills = 0;
        int32 Deaths = 0;
        for (const FArenaDeath& Death : Match->Deaths())
        {
            // The comparisons add 0 or 1. A suicide adds to the victim's deaths but to nobody's
            // kills.
            Kills += !Death.bSuicide && Death.KillerId == Player->PlayerId;
            Deaths += Death.VictimId == Player->PlayerId;
            // A suicide is announced with killer -1, and any other death must name a killer.
            EXPECT_EQ(Death.bSuicide, Death.KillerId == -1);
        }
        EXPECT_EQ(Player->m_Kill, Kills) << Player->PlayerName.ToUtf8();
        EXPECT_EQ(Player->m_Death, Deaths) << Player->PlayerName.ToUtf8();
        // Ten points a kill and nothing taken off for dying: 3 kills and 5 deaths make 30.
        EXPECT_EQ(Player->Score, 10.f * Kills) << Player->PlayerName.ToUtf8();
        for (const FGameInstance* Client : Match->Machines())
        {
            for (const ADefaultPlayerState* Replica : Players(*Client))
            {
                // Each machine has its own player state objects, so they are matched by id rather
                // than by pointer or position.
                if (Replica->PlayerId == Player->PlayerId)
                {
                    EXPECT_EQ(Replica->m_Kill, Player->m_Kill);
                    EXPECT_EQ(Replica->m_Death, Player->m_Death);
                    EXPECT_EQ(Replica->Score, Player->Score);
                }
            }
        }
    }
}

void ExpectSpectatorsNeverDieNorScoreNorMove(const FArenaMatch* Match)
{
    int32 Spectators = 0;
    for (const ADefaultPlayerState* Player : Players(Match->Fixture.Host()))
    {
        if (!Player->m_IsSpectate)
        {
            continue;
        }
        ++Spectators;
        EXPECT_EQ(Player->m_Kill, 0);
        EXPECT_EQ(Player->m_Death, 0);
        EXPECT_EQ(Player->Score, 0.f);
        for (const FArenaDeath& Death : Match->Deaths())
        {
            EXPECT_NE(Death.KillerId, Player->PlayerId);
            EXPECT_NE(Death.VictimId, Player->PlayerId);
        }
    }
    // Without this count the loop above would pass even if nobody had joined as a spectator.
    EXPECT_EQ(Spectators, 1);
    // Exact equality works because the tracked minimum begins at 100 and can only go down.
    EXPECT_EQ(Match->GetLowestSpectatorHealth(), 100.f);
    EXPECT_LT(Match->GetFarthestSpectatorMove(), 1.f);
}

void ExpectPodsOfEveryKindEmptyAndRefill(const FArenaMatch* Match)
{
    std::set<int32> Refilled;
    for (const FPodHistory& Pod : Match->Pods())
    {
        // The same pod must do both. A pod that began empty can show a refill without an emptying,
        // and two pods of one type, one only emptied and one only refilled, do not count together.
        if (Pod.Emptied > 0 && Pod.Refilled > 0)
        {
            Refilled.insert(Pod.Type);
        }
    }
    // Comparing whole sets fails on a missing type and also on one outside 0 to 4.
    EXPECT_EQ(Refilled, (std::set<int32>{0, 1, 2, 3, 4}));
}

void ExpectShotsOfEveryWeaponHitAndDieUnderTheirIdsOnEveryMachine(const FArenaMatch* Match)
{
    const FRelayedShots& HostShots = Match->Shots(0);
    for (int32 Type = 0; Type < 4; ++Type)
    {
        // A shot of this weapon that hit something: spawned, struck and ended under its id everywhere.
        bool bFound = false;
        for (const auto& [Id, SpawnedType] : HostShots.SpawnedTypes)
        {
            // The host's record picks the candidates. Shots that hit nothing are passed over,
            // since they have no impact to look for on the other machines.
            if (SpawnedType != Type || !HostShots.Impacts.contains(Id))
            {
                continue;
            }
            bool bEverywhere = true;
            // Starts at the host, so the shot must have been destroyed there as well; one still in
            // flight when the match ends does not qualify.
            for (int32 Machine = 0; Machine < Match->Machines().Num(); ++Machine)
            {
                const FRelayedShots& Shots = Match->Shots(Machine);
                const auto Spawned = Shots.SpawnedTypes.find(Id);
                // The end check comes before the iterator is read, so an id this machine never
                // spawned gives false.
                bEverywhere = bEverywhere && Spawned != Shots.SpawnedTypes.end() && Spawned->second == Type &&
                              Shots.Impacts.contains(Id) && Shots.Destroyed.contains(Id);
            }
            // One complete shot per weapon is enough, so other shots of that weapon may still be
            // in flight.
            bFound = bFound || bEverywhere;
        }
        EXPECT_TRUE(bFound) << "weapon " << Type;
    }
    for (int32 Machine = 0; Machine < Match->Machines().Num(); ++Machine)
    {
        const FRelayedShots& Shots = Match->Shots(Machine);
        // Every machine ends the shots the server ends, each with its death callback; only the few still
        // in flight at the end are left.
        EXPECT_EQ(Shots.Destroyed, HostShots.Destroyed) << "machine " << Machine;
        // Destroyed holds each id once while the callbacks are counted one by one, so a second
        // callback for the same shot breaks the equality.
        EXPECT_EQ(Shots.DeathCallbacks, static_cast<int32>(Shots.Destroyed.size())) << "machine " << Machine;
        // The subtraction is unsigned: more destroyed ids than spawned ones would wrap to a huge
        // number and fail the limit too.
        EXPECT_LE(Shots.SpawnedTypes.size() - Shots.Destroyed.size(), 40u) << "machine " << Machine;
    }
}
// The belt is made on the host alone; every client holds exactly the host's rocks, each as a proxy with
// the host's size and body.
void ExpectEveryAsteroidIsTheHostsOnEveryMachine(const FArenaMatch* Match)
{
    // Keyed by actor name, so two machines compare equal whatever order they list their rocks in.
    const auto Sizes = [](const FGameInstance& Machine, int32& OutCount, int32& OutAuthority)
    {
        std::map<FString, std::pair<FVector, float>> Found;
        OutCount = 0;
        OutAuthority = 0;
        for (TActorIterator<AAsteroid> It(Machine.GetWorld()); It; ++It)
        {
            Found[It->GetName()] = {It->GetActorScale3D(), It->Sphere->GetScaledSphereRadius()};
            // Counted apart from the map, where two rocks of the same name would collapse into one
            // entry.
            ++OutCount;
            OutAuthority += It->Role == ROLE_Authority;
        }
        return Found;
    };
    int32 HostCount = 0;
    int32 HostAuthority = 0;
    const auto HostSizes = Sizes(Match->Fixture.Host(), HostCount, HostAuthority);
    // An assertion, because with an empty belt the comparisons below would prove nothing. It
    // leaves only this function; the test goes on.
    ASSERT_GT(HostCount, 500);
    EXPECT_EQ(HostAuthority, HostCount);
    // At least one rock must differ from unit scale, otherwise clients that ignored the host's
    // sizes could still match.
    EXPECT_TRUE(std::any_of(HostSizes.begin(), HostSizes.end(),
                            [](const auto& Entry) { return Entry.second.first != FVector::OneVector; }));
    for (int32 Machine = 1; Machine < Match->Machines().Num(); ++Machine)
    {
        int32 Count = 0;
        int32 Authority = 0;
        // Scale and radius are compared exactly, without tolerance, so a client must hold the very
        // same float values as the host.
        EXPECT_EQ(Sizes(*Match->Machines()[Machine], Count, Authority), HostSizes) << "machine " << Machine;
        EXPECT_EQ(Count, HostCount) << "machine " << Machine;
        EXPECT_EQ(Authority, 0) << "machine " << Machine;
    }
}
} // namespace

TEST(ArenaMatch, ShortMatchPlaysEveryKindOfDeathAndKeepsEveryMachineInStep)
{
    FNetConditions Conditions;
    Conditions.LatencySeconds = 0.03;
    Conditions.JitterSeconds = 0.005;
    FArenaMatch Match(FMatchFixture::SeedFromEnvironment(DefaultSeed), "?Vavad_Game_Time=2", 3, 1,
                      Conditions);
    SCOPED_TRACE(::testing::Message() << "seed " << Match.Fixture.GetSeed());
    ASSERT_TRUE(Match.RunUntilMatchEnds(200.0));
    {
        SCOPED_TRACE("kinds of death");
        ExpectEveryKindOfDeath(&Match);
    }
    {
        SCOPED_TRACE("scoreboard");
        ExpectScoreboardAgreesWithTheKillFeedOnEveryMachine(&Match);
    }
    {
        SCOPED_TRACE("spectators");
        ExpectSpectatorsNeverDieNorScoreNorMove(&Match);
    }
    {
        SCOPED_TRACE("pods");
        ExpectPodsOfEveryKindEmptyAndRefill(&Match);
    }
    {
        SCOPED_TRACE("shots");
        ExpectShotsOfEveryWeaponHitAndDieUnderTheirIdsOnEveryMachine(&Match);
    }
    {
        SCOPED_TRACE("asteroids");
        ExpectEveryAsteroidIsTheHostsOnEveryMachine(&Match);
    }
    {
        // The pods fill on the host alone: a client holds the host's collectibles, a frame or two late.
        SCOPED_TRACE("collectibles");
        EXPECT_EQ(Match.GetMostOwnCollectiblesOnAClient(), 0);
        EXPECT_LT(Match.GetLongestCollectibleMismatchFrames(), 30);
    }
}
