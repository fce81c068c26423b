// What a `kaz host` costs with bot players joined from other machines: the host process's CPU time per
// second of play and the bytes per second its machine sends to (and receives from) each client. The
// machines are network namespaces on a private bridge (scripts/lan-net); every process is the built
// kaz program. Run it as root inside scripts/netns:
//
//   scripts/netns build/dev/Benchmarks/kaz_bench_LanHost
//
// Each case plays for a fixed time once every player has joined; the figures are counters.

#include "Support/PrivateNetwork.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr double PlaySeconds = 20.0;
constexpr double JoinSeconds = 8.0;

std::filesystem::path LanScript()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "scripts" / "lan-net";
}

std::filesystem::path KazProgram()
{
    // This program is <build>/Benchmarks/kaz_bench_LanHost; kaz is <build>/Programs/kaz/kaz.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Programs" / "kaz" /
           "kaz";
}

pid_t Start(const std::string& Namespace, std::vector<std::string> Arguments)
{
    std::vector<std::string> Words = {"ip", "netns", "exec", Namespace, KazProgram().string()};
    Words.insert(Words.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> Argv;
    for (std::string& Word : Words)
    {
        Argv.push_back(Word.data());
    }
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t Child = -1;
    if (posix_spawnp(&Child, "ip", &Actions, nullptr, Argv.data(), environ) != 0)
    {
        Child = -1;
    }
    posix_spawn_file_actions_destroy(&Actions);
    return Child;
}

void Stop(pid_t Child)
{
    if (Child <= 0)
    {
        return;
    }
    kill(Child, SIGINT);
    for (int Attempt = 0; Attempt < 100; ++Attempt)
    {
        if (waitpid(Child, nullptr, WNOHANG) == Child)
        {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(Child, SIGKILL);
    waitpid(Child, nullptr, 0);
}

// User and system CPU seconds of a process so far.
double CpuSeconds(pid_t Process)
{
    std::ifstream Stat("/proc/" + std::to_string(Process) + "/stat");
    std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces) start past its closing parenthesis.
    std::istringstream Fields(Text.substr(Text.rfind(')') + 2));
    std::string Field;
    unsigned long long User = 0, System = 0;
    for (int Index = 3; Index <= 15 && Fields >> Field; ++Index)
    {
        if (Index == 14)
        {
            User = std::stoull(Field);
        }
        else if (Index == 15)
        {
            System = std::stoull(Field);
        }
    }
    return static_cast<double>(User + System) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Bytes received and sent on eth0 of the namespace a process runs in.
std::pair<double, double> InterfaceBytes(pid_t Process)
{
    std::ifstream Dev("/proc/" + std::to_string(Process) + "/net/dev");
    for (std::string Line; std::getline(Dev, Line);)
    {
        const size_t Colon = Line.find(':');
        if (Colon == std::string::npos || Line.substr(0, Colon).find("eth0") == std::string::npos)
        {
            continue;
        }
        std::istringstream Fields(Line.substr(Colon + 1));
        double Received = 0, Sent = 0, Skip = 0;
        Fields >> Received;
        for (int Index = 0; Index < 7; ++Index)
        {
            Fields >> Skip;
        }
        Fields >> Sent;
        return {Received, Sent};
    }
    return {0, 0};
}

void BM_LanHost(benchmark::State& State)
{
    const int Clients = static_cast<int>(State.range(0));
    if (!PrivateNetwork::Is_Private() || geteuid() != 0)
    {
        State.SkipWithError("run it as root inside scripts/netns: it builds network namespaces");
        return;
    }
    if (!std::filesystem::exists(KazProgram()))
    {
        State.SkipWithError("build the kaz program first");
        return;
    }
    const std::string Id = std::to_string(getpid());
    const std::string Prefix = "kaz-test-" + Id + "-";
    const std::string Script = LanScript().string();
    if (std::system((Script + " up " + Id + " " + std::to_string(Clients) + " >/dev/null 2>&1").c_str()) != 0)
    {
        State.SkipWithError("scripts/lan-net could not make the namespaces");
        return;
    }
    for (auto _ : State)
    {
        const pid_t Host =
            Start(Prefix + "host", {"host", "--no-advertise", "--max", std::to_string(Clients + 1), "--time",
                                    "10", "--frags", "0"});
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::vector<pid_t> Players;
        for (int Index = 1; Index <= Clients; ++Index)
        {
            Players.push_back(Start(Prefix + "client" + std::to_string(Index),
                                    {"join", "10.77.0.1", "--as", "Bot" + std::to_string(Index)}));
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(JoinSeconds));

        const double CpuBefore = CpuSeconds(Host);
        const auto [ReceivedBefore, SentBefore] = InterfaceBytes(Host);
        const auto PlayStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(PlaySeconds));
        const double Seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - PlayStart).count();
        const double Cpu = CpuSeconds(Host) - CpuBefore;
        const auto [ReceivedAfter, SentAfter] = InterfaceBytes(Host);
        State.SetIterationTime(Seconds);

        State.counters["host_cpu_s_per_s"] = Cpu / Seconds;
        State.counters["sent_B_per_s_per_client"] = (SentAfter - SentBefore) / Seconds / Clients;
        State.counters["received_B_per_s_per_client"] = (ReceivedAfter - ReceivedBefore) / Seconds / Clients;

        for (const pid_t Player : Players)
        {
            Stop(Player);
        }
        Stop(Host);
    }
    std::system((Script + " down " + Id).c_str());
}
} // namespace

BENCHMARK(BM_LanHost)->Arg(8)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
