#pragma once
// FUniqueNetIdRepl: who a joining player is, as the game mode's PreLogin and Login receive it. Without
// an online service the id is the player's address.

#include "Core/String.h"

struct FUniqueNetIdRepl
{
    FString Id;
};
