#pragma once
// The current machine's console: its console variables (with the engine's defaults registered on first
// use, "sg.ResolutionQuality" = 100) and its console commands. Names compare without regard to letter
// case, as typed commands do.
//
// Exec runs one typed line: "Name arg arg..." calls the command registered under Name; otherwise, when
// Name is a variable, "Name value" sets it and "Name" alone logs its value. The runtime decides which
// machine's console a line goes to (a command typed on the host reaches the server's game mode).

#include "Core/Array.h"
#include "Core/ConsoleVariable.h"
#include "Core/String.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>

class IConsoleManager
{
public:
    IConsoleManager();
    IConsoleManager(const IConsoleManager&) = delete;
    IConsoleManager& operator=(const IConsoleManager&) = delete;

    // The current machine's console.
    static IConsoleManager& Get();

    // The variable named so, or nullptr. The pointer stays valid for the machine's lifetime.
    IConsoleVariable* FindConsoleVariable(const FString& Name) const;
    // The same for a name given as text, as game code does every frame: an ASCII name is looked up
    // without building a string.
    IConsoleVariable* FindConsoleVariable(const char* Name) const;
    // Registers a variable with its default; a name already registered keeps its variable and value.
    template <typename T>
    IConsoleVariable& RegisterConsoleVariable(const FString& Name, T Default, const FString& Help)
    {
        if (IConsoleVariable* Existing = FindConsoleVariable(Name))
        {
            return *Existing;
        }
        auto Variable = std::make_unique<IConsoleVariable>(Name, Default, Help);
        IConsoleVariable& Registered = *Variable;
        Variables.emplace(Name.ToLower(), std::move(Variable));
        return Registered;
    }

    // A command's handler receives the words typed after its name.
    using FConsoleCommandHandler = std::function<void(const TArray<FString>& Arguments)>;
    // Registers a command, replacing any handler already registered under that name.
    void RegisterConsoleCommand(const FString& Name, FConsoleCommandHandler Handler, const FString& Help);
    void UnregisterConsoleCommand(const FString& Name);
    bool IsConsoleCommandRegistered(const FString& Name) const;

    // Runs one typed line; true when a command or a variable took it.
    bool Exec(const FString& CommandLine);

private:
    struct FConsoleCommand
    {
        FString Name;
        FString Help;
        FConsoleCommandHandler Handler;
    };

    // Names are kept lowercased. An ASCII name given as text compares against them as it stands,
    // lowercased unit by unit.
    struct FAsciiName
    {
        std::string_view Text;
    };
    struct FNameLess
    {
        using is_transparent = void;
        bool operator()(const FString& Left, const FString& Right) const { return Left < Right; }
        bool operator()(const FString& Left, FAsciiName Right) const { return Compare(Left, Right) < 0; }
        bool operator()(FAsciiName Left, const FString& Right) const { return Compare(Right, Left) > 0; }
        static int Compare(const FString& Key, FAsciiName Name);
    };

    std::map<FString, std::unique_ptr<IConsoleVariable>, FNameLess> Variables;
    std::map<FString, FConsoleCommand> Commands;
};
