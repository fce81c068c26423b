#pragma once
// One parsed configuration file: sections of "Key=Value" lines, read with inih. Sections and keys compare
// without regard to letter case; a key given twice in a section keeps its last value. Once loaded it
// does not change.
//
// The typed getters report whether the key exists and leave Out untouched when it does not. Numbers are
// read with the C library's rules (FCString): "12abc" reads 12, "abc" reads 0.

#include "Core/String.h"

#include <map>
#include <string>
#include <string_view>

class FConfigFile
{
public:
    // A missing or unreadable file gives an empty configuration.
    static FConfigFile Load(const std::string& Path);
    static FConfigFile Parse(std::string_view Text);

    bool GetString(const FString& Section, const FString& Key, FString& Out) const;
    bool GetInt(const FString& Section, const FString& Key, int32& Out) const;
    bool GetFloat(const FString& Section, const FString& Key, float& Out) const;
    bool GetBool(const FString& Section, const FString& Key, bool& Out) const;

    bool IsEmpty() const { return Sections.empty(); }
    // The first line inih could not read (the lines around it are still taken), 0 when there was none.
    int32 GetFirstErrorLine() const { return FirstErrorLine; }

private:
    static int OnValue(void* User, const char* Section, const char* Key, const char* Value);
    const FString* Find(const FString& Section, const FString& Key) const;

    std::map<FString, std::map<FString, FString>> Sections;
    int32 FirstErrorLine = 0;
};
