/*
 * Checks how the options are written to a text file of eighteen values, one per line, and how they
 * are read back into a cache. A read with true goes to the file and refreshes the cache; a read
 * with false returns the cache as it is. Tests of partial or failed reads first load Previous(),
 * which differs from Example() in every value, so each field shows whether it came from the file
 * or kept its old value. The cache belongs to the machine context in scope, and each test has its
 * own context and temporary folder.
 */
#include "Settings/SaveOptionsFile.h"

#include "Core/MachineContext.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace
{
// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, so the caller's comparison fails without an exception.
std::string ReadBytes(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Bytes;
    Bytes << File.rdbuf();
    return Bytes.str();
}

// The arguments are matched by position, in the order of the lines in the file. Neighbours often
// share a type, so two swapped ones would still compile and end up on each other's lines.
void Write(const StrucOptionsData& O)
{
    USaveOptionsFile::WriteOptionInFile(O.m_musicvolume, O.m_soundvolume, O.m_Resolution, O.m_fullscreen,
                                        O.m_resolutionQuality, O.m_antiAliasing, O.m_ShadowQuality,
                                        O.m_EffectsQuality, O.m_PostProcessQuality, O.m_Occulus,
                                        O.m_axeInversion, O.m_axeVertical, O.m_axeHorizontal, O.m_Pseudo,
                                        O.m_TypeVaisseau, O.m_NomPartie, O.m_FichierInit, O.m_TypeVue);
}

// The options of the documented example.
StrucOptionsData Example()
{
    // Filled by position as well, so it depends on the field order of StrucOptionsData.
    return {80, 70, 2, true, 3, 2, 1, 0, 3, false, true, 50, 60, "Pilot", 1, "Arena", true, 0};
}

// Written out by hand, so that writing is checked against fixed bytes and not just against the
// reader. Bools are 1 or 0, and no line break follows the last value.
const char* const ExampleBytes = "80\n70\n2\n1\n3\n2\n1\n0\n3\n0\n1\n50\n60\nPilot\n1\nArena\n1\n0";

// Options whose every value differs from the example's, read first so that the cache holds them.
StrucOptionsData Previous()
{
    return {11, 12, 13, false, 14, 15, 16, 17, 18, true, false, 19, 20, "Old", 21, "OldMatch", false, 22};
}

// The first Values values of the file (in field order, names included) from the example, the later numbers
// and bools from Previous(), and a name that was not reached empty: what a reading that stops there gives.
StrucOptionsData ExampleUpTo(int32 Values)
{
    // For instance, 3 gives 80, 70 and 2 from the example, everything from m_fullscreen on from
    // Previous(), and both names empty.
    StrucOptionsData Result = Previous();
    const StrucOptionsData Written = Example();
    int32 Position = 0;
    const auto Take = [&](auto& Field, const auto& Value)
    {
        // The position advances on every call, taken or not, so the calls below must stay in file
        // order.
        if (Position++ < Values)
        {
            Field = Value;
        }
    };
    Take(Result.m_musicvolume, Written.m_musicvolume);
    Take(Result.m_soundvolume, Written.m_soundvolume);
    Take(Result.m_Resolution, Written.m_Resolution);
    Take(Result.m_fullscreen, Written.m_fullscreen);
    Take(Result.m_resolutionQuality, Written.m_resolutionQuality);
    Take(Result.m_antiAliasing, Written.m_antiAliasing);
    Take(Result.m_ShadowQuality, Written.m_ShadowQuality);
    Take(Result.m_EffectsQuality, Written.m_EffectsQuality);
    Take(Result.m_PostProcessQuality, Written.m_PostProcessQuality);
    Take(Result.m_Occulus, Written.m_Occulus);
    Take(Result.m_axeInversion, Written.m_axeInversion);
    Take(Result.m_axeVertical, Written.m_axeVertical);
    Take(Result.m_axeHorizontal, Written.m_axeHorizontal);
    Take(Result.m_Pseudo, Written.m_Pseudo);
    Take(Result.m_TypeVaisseau, Written.m_TypeVaisseau);
    Take(Result.m_NomPartie, Written.m_NomPartie);
    Take(Result.m_FichierInit, Written.m_FichierInit);
    Take(Result.m_TypeVue, Written.m_TypeVue);
    // The names are values 14 and 16. Unlike the numbers, a name that was not reached does not
    // keep its cached text.
    if (Values < 14)
    {
        Result.m_Pseudo = FString();
    }
    if (Values < 16)
    {
        Result.m_NomPartie = FString();
    }
    return Result;
}

StrucOptionsData WithPseudo(StrucOptionsData Options, const FString& Pseudo)
{
    Options.m_Pseudo = Pseudo;
    return Options;
}

class SaveOptionsFileTest : public testing::Test
{
protected:
    void SetUp() override { USaveOptionsFile::SetFileDirectory(Folder.GetPath()); }

    std::string FilePath() const { return Folder.File(USaveOptionsFile::FileName); }
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the next read. Any earlier content is dropped.
    void WriteRaw(const std::string& Bytes) const { std::ofstream(FilePath(), std::ios::binary) << Bytes; }
    // Writing alone does not touch the cache; the read with true is what loads it. The file stays
    // behind, so callers then replace or remove it.
    void LoadPrevious() const
    {
        Write(Previous());
        ASSERT_EQ(USaveOptionsFile::ReadOptionFile(true), Previous());
    }

    // Scope refers to Machine, so Machine has to be declared first; it is then also destroyed
    // after Scope.
    FMachineContext Machine;
    FMachineScope Scope{Machine};
    FTemporaryDirectory Folder;
};
} // namespace

