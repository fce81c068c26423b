#pragma once
// UActorComponent: a part of an actor. Its outer is the actor that owns it; it is registered with the
// actor's world while the actor is in play (that is when a primitive component's body enters the
// world's collision scene).

#include "Object/Object.h"

class AActor;

class UActorComponent : public UObject
{
    KAZ_DECLARE_CLASS(UActorComponent, UObject)

public:
    AActor* GetOwner() const;

    bool IsRegistered() const { return bRegistered; }
    // Enters the owner's world; nothing happens without a world or when already registered.
    void RegisterComponent();
    void UnregisterComponent();

protected:
    virtual void OnRegister() {}
    virtual void OnUnregister() {}

private:
    bool bRegistered = false;
};
