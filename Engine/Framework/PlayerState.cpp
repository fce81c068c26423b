#include "Framework/PlayerState.h"

KAZ_IMPLEMENT_CLASS(APlayerState)
