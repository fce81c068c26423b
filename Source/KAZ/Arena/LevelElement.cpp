#include "Arena/LevelElement.h"

#include "World/StaticMeshComponent.h"

KAZ_IMPLEMENT_CLASS(ALevelElement)

ALevelElement::ALevelElement()
{
    PrimaryActorTick.bCanEverTick = true;
    // Components are visible from the start; there is nothing to switch on.
    mesh_root = CreateDefaultSubobject<UStaticMeshComponent>("mesh_root");
    RootComponent = mesh_root;
    mesh_body = CreateDefaultSubobject<UStaticMeshComponent>("mesh_body");
    mesh_body->AttachTo(mesh_root, NAME_None, EAttachLocation::KeepRelativeOffset, false);
}
