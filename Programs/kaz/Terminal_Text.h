#pragma once
// Text from the network on its way to a terminal: escaped as EscapeUntrustedText says (control
// characters, unpaired surrogates and the backslash), every other character printed as UTF-8.

#include "Core/String.h"

#include <string>
#include <string_view>

std::string Escape_For_Terminal(const FString& Text);
// A command line's word, still in UTF-8: a byte that begins no well-formed sequence shows as \xNN.
std::string Escape_Utf8_For_Terminal(std::string_view Utf8);
