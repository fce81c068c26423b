/*
 * Runs one table of URL option strings through the three option lookups, so that presence, text
 * value and integer value are checked together for each input. A separate test covers the
 * splitting of a single key and value pair.
 */
#include "Framework/GameplayStatics.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace std::string_literals;

namespace
{
struct FOptionCase
{
    const char* Name;
    FString Options;
    FString Key;
    bool bHas;
    FString Value;
    int32 IntValue; // with a default of -7
};

// Cases print as their names, so test names stay short and the same from run to run.
void PrintTo(const FOptionCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class UrlOptionTest : public testing::TestWithParam<FOptionCase>
{
};

// The default of -7 differs from 0 on purpose of the table: it tells "no value to parse" apart
// from "text that parses to zero". A missing key or an empty value gives -7, while "abc" gives 0.
TEST_P(UrlOptionTest, ParsesLikeTheCLibrary)
{
    const FOptionCase& Case = GetParam();
    EXPECT_EQ(UGameplayStatics::HasOption(Case.Options, Case.Key), Case.bHas);
    EXPECT_EQ(UGameplayStatics::ParseOption(Case.Options, Case.Key), Case.Value);
    EXPECT_EQ(UGameplayStatics::GetIntOption(Case.Options, Case.Key, -7), Case.IntValue);
}

// Builds the 10000-unit keys and values, which show that length alone neither cuts an item short
// nor hides the one after it.
FString Repeated(char16_t Unit, int32 Count)
{
    return FString(std::u16string(static_cast<size_t>(Count), Unit));
}

// Integers follow leading digits and clamp to the int32 range, so "12abc" gives 12 and twenty
// nines give INT32_MAX. In the control character case the s suffix keeps the text after the
// embedded zero, and the split literal stops the hex escape from swallowing the 5. Case names
// become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Options, UrlOptionTest,
    testing::Values(
        FOptionCase{"Plain", "?Players=8?Time=10", "Time", true, "10", 10},
        FOptionCase{"KeyCaseIgnored", "?vavad_max_frags=20", "Vavad_Max_Frags", true, "20", 20},
        FOptionCase{"FirstItemWins", "?A=1?A=2", "A", true, "1", 1},
        FOptionCase{"Missing", "?A=1", "B", false, "", -7},
        FOptionCase{"KeyWithoutValue", "?Listen?A=1", "Listen", true, "", -7},
        FOptionCase{"EmptyValue", "?A=?B=2", "A", true, "", -7},
        FOptionCase{"EmptyKeyNamesNothing", "?=5?A=1", "", false, "", -7},
        FOptionCase{"EmptyItemsSkipped", "??A=3??", "A", true, "3", 3},
        FOptionCase{"MapNameBefore", "/Game/Maps/Arena?A=4", "A", true, "4", 4},
        FOptionCase{"PrefixIsNotTheKey", "?AB=1", "A", false, "", -7},
        FOptionCase{"ValueHoldsEquals", "?A=b=c", "A", true, "b=c", 0},
        FOptionCase{"Negative", "?A=-12", "A", true, "-12", -12},
        FOptionCase{"LeadingDigitsOnly", "?A=12abc", "A", true, "12abc", 12},
        FOptionCase{"Letters", "?A=abc", "A", true, "abc", 0},
        FOptionCase{"LeadingSpaces", "?A=  42", "A", true, "  42", 42},
        FOptionCase{"Huge", "?A=99999999999999999999", "A", true, "99999999999999999999", INT32_MAX},
        FOptionCase{"HugeNegative", "?A=-99999999999999999999", "A", true, "-99999999999999999999",
                    INT32_MIN},
        FOptionCase{"ControlCharacters",
                    FString(u"?A\x01=\x07\x00"
                            u"5?B=\t9"s),
                    "B", true, "\t9", 9},
        FOptionCase{"LongValue", "?A=" + Repeated(u'1', 10000), "A", true, Repeated(u'1', 10000), INT32_MAX},
        FOptionCase{"LongKey", "?" + Repeated(u'k', 10000) + "=1?A=2", "A", true, "2", 2},
        FOptionCase{"NoQuestionMark", "A=1", "A", true, "1", 1}),
    [](const testing::TestParamInfo<FOptionCase>& Info) { return std::string(Info.param.Name); });

TEST(UrlOptionTest, SplitsAPairAtItsFirstEquals)
{
    FString Key;
    FString Value;
    EXPECT_TRUE(UGameplayStatics::GetKeyValue("A=b=c", Key, Value));
    EXPECT_EQ(Key, "A");
    EXPECT_EQ(Value, "b=c");
    // Without an equals sign there is no pair, although HasOption still finds such a bare key.
    EXPECT_FALSE(UGameplayStatics::GetKeyValue("Listen", Key, Value));
}
} // namespace
