/*
 * Totals and empties a frame's instance lists; clearing keeps each list's memory, so an
 * FSceneItems filled every frame seldom allocates.
 */
#include "Client/Render/SceneItems.h"

size_t FSceneItems::Count() const
{
    size_t Total = 0;
    for (const auto& Shading : Batches)
    {
        for (const auto& Batch : Shading)
        {
            Total += Batch.size();
        }
    }
    return Total;
}

void FSceneItems::Clear()
{
    for (auto& Shading : Batches)
    {
        for (auto& Batch : Shading)
        {
            Batch.clear();
        }
    }
}
