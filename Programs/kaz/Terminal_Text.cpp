#include "Terminal_Text.h"

#include <fmt/core.h>

namespace
{
bool Is_High_Surrogate(char32_t Unit)
{
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}

bool Is_Low_Surrogate(char32_t Unit)
{
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

bool Is_Control(char32_t Character)
{
    return Character < 0x20 || (Character >= 0x7F && Character <= 0x9F);
}

void Append_Utf8(std::string& Out, char32_t Character)
{
    if (Character < 0x80)
    {
        Out += static_cast<char>(Character);
    }
    else if (Character < 0x800)
    {
        Out += static_cast<char>(0xC0 | (Character >> 6));
        Out += static_cast<char>(0x80 | (Character & 0x3F));
    }
    else if (Character < 0x10000)
    {
        Out += static_cast<char>(0xE0 | (Character >> 12));
        Out += static_cast<char>(0x80 | ((Character >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Character & 0x3F));
    }
    else
    {
        Out += static_cast<char>(0xF0 | (Character >> 18));
        Out += static_cast<char>(0x80 | ((Character >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Character >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Character & 0x3F));
    }
}
} // namespace

std::string Escape_For_Terminal(const FString& Text)
{
    const auto& Units = Text.GetUnits();
    std::string Shown;
    Shown.reserve(Units.size());
    for (size_t Index = 0; Index < Units.size(); ++Index)
    {
        const char32_t Unit = Units[Index];
        if (Is_High_Surrogate(Unit) && Index + 1 < Units.size() && Is_Low_Surrogate(Units[Index + 1]))
        {
            Append_Utf8(Shown, 0x10000 + ((Unit - 0xD800) << 10) + (Units[Index + 1] - 0xDC00));
            ++Index;
        }
        else if (Is_High_Surrogate(Unit) || Is_Low_Surrogate(Unit))
        {
            Shown += fmt::format("\\u{:04x}", static_cast<unsigned>(Unit));
        }
        else if (Unit == U'\\')
        {
            Shown += "\\\\";
        }
        else if (Is_Control(Unit))
        {
            Shown += fmt::format("\\x{:02x}", static_cast<unsigned>(Unit));
        }
        else
        {
            Append_Utf8(Shown, Unit);
        }
    }
    return Shown;
}
