#include "Settings/Hyperlink.h"

#include "Core/MachineContext.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// How long a started opener may take to show up; the tests poll, they do not wait this long.
constexpr auto Deadline = 10s;

template <typename Predicate> bool PollUntil(Predicate Condition)
{
    const auto GiveUp = std::chrono::steady_clock::now() + Deadline;
    while (!Condition())
    {
        if (std::chrono::steady_clock::now() > GiveUp)
        {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Processes whose parent is this one, in any state (a zombie counts).
int32 CountChildren()
{
    int32 Children = 0;
    const std::string Self = std::to_string(getpid());
    for (const auto& Entry : std::filesystem::directory_iterator("/proc"))
    {
        std::ifstream Stat(Entry.path() / "stat");
        std::string Line;
        if (!std::getline(Stat, Line))
        {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold spaces, so read after its last ')'.
        std::istringstream Fields(Line.substr(Line.rfind(')') + 1));
        std::string State;
        std::string Parent;
        Fields >> State >> Parent;
        Children += Parent == Self ? 1 : 0;
    }
    return Children;
}

// A stand-in for the desktop opener that records its arguments: the count on the first line, then each
// argument followed by a NUL byte. It waits for a "release" file first when asked to.
class HyperlinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteStandIn(false);
        UHyperlink::SetOpenerProgram(Folder.File("opener"));
    }

    void WriteStandIn(bool bWaitForRelease)
    {
        std::ofstream Script(Folder.File("opener"));
        Script << "#!/bin/sh\n";
        if (bWaitForRelease)
        {
            Script << "while [ ! -e '" << Folder.File("release") << "' ]; do sleep 0.01; done\n";
        }
        Script << "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > '"
               << Folder.File("argv.part") << "' && mv '" << Folder.File("argv.part") << "' '"
               << Folder.File("argv") << "'\n";
        Script.close();
        std::filesystem::permissions(Folder.File("opener"), std::filesystem::perms::owner_all);
    }

    // The arguments the stand-in received, once it has written them.
    std::optional<std::vector<std::string>> ReceivedArguments() const
    {
        if (!PollUntil([this] { return std::filesystem::exists(Folder.File("argv")); }))
        {
            return std::nullopt;
        }
        std::ifstream File(Folder.File("argv"), std::ios::binary);
        std::string Count;
        std::getline(File, Count);
        std::vector<std::string> Arguments;
        std::string Argument;
        while (std::getline(File, Argument, '\0'))
        {
            Arguments.push_back(Argument);
        }
        EXPECT_EQ(std::to_string(Arguments.size()), Count);
        std::filesystem::remove(Folder.File("argv"));
        return Arguments;
    }

    FTemporaryDirectory Folder;
    FMachineContext Machine;
    FMachineScope Scope{Machine};
};
} // namespace

TEST_F(HyperlinkTest, LinkReachesTheOpenerAsOneUnchangedArgument)
{
    const std::string Marker = Folder.File("shell-ran");
    struct FCase
    {
        FString Link;
        std::string Expected;
    };
    const FCase Cases[] = {
        {"https://example.com/page?a=1&b=2", "https://example.com/page?a=1&b=2"},
        {"https://example.com/a page with spaces", "https://example.com/a page with spaces"},
        {"it's \"quoted\" `and` \\escaped", "it's \"quoted\" `and` \\escaped"},
        {FString("x; touch ") + FString(Marker) + " | cat", "x; touch " + Marker + " | cat"},
        {FString("$(touch ") + FString(Marker) + ")", "$(touch " + Marker + ")"},
        {"-h", "-h"},
        {"--version", "--version"},
        {"line\nbreak\ttab", "line\nbreak\ttab"},
        {"", ""},
        {FString(u"https://example.com/caf\u00E9"), "https://example.com/caf\xC3\xA9"},
        {FString::FromUnits(u"https://a\0b", 11), "https://a"}, // the conversion stops at U+0000
    };
    for (const FCase& Case : Cases)
    {
        UHyperlink::OpenLink(Case.Link);
        const auto Arguments = ReceivedArguments();
        ASSERT_TRUE(Arguments.has_value()) << "the opener never ran for " << Case.Expected;
        EXPECT_EQ(*Arguments, std::vector<std::string>{Case.Expected});
    }
    EXPECT_FALSE(std::filesystem::exists(Marker)) << "a shell interpreted the link";
    // Every opener has been collected: none is left behind as a zombie.
    EXPECT_TRUE(PollUntil([] { return CountChildren() == 0; }));
}

TEST_F(HyperlinkTest, ReturnsWhileTheOpenerStillRuns)
{
    WriteStandIn(true);
    UHyperlink::OpenLink("https://example.com");
    // OpenLink returned although the opener waits for us: the game thread does not wait for it.
    EXPECT_FALSE(std::filesystem::exists(Folder.File("argv")));
    EXPECT_EQ(CountChildren(), 1);
    std::ofstream(Folder.File("release")).close();
    const auto Arguments = ReceivedArguments();
    ASSERT_TRUE(Arguments.has_value());
    EXPECT_EQ(*Arguments, std::vector<std::string>{"https://example.com"});
    EXPECT_TRUE(PollUntil([] { return CountChildren() == 0; }));
}

TEST_F(HyperlinkTest, MissingOpenerIsIgnored)
{
    EXPECT_EQ(UHyperlink::GetOpenerProgram(), Folder.File("opener"));
    UHyperlink::SetOpenerProgram(Folder.File("no-such-opener"));
    UHyperlink::OpenLink("https://example.com");
    UHyperlink::SetOpenerProgram("kaz-no-such-opener-in-path");
    UHyperlink::OpenLink("https://example.com");
    EXPECT_TRUE(PollUntil([] { return CountChildren() == 0; }));
}

TEST(HyperlinkDefaultTest, OpenerIsTheDesktopOpenerUnlessChanged)
{
    FMachineContext Machine;
    FMachineScope Scope(Machine);
    EXPECT_EQ(UHyperlink::GetOpenerProgram(), "xdg-open");
}
