#pragma once
// A console variable: a named, typed setting that code reads at run time and the console can change
// ("sg.ResolutionQuality 50"). Reading converts between the types as the console does.

#include "Core/String.h"

#include <variant>

enum class EConsoleVariableType : uint8
{
    Int,
    Float,
    Bool,
    String,
};

class IConsoleVariable
{
public:
    IConsoleVariable(FString InName, int32 Default, FString InHelp);
    IConsoleVariable(FString InName, float Default, FString InHelp);
    IConsoleVariable(FString InName, bool Default, FString InHelp);
    IConsoleVariable(FString InName, const FString& Default, FString InHelp);

    const FString& GetName() const { return Name; }
    const FString& GetHelp() const { return Help; }
    EConsoleVariableType GetType() const { return static_cast<EConsoleVariableType>(Value.index()); }

    int32 GetInt() const;
    float GetFloat() const;
    bool GetBool() const;
    FString GetString() const;

    // The text is read as the variable's type: numbers with the C library's rules, bools as FCString::ToBool.
    void Set(const FString& Text);
    void Set(const char* Text) { Set(FString(Text)); }
    void Set(int32 NewValue);
    void Set(float NewValue);
    void Set(bool NewValue);

private:
    FString Name;
    FString Help;
    // Alternatives in the order of EConsoleVariableType.
    std::variant<int32, float, bool, FString> Value;
};
