#pragma once
// What kaz's exit status says. A command interrupted before its job was done exits with
// Interrupted_Exit_Status() (Stop_Request.h) instead.

namespace Exit_Status
{
// The job was done.
constexpr int Done = 0;
// Refused (a host turned the player away) or failed (a socket, a file, a match that could not start).
constexpr int Failed = 1;
// The command line was wrong; nothing was done.
constexpr int Bad_Arguments = 2;
} // namespace Exit_Status
