// Writing and reading back a typical replicated record: a player's state as it crosses the network, with
// its name, ids, scores, health and oxygen, flags, ship position and bounds, and references to its pawn
// and controller. Bytes per second count the record's encoded size.

#include "Net/NetReader.h"
#include "Net/NetWriter.h"

#include <benchmark/benchmark.h>

namespace
{
// A sample record with fixed values that is written and read field by field. Changing a default or
// adding a field can change the encoded size, so figures taken before and after such a change no
// longer compare.
struct FPlayerRecord
{
    FString PlayerName = "Vavad-Pilot";
    int32 PlayerId = 257;
    float Score = 12.f;
    float Health = 87.5f;
    float Oxygen = 64.25f;
    float Shield = 10.f;
    float Dodge = 0.3f;
    int32 Kills = 12;
    int32 Deaths = 4;
    bool bIsOutOfBound = false;
    bool bIsDead = false;
    float RespawnTimer = 0.f;
    float OutOfBoundTime = 0.f;
    FVector ShipPosition{1520.f, -3400.5f, 220.f};
    FVector BoundsOrigin{1500.f, -3400.f, 200.f};
    FVector BoundsExtent{120.f, 80.f, 40.f};
    FRotator ShipRotation{-5.f, 178.f, 12.f};
    FTransform ShipTransform{FQuat(0.f, 0.f, 0.7071f, 0.7071f), FVector(1520.f, -3400.5f, 220.f)};
    FVector2D ScreenPosition{640.f, 360.f};
    FName Team = "Red";
    FNetObjectId Pawn{41};
    FNetObjectId Controller{40};
    int32 LastWeapon = 2;
    int32 LastShooter = 260;
    bool bIsSpectator = false;

    // Fields go out in declaration order and nothing here marks where one ends, so Read has to
    // take them in exactly this order with the same types. A new field belongs at the same place
    // in both methods.
    void Write(FNetWriter& Writer) const
    {
        Writer.Write(PlayerName);
        Writer.Write(PlayerId);
        Writer.Write(Score);
        Writer.Write(Health);
        Writer.Write(Oxygen);
        Writer.Write(Shield);
        Writer.Write(Dodge);
        Writer.Write(Kills);
        Writer.Write(Deaths);
        Writer.Write(bIsOutOfBound);
        Writer.Write(bIsDead);
        Writer.Write(RespawnTimer);
        Writer.Write(OutOfBoundTime);
        Writer.Write(ShipPosition);
        Writer.Write(BoundsOrigin);
        Writer.Write(BoundsExtent);
        Writer.Write(ShipRotation);
        Writer.Write(ShipTransform);
        Writer.Write(ScreenPosition);
        Writer.Write(Team);
        Writer.Write(Pawn);
        Writer.Write(Controller);
        Writer.Write(LastWeapon);
        Writer.Write(LastShooter);
        Writer.Write(bIsSpectator);
    }

    // Overwrites the fields in place, mirroring Write line by line. Swapping two lines would hand
    // a field the bytes written for another.
    bool Read(FNetReader& Reader)
    {
        Reader.Read(PlayerName);
        Reader.Read(PlayerId);
        Reader.Read(Score);
        Reader.Read(Health);
        Reader.Read(Oxygen);
        Reader.Read(Shield);
        Reader.Read(Dodge);
        Reader.Read(Kills);
        Reader.Read(Deaths);
        Reader.Read(bIsOutOfBound);
        Reader.Read(bIsDead);
        Reader.Read(RespawnTimer);
        Reader.Read(OutOfBoundTime);
        Reader.Read(ShipPosition);
        Reader.Read(BoundsOrigin);
        Reader.Read(BoundsExtent);
        Reader.Read(ShipRotation);
        Reader.Read(ShipTransform);
        Reader.Read(ScreenPosition);
        Reader.Read(Team);
        Reader.Read(Pawn);
        Reader.Read(Controller);
        Reader.Read(LastWeapon);
        Reader.Read(LastShooter);
        Reader.Read(bIsSpectator);
        // The outcome of the single reads is not looked at; the caller gets only the result of
        // this last check.
        return Reader.CheckAtEnd();
    }
};
} // namespace

static void BM_WritePlayerRecord(benchmark::State& State)
{
    const FPlayerRecord Record;
    FNetWriter Writer(256);
    for (auto _ : State)
    {
        // The one writer is reused, so its construction stays out of the timing; without the
        // reset, records would pile up behind each other.
        Writer.Reset();
        Record.Write(Writer);
        benchmark::DoNotOptimize(Writer.GetBytes().data());
    }
    // Each pass starts from a reset writer, so after the loop Num() is the size of one record, and
    // the product covers the whole run.
    State.SetBytesProcessed(State.iterations() * Writer.Num());
    State.counters["record_bytes"] = Writer.Num();
}
BENCHMARK(BM_WritePlayerRecord);

static void BM_ReadPlayerRecord(benchmark::State& State)
{
    // Encoded once before the loop, so only reading is timed. The writer has to stay alive and
    // unchanged, because each pass builds its reader from this writer's view.
    FNetWriter Writer;
    FPlayerRecord().Write(Writer);
    FPlayerRecord Record;
    for (auto _ : State)
    {
        // A reader advances through its bytes, so each pass needs a new one that starts at the
        // first field.
        FNetReader Reader(Writer.GetView());
        benchmark::DoNotOptimize(Record.Read(Reader));
    }
    State.SetBytesProcessed(State.iterations() * Writer.Num());
}
BENCHMARK(BM_ReadPlayerRecord);
