#pragma once
// Text from the network is untrusted: before it reaches a terminal every control character, escape
// sequence introducer and non-ASCII unit is shown escaped (\xNN, \uNNNN), and a backslash as \\, so
// what is printed is exactly what was received and nothing acts on the terminal.

#include "Core/String.h"

#include <string>

std::string Escape_For_Terminal(const FString& Text);
