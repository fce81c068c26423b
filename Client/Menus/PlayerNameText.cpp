/*
 * Cuts player names to length and replaces, one unit for one "_", the characters that a URL option
 * or the options file would misread.
 */
#include "Client/Menus/PlayerNameText.h"

namespace
{
bool IsControl(TCHAR Unit)
{
    return Unit < 0x20 || Unit == 0x7F;
}

bool IsWhitespace(TCHAR Unit)
{
    // The bytes the options file's reader splits words at.
    return Unit == u' ' || (Unit >= u'\t' && Unit <= u'\r');
}
} // namespace

FString CutPlayerName(const FString& Name)
{
    return Name.Left(MaxPlayerNameUnits);
}

FString MakeJoinName(const FString& Name)
{
    FString Safe = CutPlayerName(Name);
    for (TCHAR& Unit : Safe.GetUnitsMutable())
    {
        if (Unit == u'?' || Unit == u'=' || IsControl(Unit))
        {
            Unit = u'_';
        }
    }
    return Safe;
}

FString MakeOptionsFileWord(const FString& Name, const FString& Fallback)
{
    FString Word = Name;
    for (TCHAR& Unit : Word.GetUnitsMutable())
    {
        if (IsWhitespace(Unit) || IsControl(Unit))
        {
            Unit = u'_';
        }
    }
    // Only a name with no units gets Fallback: two spaces have already become "__" and are kept.
    return Word.IsEmpty() ? Fallback : Word;
}
