#include "Game/Lan/UntrustedText.h"

#include <cstdio>

namespace
{
bool IsHighSurrogate(char32_t Unit)
{
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t Unit)
{
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

bool IsControl(char32_t Character)
{
    return Character < 0x20 || (Character >= 0x7F && Character <= 0x9F);
}

void AppendEscape(std::string& Out, const char* Format, char32_t Unit)
{
    char Escaped[8];
    std::snprintf(Escaped, sizeof(Escaped), Format, static_cast<unsigned>(Unit));
    Out += Escaped;
}

void AppendUtf8(std::string& Out, char32_t Character)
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

std::string EscapeUntrustedText(const FString& Text)
{
    const auto& Units = Text.GetUnits();
    std::string Shown;
    Shown.reserve(Units.size());
    for (size_t Index = 0; Index < Units.size(); ++Index)
    {
        const char32_t Unit = Units[Index];
        if (IsHighSurrogate(Unit) && Index + 1 < Units.size() && IsLowSurrogate(Units[Index + 1]))
        {
            AppendUtf8(Shown, 0x10000 + ((Unit - 0xD800) << 10) + (Units[Index + 1] - 0xDC00));
            ++Index;
        }
        else if (IsHighSurrogate(Unit) || IsLowSurrogate(Unit))
        {
            AppendEscape(Shown, "\\u%04x", Unit);
        }
        else if (Unit == U'\\')
        {
            Shown += "\\\\";
        }
        else if (IsControl(Unit))
        {
            AppendEscape(Shown, "\\x%02x", Unit);
        }
        else
        {
            AppendUtf8(Shown, Unit);
        }
    }
    return Shown;
}
