/*
 * Turns the typed arguments of a printf-style call into one uniform type at compile time, so that
 * a single non-template routine can read them at run time. Printf passes each argument through
 * MakeArgument and hands the resulting vector to Format in call order. The tag comes from the
 * argument's C++ type, not from the conversion letter in the format string.
 */
#pragma once
// The machinery behind FString::Printf: each argument is turned into a tagged value, then one routine walks
// the format. Unknown conversions are copied through as they stand; a missing argument prints nothing.

#include "Core/String.h"

#include <string>
#include <type_traits>
#include <vector>

namespace StringFormat
{
// Kind says which one of the value fields was filled; the others keep their defaults, so a reader
// must check Kind first.
struct FArgument
{
    enum class EKind
    {
        Signed,
        Unsigned,
        Floating,
        Text,
        Pointer,
    };
    EKind Kind = EKind::Signed;
    long long Signed = 0;
    unsigned long long Unsigned = 0;
    double Floating = 0.0;
    FString Text;
    const void* Pointer = nullptr;
};

// The first matching branch wins, so bool and the character pointers must be tested before the
// broader integral and pointer cases.
template <typename T> FArgument MakeArgument(const T& Value)
{
    FArgument Argument;
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, FString>)
    {
        Argument.Kind = FArgument::EKind::Text;
        Argument.Text = Value;
    }
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
    {
        Argument.Kind = FArgument::EKind::Text;
        const char* Pointer = Value;
        // A null string pointer becomes the text "(null)" instead of being read.
        Argument.Text = FString(Pointer ? Pointer : "(null)");
    }
    else if constexpr (std::is_same_v<D, const TCHAR*> || std::is_same_v<D, TCHAR*>)
    {
        Argument.Kind = FArgument::EKind::Text;
        const TCHAR* Pointer = Value;
        Argument.Text = FString(Pointer ? Pointer : u"(null)");
    }
    else if constexpr (std::is_same_v<D, std::string>)
    {
        Argument.Kind = FArgument::EKind::Text;
        Argument.Text = FString(Value);
    }
    else if constexpr (std::is_same_v<D, bool>)
    {
        // bool is an unsigned integral type in C++; caught here, true is stored as signed 1.
        Argument.Kind = FArgument::EKind::Signed;
        Argument.Signed = Value ? 1 : 0;
    }
    else if constexpr (std::is_floating_point_v<D>)
    {
        Argument.Kind = FArgument::EKind::Floating;
        Argument.Floating = static_cast<double>(Value);
    }
    else if constexpr (std::is_enum_v<D>)
    {
        Argument.Kind = FArgument::EKind::Signed;
        // The explicit cast is needed because a scoped enum has no implicit conversion to a
        // number.
        Argument.Signed = static_cast<long long>(Value);
    }
    else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>)
    {
        Argument.Kind = FArgument::EKind::Signed;
        Argument.Signed = static_cast<long long>(Value);
    }
    else if constexpr (std::is_integral_v<D>)
    {
        Argument.Kind = FArgument::EKind::Unsigned;
        Argument.Unsigned = static_cast<unsigned long long>(Value);
    }
    else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>)
    {
        Argument.Kind = FArgument::EKind::Pointer;
        Argument.Pointer = static_cast<const void*>(Value);
    }
    else if constexpr (std::is_array_v<T>)
    {
        Argument.Kind = FArgument::EKind::Text;
        Argument.Text = FString(static_cast<const char*>(Value));
    }
    else
    {
        // The condition depends on T, so it fails only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(T) == 0, "FString::Printf: unsupported argument type");
    }
    return Argument;
}

FString Format(const char* Format, const std::vector<FArgument>& Arguments);
} // namespace StringFormat

template <typename... Args> FString FString::Printf(const char* Format, const Args&... Arguments)
{
    // Braced initialisation evaluates the pack from left to right, so element 0 is the first
    // argument.
    return StringFormat::Format(
        Format, std::vector<StringFormat::FArgument>{StringFormat::MakeArgument(Arguments)...});
}