TEST_F(SaveOptionsFileTest, FirstReadWithoutAFileGivesZerosFalseAndEmptyNames)
{
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(false), StrucOptionsData{});
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), StrucOptionsData{});
    // Neither kind of read creates the file.
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(SaveOptionsFileTest, WriteProducesTheExactLinesAndReadsBack)
{
    LoadPrevious();
    Write(Example());
    EXPECT_EQ(ReadBytes(FilePath()), ExampleBytes);
    // Writing leaves the cache alone until the next read of the file.
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(false), Previous());
    // This read brings the cache up to date, which the cached read after it confirms.
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Example());
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(false), Example());
}

// The cache read in place follows the reads of the file, not the writes, and is the machine's own.
TEST_F(SaveOptionsFileTest, CachedOptionsAreTheMachinesCacheInPlace)
{
    const StrucOptionsData& Cached = USaveOptionsFile::GetCachedOptions();
    EXPECT_EQ(Cached, StrucOptionsData{});
    LoadPrevious();
    Write(Example());
    EXPECT_EQ(Cached, Previous());
    USaveOptionsFile::ReadOptionFile(true);
    // The same address before and after shows that a read fills the existing cache object, so a
    // reference once taken stays current.
    EXPECT_EQ(&USaveOptionsFile::GetCachedOptions(), &Cached);
    EXPECT_EQ(Cached, Example());

    FMachineContext Other;
    FMachineScope OtherScope{Other};
    // The inner scope makes Other the current machine, whose cache is still untouched.
    EXPECT_EQ(USaveOptionsFile::GetCachedOptions(), StrucOptionsData{});
}

TEST_F(SaveOptionsFileTest, WriteReplacesTheWholeFileAndEncodesNamesPerCodeUnit)
{
    // Longer than the options text, so leftover x bytes would show if the old content were not cut
    // off.
    WriteRaw(std::string(5000, 'x'));
    StrucOptionsData Options = Example();
    // Written as a subtraction because 2147483648 itself does not fit an int32.
    Options.m_musicvolume = -2147483647 - 1;
    Options.m_Pseudo = FString(u"Pil\u00F6t");                       // two UTF-8 bytes
    // Six units: two for the pair, one for U+0000, three for "cut". The length is passed because
    // the zero would otherwise end the text. Each half is encoded by itself: D83D as ED A0 BD,
    // DE80 as ED BA 80.
    Options.m_NomPartie = FString::FromUnits(u"\U0001F680\0cut", 6); // a surrogate pair; U+0000 is a space
    Write(Options);
    EXPECT_EQ(ReadBytes(FilePath()), "-2147483648\n70\n2\n1\n3\n2\n1\n0\n3\n0\n1\n50\n60\nPil\xC3\xB6t\n1\n"
                                     "\xED\xA0\xBD\xED\xBA\x80 cut\n1\n0");
}

