#pragma once
// How many columns of a terminal a UTF-8 text takes: one per character, two for the wide characters of
// East Asian scripts and for emoji, none for combining marks and zero-width characters. Tables of
// names line up by it, and a status line is cut by it so it never wraps.

#include "Core/Types.h"

#include <string>
#include <string_view>

int32 CountTextColumns(std::string_view Utf8);

// The longest start of Utf8 that takes at most Columns columns, cut between characters.
std::string FitTextColumns(std::string_view Utf8, int32 Columns);

// Utf8 followed by the spaces that make it Columns wide (nothing added when it is wider already).
std::string PadTextColumns(std::string_view Utf8, int32 Columns);
