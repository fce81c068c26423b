#include "Client/Render/PlayerColors.h"

namespace
{
constexpr uint8 Palette[16][3] = {
    {230, 60, 60},   {60, 200, 90},   {70, 130, 240},  {240, 200, 40},  {220, 90, 220},  {40, 210, 210},
    {250, 140, 40},  {160, 230, 60},  {150, 100, 250}, {250, 120, 160}, {120, 180, 140}, {200, 160, 110},
    {100, 160, 200}, {240, 240, 240}, {180, 60, 120},  {90, 90, 220},
};
} // namespace

void GetPlayerColorBytes(int32 PlayerId, uint8& OutR, uint8& OutG, uint8& OutB)
{
    const int32 Index = ((PlayerId % 16) + 16) % 16;
    OutR = Palette[Index][0];
    OutG = Palette[Index][1];
    OutB = Palette[Index][2];
}

FColor4 GetPlayerColor(int32 PlayerId)
{
    uint8 R = 0;
    uint8 G = 0;
    uint8 B = 0;
    GetPlayerColorBytes(PlayerId, R, G, B);
    return {R / 255.f, G / 255.f, B / 255.f, 1.f};
}
