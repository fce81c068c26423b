#include "Content/Bots/BotRandom.h"

float FBotRandom::NextFloat()
{
    // The top 24 bits, exactly representable in a float.
    return static_cast<float>(NextBits() >> 40) * (1.f / 16777216.f);
}
