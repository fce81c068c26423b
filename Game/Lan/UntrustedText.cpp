#include "Game/Lan/UntrustedText.h"

#include <cstdio>

std::string EscapeUntrustedText(const FString& Text)
{
    std::string Shown;
    for (const TCHAR Unit : Text.GetUnits())
    {
        if (Unit == u'\\')
        {
            Shown += "\\\\";
        }
        else if (Unit >= 0x20 && Unit < 0x7F)
        {
            Shown += static_cast<char>(Unit);
        }
        else
        {
            char Escaped[8];
            if (Unit < 0x100)
            {
                std::snprintf(Escaped, sizeof(Escaped), "\\x%02x", static_cast<unsigned>(Unit));
            }
            else
            {
                std::snprintf(Escaped, sizeof(Escaped), "\\u%04x", static_cast<unsigned>(Unit));
            }
            Shown += Escaped;
        }
    }
    return Shown;
}
