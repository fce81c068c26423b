// The names players get: two players never share one, and each keeps its own from match to match (a
// restart logs every player in again, with a new PlayerId, in whatever order they come back).

#include "DeathMatchTestMap.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct FNameCase
{
    const char* Options;
    // The name given; "Player" stands for the default name of the player's first login.
    const char* Given;
};

FString NameOf(FDeathMatchMatch& Match, FGameInstance& Machine)
{
    const ADefaultPlayerState* State = Match.PlayerState(Machine, Match.PlayerIdOf(Machine));
    return State ? State->PlayerName : FString("(none)");
}
} // namespace

TEST(PlayerNames, CollidingNamesAreMadeDistinctAndEveryNameStaysThroughARestart)
{
    // Players join one after the other, so the later of two asking for a name is known.
    const FNameCase Cases[] = {
        {"?Vavad_Name=Bob", "Bob"},
        {"?Vavad_Name=Bob", "Bob (2)"},
        {"", "Player"},
        {"?Vavad_Name=Host", "Host (2)"},
        {"?Vavad_Name=Bob (2)", "Bob (2) (2)"},
        {"?Vavad_Name=Bob", "Bob (3)"},
        {"", "Player"},
    };
    FDeathMatchMatch Match("?Vavad_Name=Host", {});
    FMatchFixture& Fixture = Match.Fixture();
    std::map<int32, FString> Before;
    for (const FNameCase& Case : Cases)
    {
        FGameInstance& Machine = Fixture.AddClient(Case.Options);
        ASSERT_TRUE(Fixture.StepUntilJoined()) << Case.Options;
        const int32 Index = Fixture.NumClients() - 1;
        const FString Name = NameOf(Match, Machine);
        const FString Expected = std::string(Case.Given) == "Player"
                                     ? FString::Printf("Player%i", Match.PlayerIdOf(Machine))
                                     : FString(Case.Given);
        EXPECT_EQ(Name, Expected) << Case.Options;
        Before[Index] = Name;
    }
    EXPECT_EQ(NameOf(Match, Match.Host()), FString("Host"));

    Match.StartMatch();
    EXPECT_TRUE(Match.Host().Exec("FinishMatch"));
    Fixture.RunForSeconds(11.0);
    ASSERT_TRUE(Fixture.StepUntilJoined());
    Fixture.StepFrames(60);
    EXPECT_EQ(NameOf(Match, Match.Host()), FString("Host"));
    for (const auto& [Index, Name] : Before)
    {
        FGameInstance& Machine = Fixture.Client(Index);
        ASSERT_EQ(Machine.GetTravelCount(), 1);
        EXPECT_EQ(NameOf(Match, Machine), Name) << "client " << Index;
        // Every machine knows the player by the same name.
        for (FGameInstance* Other : Match.Machines())
        {
            const ADefaultPlayerState* Seen = Match.PlayerState(*Other, Match.PlayerIdOf(Machine));
            ASSERT_NE(Seen, nullptr);
            EXPECT_EQ(Seen->PlayerName, Name);
        }
    }
}