TEST_F(SaveOptionsFileTest, ReadingStopsAtTheFirstFailureAndAlwaysSetsTheNames)
{
    struct FCase
    {
        const char* Name;
        std::string Bytes;
        StrucOptionsData Expected;
    };
    // The first thirteen values, so whatever a case appends starts at m_Pseudo.
    const std::string Numbers = "80\n70\n2\n1\n3\n2\n1\n0\n3\n0\n1\n50\n60\n";
    // A name ends at white space: in "Red Leader" the name is "Red", then "Leader" fails as the
    // ship type, which leaves 14 values. A bool of 2 fails as value 4 and leaves 3. In the last
    // case "+60Pilot" needs no separator, because the number ends at the first character that is
    // not a digit.
    const FCase Cases[] = {
        {"a name with a space", Numbers + "Red Leader\n1\nArena\n1\n0", WithPseudo(ExampleUpTo(14), "Red")},
        // The empty line vanishes: the ship type's digits become the name and "Arena" fails as the ship type.
        {"an empty name", Numbers + "\n1\nArena\n1\n0", WithPseudo(ExampleUpTo(14), "1")},
        {"cut after eleven lines", "80\n70\n2\n1\n3\n2\n1\n0\n3\n0\n1\n", ExampleUpTo(11)},
        {"a bool of 2", "80\n70\n2\n2\n3\n2\n1\n0\n3\n0\n1\n50\n60\nPilot\n1\nArena\n1\n0", ExampleUpTo(3)},
        {"an int32 overflow", "2147483647\n2147483648\n" + std::string(ExampleBytes).substr(6),
         []
         {
             // The first number is the largest int32 and is still accepted. The second is one more
             // and ends the reading, so a single value comes from the file.
             StrucOptionsData Expected = ExampleUpTo(0);
             Expected.m_musicvolume = 2147483647;
             return Expected;
         }()},
        {"a sign without digits", "-\n70", ExampleUpTo(0)},
        {"an empty file", "", ExampleUpTo(0)},
        {"CR LF line ends",
         "80\r\n70\r\n2\r\n1\r\n3\r\n2\r\n1\r\n0\r\n3\r\n0\r\n1\r\n50\r\n60\r\nPilot\r\n1\r\nArena\r\n1\r\n0",
         Example()},
        {"a non-ASCII name", Numbers + "Pil\xC3\xB6t\n1\nArena\n1\n0", WithPseudo(Example(), "Pil??t")},
        {"values run together", "80 70\t2 1 3 2 1 0 3 0 1 50 +60Pilot 1 Arena 1 0 trailing", Example()},
    };
    for (const FCase& Case : Cases)
    {
        // Repeated for each case because the previous one changed the cache. It has to come before
        // WriteRaw, as it writes the file itself.
        LoadPrevious();
        WriteRaw(Case.Bytes);
        EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Case.Expected) << Case.Name;
    }
}

TEST_F(SaveOptionsFileTest, NamesKeepAtMostTheirLimitAndSkipTheRestOfTheWord)
{
    struct FCase
    {
        size_t PseudoBytes;
        size_t NomPartieBytes;
    };
    // Limits are 99 and 199 bytes: exactly full, one byte over, and far over.
    const FCase Cases[] = {
        {99, 199},
        {100, 200},
        {10 * 1024 * 1024, 10 * 1024 * 1024},
    };
    for (const FCase& Case : Cases)
    {
        // The values after each name show that the rest of the word is skipped. Otherwise the
        // hundredth "p" would be read as the ship type and end the reading there.
        WriteRaw("80\n70\n2\n1\n3\n2\n1\n0\n3\n0\n1\n50\n60\n" + std::string(Case.PseudoBytes, 'p') +
                 "\n1\n" + std::string(Case.NomPartieBytes, 'n') + "\n1\n0");
        StrucOptionsData Expected = Example();
        Expected.m_Pseudo = std::string(std::min<size_t>(Case.PseudoBytes, 99), 'p');
        Expected.m_NomPartie = std::string(std::min<size_t>(Case.NomPartieBytes, 199), 'n');
        EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Expected) << Case.PseudoBytes;
    }
}

