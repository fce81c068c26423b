#pragma once
// Finds, among the names a program knows, the one a mistyped word most likely meant: the closest by
// edit distance (a letter added, dropped, changed or two swapped), when it is close enough to be a
// slip rather than another word, or the only name the word begins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::optional<std::string> Nearest_Name(std::string_view Word, const std::vector<std::string>& Names);
