#pragma once
// SIGINT and SIGTERM ask a running command to finish cleanly (stop its workers, print, exit 0) instead
// of ending the process on the spot.

#include <chrono>
#include <functional>
#include <optional>

void Install_Stop_Signals();
bool Stop_Requested();

// Waits until a stop is requested or Duration (if any) has passed, calling Each_Step about every
// Step while waiting.
void Wait_For_Stop(std::optional<std::chrono::duration<double>> Duration, std::chrono::milliseconds Step,
                   const std::function<void()>& Each_Step);
