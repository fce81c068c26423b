#pragma once
// FName: a name used as an identifier (tags, event names, property names). Names compare by their text.

#include "Core/String.h"

class FName
{
public:
    FName() = default;
    FName(const char* Text) : Text(Text) {}
    FName(const FString& InText) : Text(InText) {}

    const FString& ToString() const { return Text; }
    bool IsNone() const { return Text.IsEmpty(); }

    friend bool operator==(const FName& A, const FName& B) { return A.Text == B.Text; }
    friend bool operator<(const FName& A, const FName& B) { return A.Text < B.Text; }

private:
    FString Text;
};

inline const FName NAME_None;
