#include "Session_Finder/Utf16_To_Utf8.h"

#include <gtest/gtest.h>

TEST(Utf16_To_Utf8Test, OneCodeUnitAtATime)
{
    struct FCase
    {
        std::u16string Units;
        std::string Bytes;
    };
    const FCase Cases[] = {
        {u"abc", "abc"},
        {u"", ""},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u20AC", "\xE2\x82\xAC"},
        // A surrogate pair is not combined: two three-byte sequences.
        {u"\U0001F680", "\xED\xA0\xBD\xED\xBA\x80"},
        {std::u16string{u'a', 0xD800, 0xDB7F, 0xDB80, 0xDBFF, 0xDC00, 0xDF80, 0xDFFF, 0xFFFE, 0xFFFF},
         "a?????????"},
        // Other lone surrogates are encoded as they stand.
        {std::u16string{0xD801}, "\xED\xA0\x81"},
        {std::u16string{u'a', 0, u'b'}, "a"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Utf16_To_Utf8(FString(Case.Units)), Case.Bytes);
    }
}
