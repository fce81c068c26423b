#pragma once
// Opens a web link in the user's browser by handing it to the desktop's opener program ("xdg-open").
// The link travels as the opener's one argument, never through a shell, so nothing in it can run a
// command. The call returns once the opener has started; nothing is reported, whatever becomes of it.

#include "Core/String.h"
#include "Object/BlueprintFunctionLibrary.h"

#include <string>

class UHyperlink : public UBlueprintFunctionLibrary
{
    KAZ_DECLARE_CLASS(UHyperlink, UBlueprintFunctionLibrary)

public:
    static void OpenLink(FString _internetLink);

    // The program that opens links on this machine, looked up in PATH when it holds no "/".
    static void SetOpenerProgram(const std::string& Program);
    static std::string GetOpenerProgram();

    static constexpr const char* DefaultOpenerProgram = "xdg-open";
};
