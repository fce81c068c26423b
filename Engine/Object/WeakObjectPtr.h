#pragma once
// TWeakObjectPtr: a reference that does not keep its object alive and reads empty as soon as the object
// is destroyed (an actor: the moment Destroy is called, not when its memory goes).
//
// Each object owns a small shared block that points back at it; destruction clears the pointer in the
// block, so every weak reference to the object sees it at once without a process-wide table.

#include <memory>
#include <type_traits>

class UObject;

struct FWeakObjectBlock
{
    explicit FWeakObjectBlock(UObject* InObject) : Object(InObject) {}
    UObject* Object = nullptr;
};

// The block of an object; defined with UObject. Null for a null object.
const std::shared_ptr<FWeakObjectBlock>& GetWeakObjectBlock(const UObject* Object);

template <typename T> class TWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr(U* Object)
        : Block(Object ? GetWeakObjectBlock(static_cast<const UObject*>(Object)) : nullptr)
    {
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Block(Other.GetBlock())
    {
    }

    // The object, or null when it was never set or has been destroyed.
    T* Get() const { return Block && Block->Object ? static_cast<T*>(Block->Object) : nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    // Set once, and its object has gone since: the "stale" entry of a list.
    bool IsStale() const { return Block && !Block->Object; }
    void Reset() { Block.reset(); }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsValid(); }

    // Two references are equal when they were made from the same object (stale ones included).
    template <typename U> bool operator==(const TWeakObjectPtr<U>& Other) const
    {
        return Block == Other.GetBlock();
    }
    bool operator==(const T* Object) const { return Get() == Object; }

    const std::shared_ptr<FWeakObjectBlock>& GetBlock() const { return Block; }

private:
    std::shared_ptr<FWeakObjectBlock> Block;
};
