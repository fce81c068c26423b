/*
 * Pins down how strings convert, search and format, and how arrays add, find and remove.
 * Conversion works in UTF-16 units, so lengths and indices count units, not characters.
 */
#include "Core/String.h"
#include "Core/Array.h"

#include <gtest/gtest.h>

TEST(StringTest, Utf8RoundTripCombinesSurrogatePairs)
{
    const FString Text = FString::FromUtf8("\xC3\xA9\xF0\x9F\x9A\x80!");
    ASSERT_EQ(Text.Len(), 4); // é, a surrogate pair, !
    EXPECT_EQ(Text[0], u'\u00E9');
    // U+1F680 less 0x10000 is 0xF680; its upper ten bits, 0x3D, added to 0xD800 give this first
    // half of the pair.
    EXPECT_EQ(Text[1], 0xD83D);
    EXPECT_EQ(Text.ToUtf8(), "\xC3\xA9\xF0\x9F\x9A\x80!");
}

TEST(StringTest, MalformedUtf8BecomesReplacementCharacters)
{
    struct FCase
    {
        const char* Bytes;
        // One replacement per rejected byte in these cases, so the two overlong bytes give 2.
        int32 Units;
    };
    const FCase Cases[] = {
        {"\xC3", 1},         // truncated sequence
        {"\xC0\xAF", 2},     // overlong
        {"\xED\xA0\x80", 3}, // an encoded surrogate
        {"\xFF", 1},
    };
    for (const FCase& Case : Cases)
    {
        const FString Text = FString::FromUtf8(Case.Bytes);
        ASSERT_EQ(Text.Len(), Case.Units) << Case.Bytes;
        for (int32 Index = 0; Index < Text.Len(); ++Index)
        {
            EXPECT_EQ(Text[Index], 0xFFFD);
        }
    }
}

TEST(StringTest, SearchIgnoresCaseUnlessAsked)
{
    const FString Tag = "Spawn_ps_03";
    EXPECT_TRUE(Tag.Contains("PS"));
    EXPECT_FALSE(Tag.Contains("PS", ESearchCase::CaseSensitive));
    EXPECT_EQ(Tag.Find("_"), 5);
    // Starting at 6 skips the underscore at 5.
    EXPECT_EQ(Tag.Find("_", ESearchCase::IgnoreCase, 6), 8);
    EXPECT_EQ(Tag.Left(5), FString("Spawn"));
    EXPECT_EQ(Tag.Left(100), Tag);
    EXPECT_EQ(Tag.Left(-1), FString());
}

TEST(StringTest, PrintfFormsUsedByLogLines)
{
    EXPECT_EQ(FString::Printf("%s::%s %i", FString("A"), "B", 42), FString("A::B 42"));
    EXPECT_EQ(FString::Printf("%.2f%%", 1.5f), FString("1.50%"));
    EXPECT_EQ(FString::Printf("%i", -7), FString("-7"));
    // A specifier without an argument prints nothing, while an unknown one stays as written.
    EXPECT_EQ(FString::Printf("missing %i"), FString("missing "));
    EXPECT_EQ(FString::Printf("%q stays"), FString("%q stays"));
}

TEST(ArrayTest, EngineOperations)
{
    TArray<int32> Values{3, 1, 3};
    EXPECT_EQ(Values.Num(), 3);
    EXPECT_EQ(Values.Add(7), 3);
    EXPECT_EQ(Values.Find(3), 0);
    // Removes both threes and returns how many went.
    EXPECT_EQ(Values.Remove(3), 2);
    EXPECT_EQ(Values, (TArray<int32>{1, 7}));
    EXPECT_FALSE(Values.IsValidIndex(2));
    Values.Empty();
    // Emptying also gives the storage back.
    EXPECT_EQ(Values.capacity(), 0u);
}
