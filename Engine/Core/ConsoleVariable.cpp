/*
 * Holds one value whose type the constructor fixes, and converts on the way in and out. The
 * getters convert from the stored type to the one asked for; each Set converts its argument to the
 * stored type, so a variable never changes type. Text is read through FCString and written through
 * Printf. The switches depend on the variant's alternatives standing in the enum's order.
 */
#include "Core/ConsoleVariable.h"

#include "Core/CString.h"

#include <cmath>
#include <limits>

namespace
{
// float to int32 truncating toward zero; NaN gives 0 and values beyond the range the nearest limit.
int32 TruncateToInt(float Number)
{
    // Tested first because NaN fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(Number))
    {
        return 0;
    }
    // The int32 maximum, 2147483647, has no exact float, so the test uses the next power of two.
    // The largest float below it, 2147483520, still fits the cast.
    if (Number >= 2147483648.0f)
    {
        return std::numeric_limits<int32>::max();
    }
    if (Number <= -2147483648.0f)
    {
        return std::numeric_limits<int32>::min();
    }
    return static_cast<int32>(Number);
}
} // namespace

IConsoleVariable::IConsoleVariable(FString InName, int32 Default, FString InHelp)
    : Name(std::move(InName)), Help(std::move(InHelp)), Value(Default)
{
}

IConsoleVariable::IConsoleVariable(FString InName, float Default, FString InHelp)
    : Name(std::move(InName)), Help(std::move(InHelp)), Value(Default)
{
}

IConsoleVariable::IConsoleVariable(FString InName, bool Default, FString InHelp)
    : Name(std::move(InName)), Help(std::move(InHelp)), Value(Default)
{
}

// Default must already be an FString: a string literal converts to bool by a built-in conversion,
// which overload resolution prefers.
IConsoleVariable::IConsoleVariable(FString InName, const FString& Default, FString InHelp)
    : Name(std::move(InName)), Help(std::move(InHelp)), Value(Default)
{
}

int32 IConsoleVariable::GetInt() const
{
    switch (GetType())
    {
    case EConsoleVariableType::Int:
        return std::get<int32>(Value);
    case EConsoleVariableType::Float:
        return TruncateToInt(std::get<float>(Value));
    case EConsoleVariableType::Bool:
        return std::get<bool>(Value) ? 1 : 0;
    case EConsoleVariableType::String:
        // Words that ToBool knows are not numbers, so "on" reads 0 here although GetBool gives
        // true.
        return FCString::Atoi(std::get<FString>(Value));
    }
    // Every enumerator returns above; this only covers an index outside them.
    return 0;
}

float IConsoleVariable::GetFloat() const
{
    switch (GetType())
    {
    case EConsoleVariableType::Int:
        // Beyond 16777216 a float cannot hold every integer: 16777217 reads as 16777216.
        return static_cast<float>(std::get<int32>(Value));
    case EConsoleVariableType::Float:
        return std::get<float>(Value);
    case EConsoleVariableType::Bool:
        return std::get<bool>(Value) ? 1.0f : 0.0f;
    case EConsoleVariableType::String:
        return FCString::Atof(std::get<FString>(Value));
    }
    return 0.0f;
}

bool IConsoleVariable::GetBool() const
{
    switch (GetType())
    {
    case EConsoleVariableType::Int:
        return std::get<int32>(Value) != 0;
    case EConsoleVariableType::Float:
        // Compared without truncating, so 0.5 is true here while GetInt gives 0.
        return std::get<float>(Value) != 0.0f;
    case EConsoleVariableType::Bool:
        return std::get<bool>(Value);
    case EConsoleVariableType::String:
        return FCString::ToBool(std::get<FString>(Value));
    }
    return false;
}

FString IConsoleVariable::GetString() const
{
    switch (GetType())
    {
    case EConsoleVariableType::Int:
        return FString::Printf("%i", std::get<int32>(Value));
    case EConsoleVariableType::Float:
        // %g keeps six significant digits: 100.0f shows as "100" and 0.1234567f as "0.123457".
        return FString::Printf("%g", std::get<float>(Value));
    case EConsoleVariableType::Bool:
        return std::get<bool>(Value) ? FString("true") : FString("false");
    case EConsoleVariableType::String:
        return std::get<FString>(Value);
    }
    return FString();
}

void IConsoleVariable::Set(const FString& Text)
{
    switch (GetType())
    {
    case EConsoleVariableType::Int:
        // The type of the assigned expression selects the variant's alternative, so each branch
        // must yield exactly the type of its case; otherwise GetType would change.
        Value = FCString::Atoi(Text);
        break;
    case EConsoleVariableType::Float:
        // Boolean words are not understood here: "true" stores 0, whereas Set(true) stores 1.
        Value = FCString::Atof(Text);
        break;
    case EConsoleVariableType::Bool:
        Value = FCString::ToBool(Text);
        break;
    case EConsoleVariableType::String:
        Value = Text;
        break;
    }
}

void IConsoleVariable::Set(int32 NewValue)
{
    switch (GetType())
    {
    case EConsoleVariableType::Int:
        Value = NewValue;
        break;
    case EConsoleVariableType::Float:
        Value = static_cast<float>(NewValue);
        break;
    case EConsoleVariableType::Bool:
        Value = NewValue != 0;
        break;
    case EConsoleVariableType::String:
        Value = FString::Printf("%i", NewValue);
        break;
    }
}

void IConsoleVariable::Set(float NewValue)
{
    switch (GetType())
    {
    case EConsoleVariableType::Int:
        // Drops the fraction, so 50.9 is stored as 50; NaN is stored as 0.
        Value = TruncateToInt(NewValue);
        break;
    case EConsoleVariableType::Float:
        Value = NewValue;
        break;
    case EConsoleVariableType::Bool:
        Value = NewValue != 0.0f;
        break;
    case EConsoleVariableType::String:
        // The text keeps only %g's six digits, so GetFloat may return a slightly different number
        // later.
        Value = FString::Printf("%g", NewValue);
        break;
    }
}

void IConsoleVariable::Set(bool NewValue)
{
    switch (GetType())
    {
    case EConsoleVariableType::Int:
        Value = NewValue ? 1 : 0;
        break;
    case EConsoleVariableType::Float:
        Value = NewValue ? 1.0f : 0.0f;
        break;
    case EConsoleVariableType::Bool:
        Value = NewValue;
        break;
    case EConsoleVariableType::String:
        // ToBool reads these words back, so GetBool returns NewValue; GetInt gives 0 for both.
        Value = NewValue ? FString("true") : FString("false");
        break;
    }
}
