// A whole bot match as `kaz match` plays it (the arena, every machine simulated in this process, the
// virtual clock at 60 frames per second, the default latency, jitter and loss), from opening the map to
// the reload after the match. Reports how many times faster than real time it ran, the process's peak
// memory, and the bytes each client received and sent per second of game time. Arguments: players,
// minutes, threads stepping the client machines (names: Match/players:P/minutes:M/threads:T).
//   16/5/1   the reference on one thread: 16 players, a 5-minute match, no kill limit
//   16/5/4   the same with the clients stepped on 4 threads
//   N/5/1    2, 4 and 8 players, for how the cost grows with the players
//   4/1/1    a quick look: 4 players, 1 minute

#include "Game/Match/MatchRunner.h"
#include "Runtime/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace
{
double PeakMemoryMegabytes()
{
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return static_cast<double>(Usage.ru_maxrss) / 1024.0;
}

void BM_Match(benchmark::State& State)
{
    // As the kaz program does.
    UseLargeMemoryPages();
    FMatchSettings Settings;
    Settings.Players = static_cast<int32>(State.range(0));
    Settings.GameMinutes = static_cast<int32>(State.range(1));
    // No kill limit: the match lasts its whole round.
    Settings.MaxFrags = 0;
    Settings.Seed = 1;
    Settings.Threads = static_cast<int32>(State.range(2));
    for (auto _ : State)
    {
        FMatchRunner Runner(Settings);
        std::string Error;
        if (!Runner.Start(Error))
        {
            State.SkipWithError(Error.c_str());
            return;
        }
        const auto Start = std::chrono::steady_clock::now();
        Runner.Run();
        const FMatchReport Report = Runner.Finish();
        const double Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        const double ClientSeconds = Report.GameSeconds * std::max(Report.Clients, 1);
        State.counters["speed_up"] = Report.GameSeconds / Wall;
        State.counters["game_s"] = Report.GameSeconds;
        State.counters["frames"] = static_cast<double>(Report.Frames);
        State.counters["client_recv_Bps"] = static_cast<double>(Report.ClientBytesReceived) / ClientSeconds;
        State.counters["client_send_Bps"] = static_cast<double>(Report.ClientBytesSent) / ClientSeconds;
        State.counters["peak_MB"] = PeakMemoryMegabytes();
    }
}
} // namespace

BENCHMARK(BM_Match)
    ->Name("Match")
    ->ArgNames({"players", "minutes", "threads"})
    ->Args({16, 5, 1})
    ->Args({16, 5, 4})
    ->Args({8, 5, 1})
    ->Args({4, 5, 1})
    ->Args({2, 5, 1})
    ->Args({4, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
