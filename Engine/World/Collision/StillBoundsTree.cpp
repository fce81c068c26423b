/*
 * Builds a balanced binary tree of bounds, stored as pairs of sibling nodes. Build drops items
 * without Data and hands the rest to BuildRange, which computes a range's bounds, splits it at the
 * median and recurses until one item is left. Remove leaves nodes and bounds as they are.
 */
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
    Pairs.clear();
    if (!Items.empty())
    {
        // The root's pair, then one pair per inner node.
        Pairs.reserve(Items.size());
        Pairs.emplace_back();
        BuildRange(0, 0, static_cast<int32_t>(Items.size()));
    }
}

void FStillBoundsTree::Remove(int32_t Index)
{
    // The check keeps a repeated Remove from being counted twice.
    if (Items[Index].Data)
    {
        Items[Index].Data = nullptr;
        ++NumRemoved;
    }
}

FStillBoundsTree::FNode& FStillBoundsTree::NodeAt(int32_t Index)
{
    return Pairs[static_cast<size_t>(Index) / 2].Nodes[Index % 2];
}

void FStillBoundsTree::BuildRange(int32_t Index, int32_t Begin, int32_t End)
{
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
    FNode& Node = NodeAt(Index);
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        Node.Bounds[Axis] = Bounds.Mins()[Axis];
        Node.Bounds[4 + Axis] = Bounds.Maxs()[Axis];
    }
    if (End - Begin == 1)
    {
        Node.Set(0, Begin);
        return;
    }
    // A node's index is twice its pair plus its slot, so with one pair stored the children get 2
    // and 3.
    const int32_t Child = 2 * static_cast<int32_t>(Pairs.size());
    Node.Set(Child, -1);
    // Reserved for every pair in Build: the references above stay valid.
    Pairs.emplace_back();
    const int Axis = (CentreMax - CentreMin).maxAxis();
    const int32_t Middle = Begin + (End - Begin) / 2;
    // Reorders only inside this range, so item indices in finished leaves stay right. Splitting by
    // count leaves neither half empty, even when all centres coincide: 5 items give 2 and 3.
    std::nth_element(Items.begin() + Begin, Items.begin() + Middle, Items.begin() + End,
                     [Axis](const FItem& A, const FItem& B)
                     { return A.Bounds.Center()[Axis] < B.Bounds.Center()[Axis]; });
    BuildRange(Child, Begin, Middle);
    BuildRange(Child + 1, Middle, End);
}
