#pragma once
// The host console's input: lines typed on standard input, read between frames without waiting. Read
// only when standard input is a terminal (and this process is in its foreground, so that a host started
// in the background is not stopped by the terminal) or a pipe; the end of the input is ignored.

#include <optional>
#include <string>

class Console_Input
{
public:
    Console_Input();

    // The next whole line typed, without its end; none when no whole line is waiting.
    std::optional<std::string> next_line();

private:
    bool read_waiting();

    bool bReadable = false;
    bool bTerminal = false;
    bool bEnded = false;
    std::string Pending;
};
