#pragma once
// The colour of each player: its ship, its HUD box and its name on the scoreboard share it. Sixteen
// colours far apart from one another, picked by player id.

#include "Core/Types.h"

struct FColor4
{
    float R = 1.f;
    float G = 1.f;
    float B = 1.f;
    float A = 1.f;
};

FColor4 GetPlayerColor(int32 PlayerId);
// The same colour as 8-bit red, green and blue (what a screenshot holds).
void GetPlayerColorBytes(int32 PlayerId, uint8& OutR, uint8& OutG, uint8& OutB);

// The paint of a ship type from the options (0 blue, 1 red, 2 green, 3 gold); out of range reads as blue.
FColor4 GetShipPaint(int32 ShipType);
