#pragma once
// FMatchTraceWriter: the match trace, JSON Lines, one object per line, written in the order it is
// handed things. Every field comes from the simulation (machine names, frame numbers, world times,
// class and player ids), never from the wall clock or an address, so the same seed writes the same
// bytes. Lines:
//   {"kind":"event","machine":M,"frame":F,"time":T,"class":C,"player":P,"name":N,"args":{...}}
//   {"kind":"rpc", ... the same fields}
//   {"kind":"match_state","machine":M,"frame":F,"time":T,"state":S}
//   {"kind":"debug","machine":M,"frame":F,"time":T,"text":X,"seconds":S,"color":"red"|"blue"|"cyan"}
//   {"kind":"spawn","machine":"host","frame":F,"time":T,"class":C,"player":P,"start":TAG}
//   {"kind":"summary","players":[{"PlayerId","PlayerName","m_Kill","m_Death","Score","m_IsSpectate"}],
//    "frames":F}
// P is a player id or null. Arguments keep their declared names and order; vectors and rotators are
// arrays of three numbers, object references their object's name (null when empty).
//
// A writer made without a stream holds its lines until another writer takes them (AppendHeld): machines
// stepped side by side each write their own lines, which are then put out in a fixed machine order.

#include "Core/DebugMessage.h"
#include "Game/Match/Scoreboard.h"
#include "Object/ScriptArgs.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>

struct FTraceStamp
{
    FString Machine;
    int64 Frame = 0;
    double Time = 0.0;
};

class FMatchTraceWriter
{
public:
    explicit FMatchTraceWriter(std::ostream& InOut) : Out(&InOut) {}
    // Holds its lines for AppendHeld.
    FMatchTraceWriter() = default;

    void WriteCall(const char* Kind, const FTraceStamp& Stamp, const FString& ClassName,
                   std::optional<int32> PlayerId, const FName& Name, const FScriptArgs& Args);
    void WriteMatchState(const FTraceStamp& Stamp, const char* State);
    void WriteDebug(const FTraceStamp& Stamp, const FDebugLine& Line);
    void WriteSpawn(const FTraceStamp& Stamp, const FString& ClassName, std::optional<int32> PlayerId,
                    const FString& StartTag);
    void WriteSummary(const TArray<FScoreboardEntry>& Players, int64 Frames);

    // Writes the lines that From holds, as if they had been written here, and empties From.
    void AppendHeld(FMatchTraceWriter& From);

    void Flush()
    {
        if (Out)
        {
            Out->flush();
        }
    }
    int64 GetLinesWritten() const { return LinesWritten; }

    static nlohmann::ordered_json ArgsToJson(const FScriptArgs& Args);
    static nlohmann::ordered_json ValueToJson(const FScriptValue& Value);

private:
    nlohmann::ordered_json Begin(const char* Kind, const FTraceStamp& Stamp) const;
    void WriteLine(const nlohmann::ordered_json& Line);

    std::ostream* Out = nullptr;
    // Without a stream: the lines written since they were last taken, and how many.
    std::string Held;
    int64 HeldLines = 0;
    int64 LinesWritten = 0;
};
