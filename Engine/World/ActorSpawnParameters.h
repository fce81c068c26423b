#pragma once
// FActorSpawnParameters: the options of UWorld::SpawnActor.

#include "Core/Name.h"

class AActor;

struct FActorSpawnParameters
{
    // The new actor's name; a unique one is made when empty.
    FName Name;
    AActor* Owner = nullptr;
    // Never refuse the spot because of blocking geometry there.
    bool bNoCollisionFail = false;
    // Do not fail for any reason a spawn may otherwise fail for (a refused spot still refuses unless
    // bNoCollisionFail is set too).
    bool bNoFail = false;
    // Leave begin-play to the caller (AActor::DispatchBeginPlay), e.g. to set up a replica first.
    bool bDeferBeginPlay = false;
};
