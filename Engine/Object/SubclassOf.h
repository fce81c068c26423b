#pragma once
// TSubclassOf<T>: a class reference that only ever holds T's class or a class derived from it; anything
// else reads as the empty class.

#include "Object/Object.h"

template <typename T> class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(std::nullptr_t) {}
    TSubclassOf(UClass* InClass) : Class(InClass && InClass->IsChildOf(T::StaticClass()) ? InClass : nullptr)
    {
    }

    UClass* Get() const { return Class; }
    UClass* operator*() const { return Class; }
    UClass* operator->() const { return Class; }
    operator UClass*() const { return Class; }
    explicit operator bool() const { return Class != nullptr; }

    // The class's default object as a T; null for the empty class.
    T* GetDefaultObject() const { return Class ? Class->GetDefaultObject<T>() : nullptr; }

private:
    UClass* Class = nullptr;
};
