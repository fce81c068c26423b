#include "Terminal_Text.h"

#include "Game/Lan/UntrustedText.h"

std::string Escape_For_Terminal(const FString& Text)
{
    return EscapeUntrustedText(Text);
}
