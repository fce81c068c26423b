#pragma once
// FLifetimeProperty: one replicated property of a class, as its GetLifetimeReplicatedProps lists it.
// A class lists its base class's properties first (by calling Super), then its own, in order:
//
//   void ADefaultPlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
//   {
//       Super::GetLifetimeReplicatedProps(OutLifetimeProps);
//       DOREPLIFETIME(ADefaultPlayerState, m_Health);
//       ...
//   }
//
// The server sends a property to a connection whenever its value differs from what that connection
// last received; a client writes the received value over its own.

#include "Core/Array.h"
#include "Net/NetSerialization.h"

#include <memory>

// Reads and writes one member of an object.
class IRepProperty
{
public:
    virtual ~IRepProperty() = default;
    virtual void Write(const UObject& Owner, FNetWriter& Writer, const INetObjectMap* Map) const = 0;
    // Reads a value and throws it away: checks that a value is there, changing nothing.
    virtual bool Skip(FNetReader& Reader, const INetObjectMap* Map) const = 0;
    // Reads a value into the member; the member is left as it was when the read fails.
    virtual bool Read(UObject& Owner, FNetReader& Reader, const INetObjectMap* Map) const = 0;
};

template <typename TClass, typename TValue> class TRepProperty final : public IRepProperty
{
public:
    explicit TRepProperty(TValue TClass::*InMember) : Member(InMember) {}

    void Write(const UObject& Owner, FNetWriter& Writer, const INetObjectMap* Map) const override
    {
        NetWriteValue(Writer, static_cast<const TClass&>(Owner).*Member, Map);
    }
    bool Skip(FNetReader& Reader, const INetObjectMap* Map) const override
    {
        TValue Value{};
        return NetReadValue(Reader, Value, Map);
    }
    bool Read(UObject& Owner, FNetReader& Reader, const INetObjectMap* Map) const override
    {
        TValue Value{};
        if (!NetReadValue(Reader, Value, Map))
        {
            return false;
        }
        static_cast<TClass&>(Owner).*Member = std::move(Value);
        return true;
    }

private:
    TValue TClass::*Member;
};

struct FLifetimeProperty
{
    FName Name;
    std::shared_ptr<const IRepProperty> Property;
};

template <typename TClass, typename TValue>
FLifetimeProperty MakeLifetimeProperty(const char* Name, TValue TClass::*Member)
{
    return FLifetimeProperty{FName(Name), std::make_shared<TRepProperty<TClass, TValue>>(Member)};
}

// Lists a member as replicated, inside GetLifetimeReplicatedProps.
#define DOREPLIFETIME(Class, Member) OutLifetimeProps.Add(MakeLifetimeProperty(#Member, &Class::Member))
