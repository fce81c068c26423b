#pragma once
// What a name typed by the player becomes before it leaves the menus.
//
// A join carries the name inside the URL options ("?Vavad_Name=NAME"), where "?" starts another option:
// a name holding one could set options of its own choosing. The options file stores a name as one word
// on its own line: a space would split it and an empty line would shift every value after it. So names
// are cut to what the match keeps and the characters that would change their meaning are replaced.

#include "Core/String.h"

// The most code units of a player's name that a match keeps.
inline constexpr int32 MaxPlayerNameUnits = 20;

// The name cut as the match cuts it: its first MaxPlayerNameUnits code units.
FString CutPlayerName(const FString& Name);

// The name as a URL option's value: cut, and every "?", "=" and control character replaced by "_".
FString MakeJoinName(const FString& Name);

// A name as the options file can keep it: whitespace and control characters replaced by "_", and
// Fallback instead of an empty name.
FString MakeOptionsFileWord(const FString& Name, const FString& Fallback);
