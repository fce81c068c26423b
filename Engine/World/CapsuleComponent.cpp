/*
 * Holds only the class implementation macro; the header builds the capsule shape.
 */
#include "World/CapsuleComponent.h"

KAZ_IMPLEMENT_CLASS(UCapsuleComponent)
