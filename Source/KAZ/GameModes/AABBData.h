#pragma once
// AABBData: an axis-aligned box as the scripts see it: its centre and its half size along X, Y and Z.
// The ships publish their world-space mesh bounds in this form; the HUD projects its corners.

#include "Core/Vector.h"
#include "Net/NetSerialization.h"

struct AABBData
{
    FVector m_Origin = FVector::ZeroVector;
    FVector m_BoxExtent = FVector::ZeroVector;

    friend bool operator==(const AABBData&, const AABBData&) = default;
};

KAZ_NET_STRUCT(AABBData, m_Origin, m_BoxExtent)
