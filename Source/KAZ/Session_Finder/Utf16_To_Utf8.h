#pragma once
// The game's own UTF-16 to UTF-8 conversion, used for the LAN beacon's match name, the options file's
// strings and web links. It works one code unit at a time: surrogate pairs are not combined (a character
// outside the basic plane gives two three-byte sequences), a few reserved units become "?", and the
// conversion stops at the first U+0000. Peers and stored files depend on these exact bytes.

#include "Core/String.h"

#include <string>

std::string Utf16_To_Utf8(const FString& Text);
