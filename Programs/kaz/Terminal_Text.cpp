/*
 * Passes both kinds of text to the game's own escaping functions.
 */
#include "Terminal_Text.h"

#include "Game/Lan/UntrustedText.h"

std::string Escape_For_Terminal(const FString& Text)
{
    return EscapeUntrustedText(Text);
}

std::string Escape_Utf8_For_Terminal(std::string_view Utf8)
{
    return EscapeUntrustedUtf8(Utf8);
}
