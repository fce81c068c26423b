#include "World/Collision/StillBoundsTree.h"

#include <algorithm>

void FStillBoundsTree::Build(std::vector<FItem> InItems)
{
    Items.clear();
    for (const FItem& Item : InItems)
    {
        if (Item.Data)
        {
            Items.push_back(Item);
        }
    }
    NumRemoved = 0;
    Nodes.clear();
    if (!Items.empty())
    {
        Nodes.reserve(Items.size());
        BuildRange(0, static_cast<int32_t>(Items.size()));
    }
}

void FStillBoundsTree::Remove(int32_t Index)
{
    if (Items[Index].Data)
    {
        Items[Index].Data = nullptr;
        ++NumRemoved;
    }
}

int32_t FStillBoundsTree::BuildRange(int32_t Begin, int32_t End)
{
    const int32_t Index = static_cast<int32_t>(Nodes.size());
    Nodes.emplace_back();
    btDbvtVolume Bounds = Items[Begin].Bounds;
    btVector3 CentreMin = Bounds.Center();
    btVector3 CentreMax = CentreMin;
    for (int32_t Item = Begin + 1; Item < End; ++Item)
    {
        Merge(Bounds, Items[Item].Bounds, Bounds);
        const btVector3 Centre = Items[Item].Bounds.Center();
        CentreMin.setMin(Centre);
        CentreMax.setMax(Centre);
    }
    Nodes[Index].Bounds = Bounds;
    if (End - Begin <= LeafItems)
    {
        Nodes[Index].First = Begin;
        Nodes[Index].Count = End - Begin;
        return Index;
    }
    const int Axis = (CentreMax - CentreMin).maxAxis();
    const int32_t Middle = Begin + (End - Begin) / 2;
    std::nth_element(Items.begin() + Begin, Items.begin() + Middle, Items.begin() + End,
                     [Axis](const FItem& A, const FItem& B)
                     { return A.Bounds.Center()[Axis] < B.Bounds.Center()[Axis]; });
    BuildRange(Begin, Middle);
    const int32_t Second = BuildRange(Middle, End);
    Nodes[Index].Second = Second;
    return Index;
}
