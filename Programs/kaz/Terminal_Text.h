#pragma once
// Text from the network on its way to a terminal: escaped as EscapeUntrustedText says (control
// characters, unpaired surrogates and the backslash), every other character printed as UTF-8.

#include "Core/String.h"

#include <string>

std::string Escape_For_Terminal(const FString& Text);
