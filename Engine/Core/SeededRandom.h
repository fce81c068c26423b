#pragma once
// The game's seeded random stream, shared by every caller on a machine: the arena generators reseed it
// with 0 at begin-play so that their draws repeat from match to match. It must match bit for bit:
// state = state * 196314165 + 907633515 (mod 2^32); the 23 low bits of the new state become the mantissa
// of a float in [1, 2), and the draw is that float minus its integer part.

#include "Core/Types.h"

// A float in [0, 1) from the current machine's stream.
float SeededRandom();
// Sets the current machine's stream state to Seed (its bits, read as unsigned).
void SeededRandomInit(int32 Seed);
