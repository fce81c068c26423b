// Which announced match a join without an address takes.

#include "Game/Lan/LanServerChoice.h"

#include <gtest/gtest.h>

TEST(LanServerChoice, TheNamedMatchOrTheFirst)
{
    const auto Entry = [](const char* Name, const char* Address)
    { return Server_Info{Name, Address, 0, 1, 16, 3.f}; };
    const TArray<Server_Info> Sorted = {Entry("alpha", "10.0.0.3"), Entry("Beta", "10.0.0.1"),
                                        Entry("beta", "10.0.0.2")};
    struct FCase
    {
        const char* Name;
        const char* Expected; // the address chosen; null when none
    };
    // An empty name takes the first entry, but a name that matches none takes nothing. "alph" is
    // only a prefix of "alpha", so it must not match.
    for (const FCase& Case : {FCase{"", "10.0.0.3"}, FCase{"beta", "10.0.0.2"}, FCase{"Beta", "10.0.0.1"},
                              FCase{"gamma", nullptr}, FCase{"alph", nullptr}})
    {
        SCOPED_TRACE(Case.Name);
        const std::optional<Server_Info> Chosen = ChooseServer(Sorted, Case.Name);
        ASSERT_EQ(Chosen.has_value(), Case.Expected != nullptr);
        if (Chosen)
        {
            EXPECT_EQ(Chosen->Address, Case.Expected);
        }
    }
    // With no first entry to fall back on, even the empty name gives no value.
    EXPECT_FALSE(ChooseServer({}, "").has_value());
}
