/*
 * Reads the options file into Current and Edited, and writes Edited back through USaveOptionsFile.
 * Load inspects the path, reads the file in a scratch machine context to check its mark, and only
 * then reads it into the game's own cache. Apply cleans a copy of Edited, writes it and compares a
 * scratch read with it to learn whether the file took the values. Load has to run before Apply,
 * since it sets the Directory and FilePath that Apply uses. Both leave Current and Edited equal.
 */
#include "Client/Menus/OptionsEditor.h"

#include "Client/Menus/PlayerNameText.h"
#include "Settings/SaveOptionsFile.h"

#include "Core/MachineContext.h"

#include <algorithm>
#include <sys/stat.h>

namespace
{
// What stands at the options path. Load gives a different notice for each of the first two, and
// Apply accepts only File as readable.
enum class EFileState : uint8
{
    Missing,
    NotAFile,
    File,
};

// Only a regular file is read: a FIFO or a device could block the game or never end.
EFileState Inspect(const std::string& Path)
{
    struct stat Status;
    // stat follows symbolic links, so a link to a regular file counts as File. Any failure of the
    // call counts as Missing, not just an absent file.
    if (stat(Path.c_str(), &Status) != 0)
    {
        return EFileState::Missing;
    }
    return S_ISREG(Status.st_mode) ? EFileState::File : EFileState::NotAFile;
}

// Both sides are taken by value, so evening out the names here changes neither caller's options.
bool SameNumbers(StrucOptionsData Left, StrucOptionsData Right)
{
    // The file gives names back byte by byte ("?" for each byte of a non-ASCII character), so only the
    // numbers must come back exactly.
    Left.m_Pseudo = Right.m_Pseudo;
    Left.m_NomPartie = Right.m_NomPartie;
    return Left == Right;
}

// The file as it reads from scratch: every value the file does not give stays zero, so a file cut
// short or broken before its "initialised" mark reads without the mark, whatever was read before.
StrucOptionsData ReadFromScratch(const std::string& Directory)
{
    FMachineContext Scratch("options");
    FMachineScope Scope(Scratch);
    // Set again inside the scope, so this read does not rely on a directory chosen outside it.
    USaveOptionsFile::SetFileDirectory(Directory);
    return USaveOptionsFile::ReadOptionFile(true);
}

void Write(const StrucOptionsData& Options)
{
    // The arguments go by position and neighbours share a type: swapping the two volumes would
    // still compile, and Apply would notice only when they differ.
    USaveOptionsFile::WriteOptionInFile(
        Options.m_musicvolume, Options.m_soundvolume, Options.m_Resolution, Options.m_fullscreen,
        Options.m_resolutionQuality, Options.m_antiAliasing, Options.m_ShadowQuality,
        Options.m_EffectsQuality, Options.m_PostProcessQuality, Options.m_Occulus, Options.m_axeInversion,
        Options.m_axeVertical, Options.m_axeHorizontal, Options.m_Pseudo, Options.m_TypeVaisseau,
        Options.m_NomPartie, Options.m_FichierInit, Options.m_TypeVue);
}
} // namespace

// The values in use when no usable file was read, and the source of Apply's fallback names. Each
// number lies within the limits of ClampToControls.
StrucOptionsData FOptionsEditor::GetDefaults()
{
    StrucOptionsData Defaults;
    Defaults.m_musicvolume = 60;
    Defaults.m_soundvolume = 80;
    Defaults.m_Resolution = 0;
    Defaults.m_fullscreen = false;
    Defaults.m_resolutionQuality = 100;
    Defaults.m_antiAliasing = 2;
    Defaults.m_ShadowQuality = 2;
    Defaults.m_EffectsQuality = 2;
    Defaults.m_PostProcessQuality = 2;
    Defaults.m_Occulus = false;
    Defaults.m_axeInversion = false;
    Defaults.m_axeVertical = 50;
    Defaults.m_axeHorizontal = 50;
    Defaults.m_Pseudo = "Player";
    Defaults.m_TypeVaisseau = 0;
    Defaults.m_NomPartie = "KAZ";
    Defaults.m_FichierInit = false;
    Defaults.m_TypeVue = 0;
    return Defaults;
}

