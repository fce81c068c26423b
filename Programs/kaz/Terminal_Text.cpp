/*
 * Copies the text unit by unit into a byte string, turning each unit that isn't printable ASCII
 * into an escape.
 */
#include "Terminal_Text.h"

#include <fmt/core.h>

std::string Escape_For_Terminal(const FString& Text)
{
    std::string Shown;
    for (const TCHAR Unit : Text.GetUnits())
    {
        // Tested before the printable range, which includes the backslash; otherwise a received
        // backslash could pass for the start of an escape.
        if (Unit == u'\\')
        {
            Shown += "\\\\";
        }
        else if (Unit >= 0x20 && Unit < 0x7F)
        {
            Shown += static_cast<char>(Unit);
        }
        else if (Unit < 0x100)
        {
            Shown += fmt::format("\\x{:02x}", static_cast<unsigned>(Unit));
        }
        else
        {
            Shown += fmt::format("\\u{:04x}", static_cast<unsigned>(Unit));
        }
    }
    return Shown;
}
