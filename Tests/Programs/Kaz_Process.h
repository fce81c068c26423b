#pragma once
// Runs the built kaz program as a child process, with its standard output and error captured.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

struct Kaz_Result
{
    int Exit_Status = -1; // -1 when it did not exit normally or had to be killed
    std::string Output;
    std::string Errors;
};

class Kaz_Process
{
public:
    // Launcher, when given, is a program (by its full path) and its arguments that run kaz in turn.
    explicit Kaz_Process(const std::vector<std::string>& Arguments,
                         const std::vector<std::string>& Launcher = {})
    {
        int Output_Pipe[2];
        int Error_Pipe[2];
        if (pipe(Output_Pipe) != 0 || pipe(Error_Pipe) != 0)
        {
            return;
        }
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&Actions, Output_Pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&Actions, Error_Pipe[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&Actions, Output_Pipe[0]);
        posix_spawn_file_actions_addclose(&Actions, Error_Pipe[0]);

        std::vector<std::string> Words = Launcher;
        Words.push_back(KAZ_PROGRAM_PATH);
        Words.insert(Words.end(), Arguments.begin(), Arguments.end());
        std::vector<char*> Argv;
        for (std::string& Word : Words)
        {
            Argv.push_back(Word.data());
        }
        Argv.push_back(nullptr);
        if (posix_spawn(&Child, Words.front().c_str(), &Actions, nullptr, Argv.data(), environ) != 0)
        {
            Child = -1;
        }
        posix_spawn_file_actions_destroy(&Actions);
        close(Output_Pipe[1]);
        close(Error_Pipe[1]);
        Output_Handle = Output_Pipe[0];
        Error_Handle = Error_Pipe[0];
    }

    ~Kaz_Process()
    {
        // Covers a test that leaves without calling wait. Once Finished is set the child has been
        // reaped and its process id may belong to another process, so it must not be signalled.
        if (Child > 0 && !Finished)
        {
            kill(Child, SIGKILL);
            waitpid(Child, nullptr, 0);
        }
        close(Output_Handle);
        close(Error_Handle);
    }
    // A copy would close the same pipes and reap the same child a second time.
    Kaz_Process(const Kaz_Process&) = delete;
    Kaz_Process& operator=(const Kaz_Process&) = delete;

    bool started() const { return Child > 0; }
    void signal(int Signal) const { kill(Child, Signal); }

    // Collects the output until the process ends; kills it when it outlives the deadline.
    Kaz_Result wait(std::chrono::milliseconds Deadline)
    {
        Kaz_Result Result;
        const auto End = std::chrono::steady_clock::now() + Deadline;
        bool Output_Open = true, Errors_Open = true;
        // Both pipes are read while the child runs, because a full pipe would block it and it
        // would never exit.
        while (Output_Open || Errors_Open)
        {
            const auto Left =
                std::chrono::duration_cast<std::chrono::milliseconds>(End - std::chrono::steady_clock::now());
            if (Left.count() <= 0)
            {
                // Output gathered so far is kept. A killed child did not exit normally, so
                // Exit_Status stays -1.
                kill(Child, SIGKILL);
                break;
            }
            // poll skips negative descriptors. A closed pipe left in the set would report a
            // hang-up every time and turn the loop into a busy one.
            pollfd Handles[2] = {{Output_Open ? Output_Handle : -1, POLLIN, 0},
                                 {Errors_Open ? Error_Handle : -1, POLLIN, 0}};
            if (poll(Handles, 2, static_cast<int>(Left.count())) <= 0)
            {
                // A timeout or an interrupted call goes back to the deadline check.
                continue;
            }
            Output_Open = Output_Open && Drain(Handles[0], Result.Output);
            Errors_Open = Errors_Open && Drain(Handles[1], Result.Errors);
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        Finished = true;
        if (WIFEXITED(Status))
        {
            Result.Exit_Status = WEXITSTATUS(Status);
        }
        return Result;
    }

private:
    // Appends what is waiting; false once the pipe is closed.
    static bool Drain(const pollfd& Handle, std::string& Into)
    {
        // Nothing is pending on this pipe, and a read could block past the deadline, so it simply
        // counts as still open.
        if (!(Handle.revents & (POLLIN | POLLHUP | POLLERR)))
        {
            return true;
        }
        char Buffer[4096];
        const ssize_t Count = read(Handle.fd, Buffer, sizeof(Buffer));
        // A hang-up can arrive with data still waiting, so the pipe counts as closed only when
        // read returns nothing or fails. Anything beyond 4096 bytes is left for the next round.
        if (Count <= 0)
        {
            return false;
        }
        Into.append(Buffer, static_cast<size_t>(Count));
        return true;
    }

    pid_t Child = -1;
    bool Finished = false;
    int Output_Handle = -1;
    int Error_Handle = -1;
};

inline Kaz_Result Run_Kaz(const std::vector<std::string>& Arguments,
                          std::chrono::milliseconds Deadline = std::chrono::seconds(20))
{
    Kaz_Process Process(Arguments);
    return Process.wait(Deadline);
}

// Each command line is refused the way every kaz command refuses bad arguments: nothing on standard
// output, one line on standard error that begins with "kaz: ", and exit status 2.
inline void Expect_Refused_Arguments(const std::vector<std::vector<std::string>>& Cases)
{
    for (const auto& Arguments : Cases)
    {
        std::string Shown;
        for (const std::string& Word : Arguments)
        {
            Shown += " " + Word;
        }
        const Kaz_Result Result = Run_Kaz(Arguments);
        EXPECT_EQ(Result.Exit_Status, 2) << Shown;
        EXPECT_EQ(Result.Output, "") << Shown;
        // Counting newlines also requires the single line to be terminated.
        EXPECT_EQ(std::count(Result.Errors.begin(), Result.Errors.end(), '\n'), 1)
            << Shown << ": " << Result.Errors;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(Result.Errors.rfind("kaz: ", 0), 0u) << Shown << ": " << Result.Errors;
    }
}
