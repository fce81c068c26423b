/*
 * Looks up player colours and ship paints in fixed tables. GetPlayerColor goes through the byte
 * version, so the drawn colour and the 8-bit one cannot drift apart.
 */
#include "Client/Render/PlayerColors.h"

namespace
{
// Saturated hues only: none of them reads as a rock's brown, a star's white or the boundary's blue-grey.
constexpr uint8 Palette[16][3] = {
    {235, 50, 50},  {50, 215, 80},  {60, 120, 255}, {250, 210, 30},  {230, 70, 230}, {30, 220, 220},
    {255, 130, 20}, {150, 240, 30}, {140, 80, 255}, {255, 90, 150},  {0, 170, 110},  {255, 60, 100},
    {20, 160, 255}, {200, 255, 60}, {190, 40, 140}, {110, 110, 255},
};
} // namespace

void GetPlayerColorBytes(int32 PlayerId, uint8& OutR, uint8& OutG, uint8& OutB)
{
    // The remainder of a negative number is negative in C++, so 16 is added before the second
    // remainder: -1 gives 15 and 17 gives 1. Ids 16 apart share a colour.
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

FColor4 GetShipPaint(int32 ShipType)
{
    constexpr FColor4 Paints[] = {{0.25f, 0.45f, 1.f, 1.f},
                                  {0.95f, 0.2f, 0.2f, 1.f},
                                  {0.2f, 0.85f, 0.3f, 1.f},
                                  {1.f, 0.78f, 0.2f, 1.f}};
    // The range check comes before the indexing, so an unknown type takes entry 0.
    return Paints[ShipType >= 0 && ShipType < 4 ? ShipType : 0];
}
