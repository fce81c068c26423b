#pragma once
// Class lookup by asset path. Content classes register under the paths the game names them by; the
// module looks a path up once per process, in the constructor of the class that refers to it, through a
// function-local static TClassFinder, and every later construction reuses the result:
//
//   AMyActor::AMyActor()
//   {
//       static TClassFinder<AActor> ImpactFinder("/Game/Effects/BP_Impact.BP_Impact_C");
//       m_ImpactClass = ImpactFinder.Class;
//   }
//
// A path accepts the quoted form Blueprint'/Game/...' as well as the bare one. An unknown path gives the
// empty class, which every user checks.

#include "Object/SubclassOf.h"

// The class registered under AssetPath (bare or quoted), or null. Every call is a real lookup, counted.
UClass* FindClassByAssetPath(const FString& AssetPath);

// The bare path of a quoted one (Blueprint'/Game/X.X_C' gives /Game/X.X_C); other text unchanged.
FString StripAssetPathQuotes(const FString& AssetPath);

// How many lookups of this path (after stripping its quotes) the process has made.
int32 GetAssetPathLookupCount(const FString& AssetPath);

template <typename T> struct TClassFinder
{
    explicit TClassFinder(const FString& AssetPath) : Class(FindClassByAssetPath(AssetPath)) {}

    bool Succeeded() const { return static_cast<bool>(Class); }

    TSubclassOf<T> Class;
};