void FOptionsEditor::ClampToControls(StrucOptionsData& Options)
{
    using namespace OptionRanges;
    Options.m_musicvolume = std::clamp(Options.m_musicvolume, 0, MaxVolume);
    Options.m_soundvolume = std::clamp(Options.m_soundvolume, 0, MaxVolume);
    // Only the lower end is limited: the list this indexes is held by the menus, so an index past
    // its end passes through.
    Options.m_Resolution = std::max(Options.m_Resolution, 0);
    Options.m_resolutionQuality =
        std::clamp(Options.m_resolutionQuality, MinResolutionQuality, MaxResolutionQuality);
    Options.m_antiAliasing = std::clamp(Options.m_antiAliasing, 0, MaxAntiAliasing);
    Options.m_ShadowQuality = std::clamp(Options.m_ShadowQuality, 0, MaxQuality);
    Options.m_EffectsQuality = std::clamp(Options.m_EffectsQuality, 0, MaxQuality);
    Options.m_PostProcessQuality = std::clamp(Options.m_PostProcessQuality, 0, MaxQuality);
    Options.m_axeVertical = std::clamp(Options.m_axeVertical, MinSensitivity, MaxSensitivity);
    Options.m_axeHorizontal = std::clamp(Options.m_axeHorizontal, MinSensitivity, MaxSensitivity);
    // An index, so its highest value is one below the count: with ShipTypes at 4, a 7 becomes 3
    // and a -1 becomes 0.
    Options.m_TypeVaisseau = std::clamp(Options.m_TypeVaisseau, 0, ShipTypes - 1);
    Options.m_TypeVue = std::clamp(Options.m_TypeVue, 0, ViewTypes - 1);
    Options.m_Pseudo = CutPlayerName(Options.m_Pseudo);
}

void FOptionsEditor::Load(const std::string& InDirectory)
{
    Directory = InDirectory;
    USaveOptionsFile::SetFileDirectory(Directory);
    FilePath = USaveOptionsFile::GetFilePath();
    // Set before the file is looked at, so a branch that turns the file down only has to leave a
    // notice.
    Current = GetDefaults();
    switch (Inspect(FilePath))
    {
    case EFileState::Missing:
        Notice = "No options file yet (" + FilePath + "): the defaults are in use until you apply options.";
        break;
    case EFileState::NotAFile:
        Notice = "The options file " + FilePath + " is not a file: the defaults are in use.";
        break;
    case EFileState::File:
    {
        // The mark is checked on the scratch read first, so a damaged file does not reach the
        // game's cache.
        StrucOptionsData Read = ReadFromScratch(Directory);
        if (Read.m_FichierInit)
        {
            // The game's own cache, which the HUD reads, takes the file too.
            Read = USaveOptionsFile::ReadOptionFile(true);
            // A marked file can still hold numbers outside the controls, for example a volume of
            // 250, which becomes 100.
            ClampToControls(Read);
            Current = Read;
        }
        else
        {
            Notice = "The options file " + FilePath + " is damaged or unreadable: the defaults are in use.";
        }
        break;
    }
    }
    Edited = Current;
}

bool FOptionsEditor::Apply()
{
    StrucOptionsData Written = Edited;
    ClampToControls(Written);
    // Done before the write so that each name stays one word on its line: "Ann Lee" is stored as
    // "Ann_Lee", and an empty name as "Player".
    Written.m_Pseudo = MakeOptionsFileWord(CutPlayerName(Written.m_Pseudo), GetDefaults().m_Pseudo);
    Written.m_NomPartie = MakeOptionsFileWord(Written.m_NomPartie, GetDefaults().m_NomPartie);
    // Without the mark the next Load would call this file damaged and fall back to the defaults.
    Written.m_FichierInit = true;
    USaveOptionsFile::SetFileDirectory(Directory);
    Write(Written);

    const bool bReadable = Inspect(FilePath) == EFileState::File;
    // The write returns nothing that is looked at here, so success is judged by reading the file
    // back. Inspect comes first, which keeps the read away from anything but a regular file. The
    // comparison is with Written, not Edited, because clamping may have changed some numbers.
    if (!bReadable || !SameNumbers(ReadFromScratch(Directory), Written))
    {
        // The game goes on with the new values for this run; they are not kept.
        Notice = "The options could not be saved to " + FilePath + ".";
        Current = Written;
        Edited = Written;
        return false;
    }
    // Read outside the scratch context, so the game's cache takes the new values. The names come
    // back as the file gives them, so the controls may show a name other than the one typed.
    const StrucOptionsData Read = USaveOptionsFile::ReadOptionFile(true);
    Current = Read;
    Edited = Read;
    return true;
}

std::optional<std::string> FOptionsEditor::TakeNotice()
{
    std::optional<std::string> Taken = std::move(Notice);
    // A moved-from optional still holds a value, so without the reset the next call would hand out
    // a notice again.
    Notice.reset();
    return Taken;
}
