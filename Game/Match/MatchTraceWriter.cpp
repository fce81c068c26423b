/*
 * Turns match events into compact JSON lines and sends them to a stream or keeps them in memory.
 * Each stamped line starts in Begin(), gets its own fields in a fixed order and leaves through
 * WriteLine(), which picks the destination. A writer without a stream gathers text until
 * AppendHeld() on another writer takes it over. The ordered JSON type keeps fields in the order
 * they were added, which the byte-for-byte repeatability of the trace depends on.
 */
#include "Game/Match/MatchTraceWriter.h"

#include "Game/Match/JsonNumbers.h"
#include "Object/Object.h"

#include <cctype>

namespace
{
using FJson = nlohmann::ordered_json;

FJson Triple(float A, float B, float C)
{
    return FJson::array({MatchJson::FloatNumber(A), MatchJson::FloatNumber(B), MatchJson::FloatNumber(C)});
}

// An absent id becomes null, so the field is there on every line that has a player; id 0 is still
// written as 0.
FJson Player(std::optional<int32> PlayerId)
{
    return PlayerId ? FJson(*PlayerId) : FJson(nullptr);
}

std::string LowerColorName(EDebugColor Color)
{
    std::string Name = GetDebugColorName(Color);
    for (char& Letter : Name)
    {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the step through unsigned char.
        Letter = static_cast<char>(std::tolower(static_cast<unsigned char>(Letter)));
    }
    return Name;
}
} // namespace

FJson FMatchTraceWriter::ValueToJson(const FScriptValue& Value)
{
    // One overload per type a script value can hold; std::visit picks the one that matches the
    // stored type, so a new type in the storage needs its overload here.
    struct FToJson
    {
        FJson operator()(bool Item) const { return Item; }
        FJson operator()(int32 Item) const { return Item; }
        FJson operator()(float Item) const { return MatchJson::FloatNumber(Item); }
        FJson operator()(const FString& Item) const { return Item.ToUtf8(); }
        FJson operator()(const FName& Item) const { return Item.ToString().ToUtf8(); }
        FJson operator()(const FVector& Item) const { return Triple(Item.X, Item.Y, Item.Z); }
        FJson operator()(const FRotator& Item) const { return Triple(Item.Pitch, Item.Yaw, Item.Roll); }
        FJson operator()(const FTransform& Item) const
        {
            const FQuat& Rotation = Item.Rotation;
            // A braced list of pairs that each start with a string becomes a JSON object, whereas
            // the quaternion needs an explicit array call to be a plain list of X, Y, Z, W.
            return {{"rotation",
                     FJson::array({MatchJson::FloatNumber(Rotation.X), MatchJson::FloatNumber(Rotation.Y),
                                   MatchJson::FloatNumber(Rotation.Z), MatchJson::FloatNumber(Rotation.W)})},
                    {"translation", Triple(Item.Translation.X, Item.Translation.Y, Item.Translation.Z)},
                    {"scale", Triple(Item.Scale3D.X, Item.Scale3D.Y, Item.Scale3D.Z)}};
        }
        FJson operator()(const TWeakObjectPtr<UObject>& Item) const
        {
            // The weak pointer is tested before it is followed, so an object that is already gone
            // gives null.
            return Item.IsValid() ? FJson(Item->GetName().ToUtf8()) : FJson(nullptr);
        }
    };
    return std::visit(FToJson{}, Value.GetStorage());
}

FJson FMatchTraceWriter::ArgsToJson(const FScriptArgs& Args)
{
    // Starting from an explicit object makes an empty argument list come out as {} and not as
    // null.
    FJson Object = FJson::object();
    for (const FScriptArg& Arg : Args)
    {
        // If two arguments share a name, the later value replaces the earlier one and keeps its
        // place.
        Object[Arg.Name.ToString().ToUtf8()] = ValueToJson(Arg.Value);
    }
    return Object;
}

