#pragma once
// TArray: the engine's dynamic array, a std::vector with the engine's names for its operations.

#include "Core/Types.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <vector>

template <typename T> class TArray : public std::vector<T>
{
public:
    using Base = std::vector<T>;
    using Base::Base;

    TArray() = default;
    TArray(std::initializer_list<T> Items) : Base(Items) {}

    int32 Num() const { return static_cast<int32>(this->size()); }
    bool IsEmpty() const { return this->empty(); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }

    // Appends an element and returns its index.
    int32 Add(const T& Item)
    {
        this->push_back(Item);
        return Num() - 1;
    }
    int32 Add(T&& Item)
    {
        this->push_back(std::move(Item));
        return Num() - 1;
    }
    template <typename... Args> int32 Emplace(Args&&... Arguments)
    {
        this->emplace_back(std::forward<Args>(Arguments)...);
        return Num() - 1;
    }
    // Appends the element unless an equal one is already present; returns its index either way.
    int32 AddUnique(const T& Item)
    {
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Add(Item);
    }

    void Insert(const T& Item, int32 Index)
    {
        assert(Index >= 0 && Index <= Num());
        Base::insert(this->begin() + Index, Item);
    }
    void RemoveAt(int32 Index)
    {
        assert(IsValidIndex(Index));
        this->erase(this->begin() + Index);
    }
    // Removes every element equal to Item; returns how many went.
    int32 Remove(const T& Item)
    {
        const auto OldSize = this->size();
        this->erase(std::remove(this->begin(), this->end(), Item), this->end());
        return static_cast<int32>(OldSize - this->size());
    }
    // Removes every element and releases the memory.
    void Empty()
    {
        Base Released;
        this->swap(Released);
    }
    // Removes every element and keeps the memory.
    void Reset() { this->clear(); }
    void Reserve(int32 Count) { this->reserve(static_cast<size_t>(std::max(Count, 0))); }
    void SetNum(int32 Count) { this->resize(static_cast<size_t>(std::max(Count, 0))); }

    static constexpr int32 INDEX_NONE = -1;

    int32 Find(const T& Item) const
    {
        const auto Found = std::find(this->begin(), this->end(), Item);
        return Found == this->end() ? INDEX_NONE : static_cast<int32>(Found - this->begin());
    }
    bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }

    T& Last()
    {
        assert(!this->empty());
        return this->back();
    }
    const T& Last() const
    {
        assert(!this->empty());
        return this->back();
    }

    T& operator[](int32 Index)
    {
        assert(IsValidIndex(Index));
        return Base::operator[](static_cast<size_t>(Index));
    }
    const T& operator[](int32 Index) const
    {
        assert(IsValidIndex(Index));
        return Base::operator[](static_cast<size_t>(Index));
    }
};

inline constexpr int32 INDEX_NONE = -1;
