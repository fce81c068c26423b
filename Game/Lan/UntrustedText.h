#pragma once
// Text from the network is untrusted. Before it is shown, whatever could act on a terminal or hide what
// was received is written escaped: control characters (C0, DEL, C1: so every escape sequence loses its
// introducer) as \xNN, a UTF-16 surrogate without its pair as \uNNNN, and a backslash as \\. Every
// other character is written as itself, in UTF-8: "Zoé" and "火" read as they were typed.

#include "Core/String.h"

#include <string>
#include <string_view>

std::string EscapeUntrustedText(const FString& Text);
// The same for text still in UTF-8 (a command line's words): a byte that begins no well-formed
// sequence is shown as \xNN.
std::string EscapeUntrustedUtf8(std::string_view Utf8);
