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

// Words of a command line are still bytes: what is not well-formed UTF-8 shows byte by byte.
TEST(UntrustedText, ShowsBytesThatAreNotUtf8Escaped)
{
    const struct
    {
        std::string Utf8;
        std::string Shown;
    } Cases[] = {
        {"Zoé 火 🚀", "Zoé 火 🚀"},
        {"a\xff\xfe"
         "b",
         "a\\xff\\xfeb"},
        {"cut \xe7\x81", "cut \\xe7\\x81"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"esc\x1b[2J \xc2\x9b back\\", "esc\\x1b[2J \\x9b back\\\\"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(EscapeUntrustedUtf8(Case.Utf8), Case.Shown) << Case.Shown;
    }
}
