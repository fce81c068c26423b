/*
 * Takes the first entry in list order that fits, so among equal names the earliest wins.
 */
#include "Game/Lan/LanServerChoice.h"

std::optional<Server_Info> ChooseServer(const TArray<Server_Info>& Sorted, const FString& MatchName)
{
    for (const Server_Info& Entry : Sorted)
    {
        if (MatchName.IsEmpty() || Entry.Name == MatchName)
        {
            return Entry;
        }
    }
    return std::nullopt;
}
