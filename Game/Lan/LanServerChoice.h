#pragma once
// Which announced match a `kaz join` without an address takes: the one named, or else the first of the
// list as the menus show it.

#include "Core/Array.h"
#include "Session_Finder/LAN/Server_Info.h"

#include <optional>

// The entry whose name is MatchName (exactly); with an empty MatchName, the first entry. None when
// nothing fits.
std::optional<Server_Info> ChooseServer(const TArray<Server_Info>& Sorted, const FString& MatchName);