// An empty file clears both names; a file that is missing or cannot be read leaves even those as
// cached.
TEST_F(SaveOptionsFileTest, MissingOrUnreadableFileLeavesTheCacheAsItWas)
{
    LoadPrevious();
    std::filesystem::remove(FilePath());
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Previous());

    // A directory under the file's name can be neither read nor written as a file.
    std::filesystem::create_directory(FilePath());
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Previous());
    // Nor can it be written: nothing happens.
    Write(Example());
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Previous());
}

TEST_F(SaveOptionsFileTest, AFifoInThePlaceOfTheFileNeverBlocksAndIsLeftAlone)
{
    LoadPrevious();
    std::filesystem::remove(FilePath());
    // Owner read and write permission is granted, so it is the kind of file that matters here and
    // not a refused access.
    ASSERT_EQ(mkfifo(FilePath().c_str(), 0600), 0);
    // An ordinary open of a FIFO waits for the other end; neither call may.
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Previous());
    Write(Example());
    // Also rules out a write that puts a regular file in the FIFO's place.
    EXPECT_TRUE(std::filesystem::is_fifo(FilePath()));
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Previous());
}

TEST_F(SaveOptionsFileTest, LineBreaksAndNulsInNamesBecomeSpacesSoEveryValueKeepsItsLine)
{
    // Each replaced character gives one space, so "\r\n" becomes two. The lengths of 6 are
    // explicit because U+0000 would otherwise end the literals.
    const struct
    {
        std::u16string Pseudo;
        std::u16string NomPartie;
        const char* PseudoLine;
        const char* NomPartieLine;
    } Cases[] = {
        {u"Red\nLeader", u"Arena", "Red Leader", "Arena"},
        {u"\r\nPilot", u"Big\rMatch\n", "  Pilot", "Big Match "},
        {std::u16string(u"\0Pilot", 6), std::u16string(u"Are\0na", 6), " Pilot", "Are na"},
    };
    for (const auto& Case : Cases)
    {
        StrucOptionsData Written = Example();
        Written.m_Pseudo = FString(Case.Pseudo);
        Written.m_NomPartie = FString(Case.NomPartie);
        Write(Written);
        std::istringstream Lines(ReadBytes(FilePath()));
        std::vector<std::string> Values;
        for (std::string Line; std::getline(Lines, Line);)
        {
            Values.push_back(Line);
        }
        // A line break left in a name would give more than 18 lines and shift the values after it.
        // Indexes 13 and 15 are the names, the 14th and 16th values.
        ASSERT_EQ(Values.size(), 18u) << Case.PseudoLine;
        EXPECT_EQ(Values[13], Case.PseudoLine);
        EXPECT_EQ(Values[15], Case.NomPartieLine);
        EXPECT_EQ(Values[17], "0");
    }

    // A name whose only trouble was a line break now reads back with every other value.
    StrucOptionsData Written = Example();
    // Written as "Pilot " with a trailing space, which the reader skips as white space before the
    // ship type.
    Written.m_Pseudo = FString(u"Pilot\n");
    Write(Written);
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(true), Example());
}

TEST_F(SaveOptionsFileTest, FileLivesInTheWorkingDirectoryUnlessAFolderIsSet)
{
    USaveOptionsFile::SetFileDirectory("");
    EXPECT_EQ(USaveOptionsFile::GetFilePath(), "SaveOptionsFile.txt");
    // The trailing slash is not doubled in the result. The path is only put together, so the
    // folder need not exist.
    USaveOptionsFile::SetFileDirectory("/some/folder/");
    EXPECT_EQ(USaveOptionsFile::GetFilePath(), "/some/folder/SaveOptionsFile.txt");
}
