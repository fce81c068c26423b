#pragma once
// SIGINT and SIGTERM ask a running command to finish cleanly (stop its workers, print what it has)
// instead of ending the process on the spot. A command stopped so before its job was done exits as a
// shell expects of a process ended by that signal (130 for SIGINT, 143 for SIGTERM).

#include <chrono>
#include <functional>
#include <optional>

void Install_Stop_Signals();
bool Stop_Requested();
// 128 plus the number of the first signal that asked for the stop; 0 when none has.
int Interrupted_Exit_Status();

// Waits until a stop is requested or Duration (if any) has passed, calling Each_Step about every
// Step while waiting.
void Wait_For_Stop(std::optional<std::chrono::duration<double>> Duration, std::chrono::milliseconds Step,
                   const std::function<void()>& Each_Step);
