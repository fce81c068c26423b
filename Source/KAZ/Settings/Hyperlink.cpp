#include "Settings/Hyperlink.h"

#include "Session_Finder/Utf16_To_Utf8.h"

#include "Core/MachineContext.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

KAZ_IMPLEMENT_CLASS(UHyperlink)

namespace
{
struct FHyperlinkState
{
    std::string OpenerProgram = UHyperlink::DefaultOpenerProgram;
};

FHyperlinkState& State()
{
    return FMachineContext::Current().GetLocal<FHyperlinkState>();
}

// The opener starts in a clean state of its own: stdin from /dev/null, none of the game's other
// descriptors (sockets, files), default signal handling with nothing blocked, and its own process group
// so that an interrupt typed at the game's terminal does not reach the browser it starts.
bool SpawnOpener(const std::string& Program, const std::string& Link, pid_t& Child)
{
    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
    if (posix_spawn_file_actions_init(&Actions) != 0)
    {
        return false;
    }
    if (posix_spawnattr_init(&Attributes) != 0)
    {
        posix_spawn_file_actions_destroy(&Actions);
        return false;
    }
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&Actions, STDERR_FILENO + 1);

    sigset_t NoSignals;
    sigemptyset(&NoSignals);
    posix_spawnattr_setsigmask(&Attributes, &NoSignals);
    sigset_t Defaults;
    sigemptyset(&Defaults);
    sigaddset(&Defaults, SIGPIPE);
    sigaddset(&Defaults, SIGINT);
    sigaddset(&Defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&Attributes, &Defaults);
    posix_spawnattr_setpgroup(&Attributes, 0);
    posix_spawnattr_setflags(&Attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string ProgramArgument = Program;
    std::string LinkArgument = Link;
    char* Arguments[] = {ProgramArgument.data(), LinkArgument.data(), nullptr};
    const int Result = posix_spawnp(&Child, Program.c_str(), &Actions, &Attributes, Arguments, environ);

    posix_spawnattr_destroy(&Attributes);
    posix_spawn_file_actions_destroy(&Actions);
    return Result == 0;
}

// Collects the opener's exit status off the game thread, so that it never lingers as a zombie and the
// game never waits for it (an opener may run as long as the browser it starts).
void ReapInBackground(pid_t Child)
{
    try
    {
        std::thread(
            [Child]
            {
                while (waitpid(Child, nullptr, 0) == -1 && errno == EINTR)
                {
                }
            })
            .detach();
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the finished opener stays a zombie until the game exits.
    }
}
} // namespace

void UHyperlink::OpenLink(FString _internetLink)
{
    const std::string Link = Utf16_To_Utf8(_internetLink);
    pid_t Child = 0;
    if (SpawnOpener(GetOpenerProgram(), Link, Child))
    {
        ReapInBackground(Child);
    }
}

void UHyperlink::SetOpenerProgram(const std::string& Program)
{
    State().OpenerProgram = Program;
}

std::string UHyperlink::GetOpenerProgram()
{
    return State().OpenerProgram;
}
