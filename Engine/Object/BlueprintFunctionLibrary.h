#pragma once
// UBlueprintFunctionLibrary: the base of classes that only gather static functions for the game's
// scripts. Nothing builds instances of them but their class's default object.

#include "Object/Object.h"

class UBlueprintFunctionLibrary : public UObject
{
    KAZ_DECLARE_CLASS(UBlueprintFunctionLibrary, UObject)
};
