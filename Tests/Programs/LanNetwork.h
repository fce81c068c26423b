#pragma once
// A LAN of network namespaces for one test (scripts/lan-net): a host and clients on a private bridge,
// torn down when the test ends; and the built kaz program run on one of its machines, its output going
// to files so that many can run at once.

#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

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

namespace Lan
{
inline std::filesystem::path Script()
{
    // This file is Tests/Programs/LanNetwork.h; the script is scripts/lan-net beside Tests/.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" / "lan-net";
}

inline std::string Read_File(const std::filesystem::path& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

// kaz running on one machine of the LAN. Its standard input is empty, or, With_Input, a pipe that send
// writes lines into.
class Machine_Process
{
public:
    Machine_Process(const std::string& Namespace, const std::vector<std::string>& Arguments,
                    const std::filesystem::path& Output_Prefix, bool With_Input = false)
        : Output_Path(Output_Prefix.string() + ".out"), Errors_Path(Output_Prefix.string() + ".err")
    {
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        int Input[2] = {-1, -1};
        if (With_Input && pipe2(Input, O_CLOEXEC) == 0)
        {
            // A program gone before a line is sent must not end the test.
            std::signal(SIGPIPE, SIG_IGN);
            posix_spawn_file_actions_adddup2(&Actions, Input[0], STDIN_FILENO);
            posix_spawn_file_actions_addclose(&Actions, Input[0]);
            posix_spawn_file_actions_addclose(&Actions, Input[1]);
        }
        else
        {
            posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        }
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Output_Path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, Errors_Path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // `ip netns exec` enters the namespace and then becomes kaz: signals reach kaz itself.
        std::vector<std::string> Words = {"ip", "netns", "exec", Namespace, KAZ_PROGRAM_PATH};
        Words.insert(Words.end(), Arguments.begin(), Arguments.end());
        std::vector<char*> Argv;
        for (std::string& Word : Words)
        {
            Argv.push_back(Word.data());
        }
        Argv.push_back(nullptr);
        if (posix_spawnp(&Child, "ip", &Actions, nullptr, Argv.data(), environ) != 0)
        {
            Child = -1;
        }
        posix_spawn_file_actions_destroy(&Actions);
        if (Input[0] >= 0)
        {
            close(Input[0]);
            Input_Handle = Input[1];
        }
    }
    ~Machine_Process()
    {
        if (Input_Handle >= 0)
        {
            close(Input_Handle);
        }
        if (Child > 0 && Exit_Status == Running)
        {
            kill(Child, SIGKILL);
            waitpid(Child, nullptr, 0);
        }
    }
    Machine_Process(const Machine_Process&) = delete;
    Machine_Process& operator=(const Machine_Process&) = delete;

    bool started() const { return Child > 0; }
    void signal(int Signal) const
    {
        if (Child > 0 && Exit_Status == Running)
        {
            kill(Child, Signal);
        }
    }
    std::string output() const { return Read_File(Output_Path); }
    // Types a line on its standard input (With_Input only); false when it could not be written.
    bool send(const std::string& Line) const
    {
        const std::string Text = Line + "\n";
        return Input_Handle >= 0 &&
               write(Input_Handle, Text.data(), Text.size()) == static_cast<ssize_t>(Text.size());
    }
    std::string errors() const { return Read_File(Errors_Path); }

    // The exit status once it has ended (-1 when a signal ended it); nullopt when it is still running.
    std::optional<int> poll()
    {
        if (Child <= 0)
        {
            return -1;
        }
        if (Exit_Status == Running)
        {
            int Status = 0;
            if (waitpid(Child, &Status, WNOHANG) == Child)
            {
                Exit_Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
            }
        }
        return Exit_Status == Running ? std::nullopt : std::optional<int>(Exit_Status);
    }
    // Waits for the end; kills it when it outlives the deadline (the status is then nullopt).
    std::optional<int> wait(std::chrono::duration<double> Deadline)
    {
        const auto End = std::chrono::steady_clock::now() + Deadline;
        while (std::chrono::steady_clock::now() < End)
        {
            if (const std::optional<int> Status = poll())
            {
                return Status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }
    // Waits until the output holds Text (or the process ends, or the deadline passes).
    bool wait_for_output(const std::string& Text, std::chrono::duration<double> Deadline)
    {
        const auto End = std::chrono::steady_clock::now() + Deadline;
        while (std::chrono::steady_clock::now() < End)
        {
            if (output().find(Text) != std::string::npos)
            {
                return true;
            }
            if (poll())
            {
                return output().find(Text) != std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    static constexpr int Running = -2;
    pid_t Child = -1;
    int Input_Handle = -1;
    int Exit_Status = Running;
    std::string Output_Path;
    std::string Errors_Path;
};

// The LAN of one test: made by the constructor, removed by the destructor. Check usable() first (false,
// with the reason in why_not(), where namespaces cannot be made).
class Network
{
public:
    static constexpr const char* Host_Address = "10.77.0.1";

    explicit Network(int Clients = 3) : Id(std::to_string(getpid()))
    {
        Directory = std::filesystem::temp_directory_path() / ("kaz-lan-" + Id);
        std::filesystem::create_directories(Directory);
        if (!PrivateNetwork::Is_Private())
        {
            Reason = "starts networked programs: run it inside scripts/netns (a private network namespace)";
            return;
        }
        if (geteuid() != 0)
        {
            Reason = "needs root to make network namespaces";
            return;
        }
        std::system((Script().string() + " sweep").c_str());
        const int Status =
            std::system((Script().string() + " up " + Id + " " + std::to_string(Clients) + " 2>&1").c_str());
        if (Status != 0)
        {
            Reason = "scripts/lan-net could not make the namespaces (status " + std::to_string(Status) + ")";
            return;
        }
        bUp = true;
    }
    ~Network()
    {
        Processes.clear();
        std::system((Script().string() + " down " + Id).c_str());
        // KAZ_LAN_KEEP_FILES keeps the outputs and traces for a look after a failure.
        if (std::getenv("KAZ_LAN_KEEP_FILES") == nullptr)
        {
            std::error_code Ignored;
            std::filesystem::remove_all(Directory, Ignored);
        }
    }
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    bool usable() const { return bUp; }
    const std::string& why_not() const { return Reason; }

    // "host", "client1", ...
    std::string namespace_of(const std::string& Machine) const { return "kaz-test-" + Id + "-" + Machine; }
    std::filesystem::path file(const std::string& Name) const { return Directory / Name; }

    // Starts kaz on a machine; its output goes to files named after Label.
    Machine_Process& start(const std::string& Machine, const std::string& Label,
                           const std::vector<std::string>& Arguments, bool With_Input = false)
    {
        Processes.push_back(
            std::make_unique<Machine_Process>(namespace_of(Machine), Arguments, file(Label), With_Input));
        return *Processes.back();
    }

    // Drops PERCENT % of the frames crossing the bridge.
    bool set_loss(int Percent) const
    {
        return std::system((Script().string() + " loss " + Id + " " + std::to_string(Percent)).c_str()) == 0;
    }
    // Delays every machine's link by Milliseconds, give or take Jitter, each way (two machines are twice
    // that apart). Once per LAN.
    bool set_delay(int Milliseconds, int Jitter) const
    {
        return std::system((Script().string() + " delay " + Id + " " + std::to_string(Milliseconds) + " " +
                            std::to_string(Jitter))
                               .c_str()) == 0;
    }

private:
    std::string Id;
    std::filesystem::path Directory;
    bool bUp = false;
    std::string Reason;
    std::vector<std::unique_ptr<Machine_Process>> Processes;
};
} // namespace Lan

// Skips the calling test unless its LAN could be made (in a private namespace, as root).
#define KAZ_REQUIRE_LAN(Net)                                                                                 \
    do                                                                                                       \
    {                                                                                                        \
        if (!(Net).usable())                                                                                 \
        {                                                                                                    \
            GTEST_SKIP() << (Net).why_not();                                                                 \
        }                                                                                                    \
    } while (false)
