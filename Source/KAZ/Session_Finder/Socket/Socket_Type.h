#pragma once

#include "Core/Types.h"

// Stored as int32; any value other than TCP is treated as UDP.
enum class Socket_Type : int32
{
    TCP = 1,
    UDP = 2,
};
