/*
 * Reads INI text through inih into a map of sections and answers typed lookups from it. Load and
 * Parse hand a new object to OnValue, which inih calls with each pair it reads. The getters go
 * through Find and convert the stored text anew on each call. Storing and finding both lowercase
 * the names, and must keep doing so for lookups to match.
 */
#include "Core/ConfigFile.h"

#include "Core/CString.h"

#include <ini.h>

int FConfigFile::OnValue(void* User, const char* Section, const char* Key, const char* Value)
{
    auto& File = *static_cast<FConfigFile*>(User);
    File.Sections[FString::FromUtf8(Section).ToLower()][FString::FromUtf8(Key).ToLower()] =
        FString::FromUtf8(Value);
    // inih takes nonzero as success; returning 0 would report this line as an error.
    return 1;
}

FConfigFile FConfigFile::Load(const std::string& Path)
{
    FConfigFile File;
    const int Result = ini_parse(Path.c_str(), &FConfigFile::OnValue, &File);
    // inih returns 0 on success, the number of the first bad line, or a negative value when the
    // file cannot be opened. Only a line number is kept, so a missing file looks like an empty
    // one.
    if (Result > 0)
    {
        File.FirstErrorLine = Result;
    }
    return File;
}

FConfigFile FConfigFile::Parse(std::string_view Text)
{
    FConfigFile File;
    // ini_parse_string needs a terminating null, which a string_view does not promise.
    const std::string Terminated(Text);
    const int Result = ini_parse_string(Terminated.c_str(), &FConfigFile::OnValue, &File);
    if (Result > 0)
    {
        File.FirstErrorLine = Result;
    }
    return File;
}

// The pointer leads into this object's map and is valid only as long as the object is.
const FString* FConfigFile::Find(const FString& Section, const FString& Key) const
{
    const auto FoundSection = Sections.find(Section.ToLower());
    if (FoundSection == Sections.end())
    {
        return nullptr;
    }
    const auto FoundKey = FoundSection->second.find(Key.ToLower());
    return FoundKey == FoundSection->second.end() ? nullptr : &FoundKey->second;
}

bool FConfigFile::GetString(const FString& Section, const FString& Key, FString& Out) const
{
    const FString* Value = Find(Section, Key);
    if (Value)
    {
        Out = *Value;
    }
    return Value != nullptr;
}

bool FConfigFile::GetInt(const FString& Section, const FString& Key, int32& Out) const
{
    const FString* Value = Find(Section, Key);
    if (Value)
    {
        Out = FCString::Atoi(*Value);
    }
    return Value != nullptr;
}

bool FConfigFile::GetFloat(const FString& Section, const FString& Key, float& Out) const
{
    const FString* Value = Find(Section, Key);
    if (Value)
    {
        Out = FCString::Atof(*Value);
    }
    return Value != nullptr;
}

bool FConfigFile::GetBool(const FString& Section, const FString& Key, bool& Out) const
{
    const FString* Value = Find(Section, Key);
    if (Value)
    {
        Out = FCString::ToBool(*Value);
    }
    return Value != nullptr;
}
