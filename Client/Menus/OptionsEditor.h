#pragma once
// FOptionsEditor: the options screen's state over the options file. At start it reads the file (the
// whole file or nothing: a missing, unreadable or damaged one leaves the defaults, and the screen is
// told so once); the screen edits a copy; Apply writes the copy to the file and reads it back, so the
// options the game holds (and the HUD reads) are what the file now says.
//
// The file keeps each name as one word on a line of its own, so Apply stores names with their spaces
// replaced and never empty; m_FichierInit marks a file this game has written, and a file without the
// mark counts as damaged.

#include "Settings/StrucOptionsData.h"

#include <optional>
#include <string>

// The values a control offers, for the fields that have a fixed range.
namespace OptionRanges
{
inline constexpr int32 MaxVolume = 100;
inline constexpr int32 MinResolutionQuality = 25;
inline constexpr int32 MaxResolutionQuality = 100;
// Off, 2x, 4x, 8x multisampling.
inline constexpr int32 MaxAntiAliasing = 3;
// Low, medium, high, epic.
inline constexpr int32 MaxQuality = 3;
inline constexpr int32 MinSensitivity = 1;
inline constexpr int32 MaxSensitivity = 100;
inline constexpr int32 ShipTypes = 4;
// First person, third person.
inline constexpr int32 ViewTypes = 2;
} // namespace OptionRanges

class FOptionsEditor
{
public:
    static StrucOptionsData GetDefaults();

    // Reads the options file of Directory (empty: the working directory).
    void Load(const std::string& Directory);

    // The values the controls edit.
    StrucOptionsData& GetEdited() { return Edited; }
    const StrucOptionsData& GetEdited() const { return Edited; }
    // The values the game uses: the last ones read or applied.
    const StrucOptionsData& GetCurrent() const { return Current; }
    bool HasChanges() const { return !(Edited == Current); }

    // Writes the edited values and reads them back; false, with a notice, when the file did not take them.
    bool Apply();
    // Puts the controls back to the values in use.
    void Revert() { Edited = Current; }

    // What the screen should tell the player about the file, once; empty when all went well.
    std::optional<std::string> TakeNotice();
    const std::string& GetFilePath() const { return FilePath; }

    // Values a control cannot show are brought into its range.
    static void ClampToControls(StrucOptionsData& Options);

private:
    std::string Directory;
    std::string FilePath;
    StrucOptionsData Current = GetDefaults();
    StrucOptionsData Edited = GetDefaults();
    std::optional<std::string> Notice;
};
