/*
 * Stores the state as given; whether the move is legal isn't checked here.
 */
#include "Net/NetConnection.h"

#include "World/Actor.h"

void FNetConnection::SetState(ENetConnectionState NewState)
{
    State = NewState;
}
