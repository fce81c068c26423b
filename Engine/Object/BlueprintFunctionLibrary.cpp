/*
 * Supplies the definitions behind the class declaration macro in the header.
 */
#include "Object/BlueprintFunctionLibrary.h"

KAZ_IMPLEMENT_CLASS(UBlueprintFunctionLibrary)