FJson FMatchTraceWriter::Begin(const char* Kind, const FTraceStamp& Stamp) const
{
    return {{"kind", Kind},
            {"machine", Stamp.Machine.ToUtf8()},
            {"frame", Stamp.Frame},
            {"time", MatchJson::DoubleNumber(Stamp.Time)}};
}

void FMatchTraceWriter::WriteLine(const FJson& Line)
{
    // Text that is not valid UTF-8 is written with replacement characters rather than refused.
    const std::string Text = Line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (Out)
    {
        *Out << Text << '\n';
    }
    else
    {
        Held += Text;
        // The newline is held with the text, so AppendHeld() can pass the whole block on without
        // taking it apart. Line breaks inside strings are escaped by dump(), so one object stays
        // one line.
        Held += '\n';
        ++HeldLines;
    }
    // Held lines count as written too, whether or not they ever reach a stream.
    ++LinesWritten;
}

// Moves whole lines in one block, keeping their order. If this writer has written 10 lines and
// From holds 3, this one ends at 13 and From holds none, though From's own LinesWritten stays as
// it was. Without a stream here, the lines are held again for the next writer.
void FMatchTraceWriter::AppendHeld(FMatchTraceWriter& From)
{
    if (From.HeldLines == 0)
    {
        return;
    }
    if (Out)
    {
        Out->write(From.Held.data(), static_cast<std::streamsize>(From.Held.size()));
    }
    else
    {
        Held += From.Held;
        HeldLines += From.HeldLines;
    }
    LinesWritten += From.HeldLines;
    From.Held.clear();
    From.HeldLines = 0;
}

void FMatchTraceWriter::WriteCall(const char* Kind, const FTraceStamp& Stamp, const FString& ClassName,
                                  std::optional<int32> PlayerId, const FName& Name, const FScriptArgs& Args)
{
    FJson Line = Begin(Kind, Stamp);
    Line["class"] = ClassName.ToUtf8();
    Line["player"] = Player(PlayerId);
    Line["name"] = Name.ToString().ToUtf8();
    Line["args"] = ArgsToJson(Args);
    WriteLine(Line);
}

void FMatchTraceWriter::WriteMatchState(const FTraceStamp& Stamp, const char* State)
{
    FJson Line = Begin("match_state", Stamp);
    Line["state"] = State;
    WriteLine(Line);
}

void FMatchTraceWriter::WriteDebug(const FTraceStamp& Stamp, const FDebugLine& DebugLine)
{
    FJson Line = Begin("debug", Stamp);
    Line["text"] = DebugLine.Text.ToUtf8();
    Line["seconds"] = MatchJson::FloatNumber(DebugLine.Seconds);
    Line["color"] = LowerColorName(DebugLine.Color);
    WriteLine(Line);
}

void FMatchTraceWriter::WriteSpawn(const FTraceStamp& Stamp, const FString& ClassName,
                                   std::optional<int32> PlayerId, const FString& StartTag)
{
    FJson Line = Begin("spawn", Stamp);
    Line["class"] = ClassName.ToUtf8();
    Line["player"] = Player(PlayerId);
    Line["start"] = StartTag.ToUtf8();
    WriteLine(Line);
}

void FMatchTraceWriter::WriteSummary(const TArray<FScoreboardEntry>& Players, int64 Frames)
{
    FJson List = FJson::array();
    for (const FScoreboardEntry& Entry : Players)
    {
        List.push_back({{"PlayerId", Entry.PlayerId},
                        {"PlayerName", Entry.PlayerName.ToUtf8()},
                        {"m_Kill", Entry.Kills},
                        {"m_Death", Entry.Deaths},
                        {"Score", MatchJson::FloatNumber(Entry.Score)},
                        {"m_IsSpectate", Entry.bSpectator}});
    }
    // The summary belongs to no single machine or moment, so it skips Begin() and carries no
    // stamp. Players appear in the order the caller gave.
    WriteLine({{"kind", "summary"}, {"players", List}, {"frames", Frames}});
}
