#pragma once
// Text from the network is untrusted: before it is shown, every control character, escape sequence
// introducer and non-ASCII unit is written escaped (\xNN, \uNNNN), and a backslash as \\, so what is
// shown is exactly what was received and nothing in it acts on a terminal or a text widget.

#include "Core/String.h"

#include <string>

std::string EscapeUntrustedText(const FString& Text);
