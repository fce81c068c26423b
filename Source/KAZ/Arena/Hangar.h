#pragma once
// AHangar: an arena actor with no behaviour of its own; what a hangar shows or does is content.

#include "World/Actor.h"

class AHangar : public AActor
{
    KAZ_DECLARE_CLASS(AHangar, AActor)

public:
    AHangar();
};
