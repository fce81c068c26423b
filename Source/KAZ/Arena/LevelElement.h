#pragma once
// ALevelElement: a piece of scenery made of two meshes, a root and a body attached to it. The level's
// content gives the meshes, their materials and their collision.

#include "World/Actor.h"

class UStaticMeshComponent;

class ALevelElement : public AActor
{
    KAZ_DECLARE_CLASS(ALevelElement, AActor)

public:
    ALevelElement();

    UStaticMeshComponent* mesh_root = nullptr;
    UStaticMeshComponent* mesh_body = nullptr;
};
