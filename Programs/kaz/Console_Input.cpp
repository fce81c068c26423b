#include "Console_Input.h"

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// A line longer than this is not a command: it is dropped, so that endless input cannot grow memory.
constexpr size_t Longest_Line = 4096;
} // namespace

Console_Input::Console_Input()
{
    struct stat Info = {};
    bTerminal = isatty(STDIN_FILENO) == 1;
    bReadable = bTerminal || (fstat(STDIN_FILENO, &Info) == 0 && S_ISFIFO(Info.st_mode));
}

bool Console_Input::read_waiting()
{
    if (!bReadable || bEnded)
    {
        return false;
    }
    // A background process reading its terminal would be stopped: only the foreground one reads it.
    if (bTerminal && tcgetpgrp(STDIN_FILENO) != getpgrp())
    {
        return false;
    }
    pollfd Handle = {STDIN_FILENO, POLLIN, 0};
    if (poll(&Handle, 1, 0) <= 0 || !(Handle.revents & (POLLIN | POLLHUP)))
    {
        return false;
    }
    char Buffer[1024];
    const ssize_t Count = read(STDIN_FILENO, Buffer, sizeof(Buffer));
    if (Count <= 0)
    {
        // The end of the input (or a broken one): the host goes on without its console.
        bEnded = Count == 0 || errno != EINTR;
        return false;
    }
    Pending.append(Buffer, static_cast<size_t>(Count));
    return true;
}

std::optional<std::string> Console_Input::next_line()
{
    read_waiting();
    const size_t End = Pending.find('\n');
    if (End == std::string::npos)
    {
        if (Pending.size() > Longest_Line)
        {
            Pending.clear();
        }
        return std::nullopt;
    }
    std::string Line = Pending.substr(0, End);
    Pending.erase(0, End + 1);
    if (Line.size() > Longest_Line)
    {
        return std::string();
    }
    return Line;
}
