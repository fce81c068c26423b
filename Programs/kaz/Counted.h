#pragma once
// "1 player", "3 players", "0 players": a count and its noun, singular for exactly one.

#include <fmt/core.h>

#include <string>
#include <string_view>

template <typename Count> std::string Counted(Count Number, std::string_view One, std::string_view Many)
{
    return fmt::format("{} {}", Number, Number == 1 ? One : Many);
}
