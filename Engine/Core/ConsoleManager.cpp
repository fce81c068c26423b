/*
 * Keeps a machine's console variables and commands in two maps keyed by lowercased name, and runs
 * typed lines against them. Exec splits a line into words and tries the first as a command, then
 * as a variable. Variables can also be found by plain ASCII text, through a comparator that works
 * on the stored keys directly. The instance lives in the current machine context, so each machine
 * has its own values.
 */
#include "Core/ConsoleManager.h"

#include "Core/Log.h"
#include "Core/MachineContext.h"

#include <algorithm>

namespace
{
bool IsSeparator(TCHAR Unit)
{
    return Unit == u' ' || Unit == u'\t' || Unit == u'\r' || Unit == u'\n';
}

// Runs of separators count as one, so no word is ever empty: "  a   b " gives "a" and "b". Quotes
// have no special meaning, so an argument cannot contain a space.
TArray<FString> SplitWords(const FString& Line)
{
    TArray<FString> Words;
    FString Word;
    for (const TCHAR Unit : Line.GetUnits())
    {
        if (IsSeparator(Unit))
        {
            if (!Word.IsEmpty())
            {
                Words.Add(Word);
                Word = FString();
            }
        }
        else
        {
            Word += Unit;
        }
    }
    // A word that ends with the line has no separator after it to add it in the loop.
    if (!Word.IsEmpty())
    {
        Words.Add(Word);
    }
    return Words;
}
} // namespace

IConsoleManager::IConsoleManager()
{
    RegisterConsoleVariable("sg.ResolutionQuality", 100.0f,
                            "Rendering resolution, in percent of the display's");
}

IConsoleManager& IConsoleManager::Get()
{
    return FMachineContext::Current().GetLocal<IConsoleManager>();
}

IConsoleVariable* IConsoleManager::FindConsoleVariable(const FString& Name) const
{
    const auto Found = Variables.find(Name.ToLower());
    return Found == Variables.end() ? nullptr : Found->second.get();
}

IConsoleVariable* IConsoleManager::FindConsoleVariable(const char* Name) const
{
    // A null name is looked up as empty text.
    const std::string_view Text = Name ? std::string_view(Name) : std::string_view();
    // Bytes from 0x80 up are parts of encoded characters, which cannot be compared one by one with
    // UTF-16 units, so such names take the FString route.
    if (std::any_of(Text.begin(), Text.end(),
                    [](char Byte) { return static_cast<unsigned char>(Byte) >= 0x80; }))
    {
        return FindConsoleVariable(FString(Name));
    }
    const auto Found = Variables.find(FAsciiName{Text});
    return Found == Variables.end() ? nullptr : Found->second.get();
}

// Negative when Key sorts before Name, positive when after, 0 when equal. It must agree with the
// FString order the map is sorted by, or find would miss entries. Key "sg.a" against "SG.B" gives
// -1: the first three units match once lowercased, then 'a' is below 'b'.
int IConsoleManager::FNameLess::Compare(const FString& Key, FAsciiName Name)
{
    const std::u16string& Units = Key.GetUnits();
    const size_t Common = std::min(Units.size(), Name.Text.size());
    for (size_t Index = 0; Index < Common; ++Index)
    {
        char Byte = Name.Text[Index];
        if (Byte >= 'A' && Byte <= 'Z')
        {
            Byte = static_cast<char>(Byte - 'A' + 'a');
        }
        const char16_t Unit = static_cast<char16_t>(static_cast<unsigned char>(Byte));
        if (Units[Index] != Unit)
        {
            return Units[Index] < Unit ? -1 : 1;
        }
    }
    // When the common part is equal the shorter name sorts first, so key "fov" against "fovscale"
    // gives -1.
    return Units.size() < Name.Text.size() ? -1 : (Units.size() > Name.Text.size() ? 1 : 0);
}

void IConsoleManager::RegisterConsoleCommand(const FString& Name, FConsoleCommandHandler Handler,
                                             const FString& Help)
{
    Commands[Name.ToLower()] = FConsoleCommand{Name, Help, std::move(Handler)};
}

void IConsoleManager::UnregisterConsoleCommand(const FString& Name)
{
    Commands.erase(Name.ToLower());
}

bool IConsoleManager::IsConsoleCommandRegistered(const FString& Name) const
{
    return Commands.count(Name.ToLower()) != 0;
}

bool IConsoleManager::Exec(const FString& CommandLine)
{
    TArray<FString> Words = SplitWords(CommandLine);
    if (Words.IsEmpty())
    {
        return false;
    }
    // Copied before RemoveAt takes the word out of the array.
    const FString Name = Words[0];
    Words.RemoveAt(0);

    const auto Command = Commands.find(Name.ToLower());
    // A command registered with an empty handler is passed over, so the line can still reach a
    // variable of that name.
    if (Command != Commands.end() && Command->second.Handler)
    {
        // A copy, so that a handler may unregister its own command.
        const FConsoleCommandHandler Handler = Command->second.Handler;
        Handler(Words);
        return true;
    }
    if (IConsoleVariable* Variable = FindConsoleVariable(Name))
    {
        if (!Words.IsEmpty())
        {
            // Further words are ignored: "Name 5 6" sets 5.
            Variable->Set(Words[0]);
        }
        // Logged after the set, so it shows the value as converted: "abc" given to an Int variable
        // logs 0.
        KAZ_LOG("IConsoleManager::Exec %s = %s", Variable->GetName(), Variable->GetString());
        return true;
    }
    return false;
}
