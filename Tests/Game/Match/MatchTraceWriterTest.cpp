/*
 * Pins down the exact text of the match trace. One test converts single script values to JSON, the
 * other sends a line of each kind through a writer into a string stream and compares the whole
 * output. The comparison is on text, not parsed JSON, so key order, number format and line ends
 * count as well.
 */
#include "Game/Match/MatchTraceWriter.h"

#include "World/Actor.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
std::string Dump(const FScriptValue& Value)
{
    return FMatchTraceWriter::ValueToJson(Value).dump();
}
} // namespace

TEST(MatchTraceWriter, ValuesAsTheTraceShowsThem)
{
    FString Unpaired;
    // Half of a surrogate pair on its own, which has no valid UTF-8 form.
    Unpaired += static_cast<TCHAR>(0xD800);
    // The float 0.1f must appear as 0.1, not with the extra digits it gains when widened to
    // double. JSON has no infinity, so that becomes 0.0, and a null object becomes null.
    const struct
    {
        FScriptValue Value;
        std::string Expected;
    } Cases[] = {
        {true, "true"},
        {int32(-7), "-7"},
        {0.1f, "0.1"},
        {1e30f, "1e+30"},
        {std::numeric_limits<float>::infinity(), "0.0"},
        {FString("Bravo \"B\"\n"), R"("Bravo \"B\"\n")"},
        {FName("PS_01"), R"("PS_01")"},
        {FVector(1.5f, -2.f, 0.25f), "[1.5,-2.0,0.25]"},
        {FRotator(10.f, 20.f, 30.f), "[10.0,20.0,30.0]"},
        {static_cast<const UObject*>(nullptr), "null"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Dump(Case.Value), Case.Expected) << Case.Value.ToString().ToUtf8();
    }
    // Text that is no valid UTF-8 once converted is written with a replacement, not refused.
    std::ostringstream Out;
    FMatchTraceWriter Writer(Out);
    // The JSON library's dump throws on invalid UTF-8 by default, so reaching the line count shows
    // that the text was replaced.
    Writer.WriteCall("event", {"host", 1, 0.5}, "AThing", std::nullopt, FName("E"),
                     {{FName("Text"), Unpaired}});
    EXPECT_EQ(Writer.GetLinesWritten(), 1);
}

TEST(MatchTraceWriter, WritesOneObjectPerLineFieldForField)
{
    std::ostringstream Out;
    FMatchTraceWriter Writer(Out);
    UObject Ship;
    // An object argument is written as its name, so the name set here comes back as Ship_0.
    Ship.SetFName(FName("Ship_0"));
    Writer.WriteCall("event", {"client2", 42, 1.25}, "KAZ_Player_Controller_C", 3, FName("EventKillMessage"),
                     {{FName("PlayerKillerId"), int32(2)},
                      {FName("PlayerKillerName"), FString("Bravo")},
                      {FName("isSuicide"), false},
                      {FName("Target"), &Ship}});
    // No player and no arguments are written as null and {}; the keys stay in the line.
    Writer.WriteCall("rpc", {"host", 43, 1.5}, "ADeathMatch_GameState", std::nullopt,
                     FName("RPC_KillMessage"), {});
    Writer.WriteMatchState({"client1", 60, 1.0}, "InProgress");
    // Only the text, seconds and colour reach the trace; the key of -1 does not.
    Writer.WriteDebug({"host", 7, 0.125}, FDebugLine{-1, 20.f, EDebugColor::Cyan, "Hello", 0, 0.0});
    Writer.WriteSpawn({"host", 61, 1.0}, "KAZ_Original_Controller_C", 1, "PS_01");
    // The summary belongs to no machine and carries the frame count last.
    Writer.WriteSummary({{1, "Alpha", 3, 1, 30.f, false}, {4, "Kilo", 0, 0, 0.f, true}}, 9000);

    const std::string Expected =
        R"({"kind":"event","machine":"client2","frame":42,"time":1.25,"class":"KAZ_Player_Controller_C","player":3,)"
        R"("name":"EventKillMessage","args":{"PlayerKillerId":2,"PlayerKillerName":"Bravo","isSuicide":false,)"
        R"("Target":"Ship_0"}})"
        "\n"
        R"({"kind":"rpc","machine":"host","frame":43,"time":1.5,"class":"ADeathMatch_GameState","player":null,)"
        R"("name":"RPC_KillMessage","args":{}})"
        "\n"
        R"({"kind":"match_state","machine":"client1","frame":60,"time":1.0,"state":"InProgress"})"
        "\n"
        R"({"kind":"debug","machine":"host","frame":7,"time":0.125,"text":"Hello","seconds":20.0,"color":"cyan"})"
        "\n"
        R"({"kind":"spawn","machine":"host","frame":61,"time":1.0,"class":"KAZ_Original_Controller_C","player":1,)"
        R"("start":"PS_01"})"
        "\n"
        R"({"kind":"summary","players":[{"PlayerId":1,"PlayerName":"Alpha","m_Kill":3,"m_Death":1,"Score":30.0,)"
        R"("m_IsSpectate":false},{"PlayerId":4,"PlayerName":"Kilo","m_Kill":0,"m_Death":0,"Score":0.0,)"
        R"("m_IsSpectate":true}],"frames":9000})"
        "\n";
    EXPECT_EQ(Out.str(), Expected);
    // One line for each of the six Write calls.
    EXPECT_EQ(Writer.GetLinesWritten(), 6);
}
