#include "Game/Lan/UntrustedText.h"

#include <gtest/gtest.h>

// Names are shown as their own characters; only what could act on a terminal, or hide what was
// received, is escaped.
TEST(UntrustedText, PrintsCharactersAsUtf8AndEscapesOnlyWhatCouldAct)
{
    const struct
    {
        FString Text;
        std::string Shown;
    } Cases[] = {
        {FString::FromUtf8("Zoé"), "Zoé"},
        {FString::FromUtf8("火"), "火"},
        {FString::FromUtf8("🚀 Bob"), "🚀 Bob"},
        {"red\x1b[2J", "red\\x1b[2J"},
        {"bell\x07tab\tline\n", "bell\\x07tab\\x09line\\x0a"},
        {"del\x7f", "del\\x7f"},
        {FString(u"c1\u009b31m"), "c1\\x9b31m"},
        {"back\\slash", "back\\\\slash"},
        {FString(std::u16string{u'a', char16_t(0xD83D), u'b'}), "a\\ud83db"},
        {FString(std::u16string{char16_t(0xDE80)}), "\\ude80"},
        {"", ""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(EscapeUntrustedText(Case.Text), Case.Shown) << Case.Shown;
    }
}
