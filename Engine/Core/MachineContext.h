#pragma once
// FMachineContext: the state that the game keeps once per process but that must differ between the
// machines (players' computers) that one process may simulate side by side: the debug lines a machine
// showed, its seeded random generator, its ships' clock offset, and so on.
//
// The runtime makes a machine's context current while it steps that machine; code that needs per-machine
// state asks for the current context. A process that runs one machine has exactly one context, so the
// state is then process-wide, as the game expects. Each layer keeps its own per-machine items through
// GetLocal<T>(), created on first use, without this header knowing them.

#include "Core/String.h"

#include <memory>
#include <vector>

class FMachineContext
{
public:
    explicit FMachineContext(FString InName = "default");
    FMachineContext(const FMachineContext&) = delete;
    FMachineContext& operator=(const FMachineContext&) = delete;
    ~FMachineContext();

    // The machine's name as traces and logs show it ("host", "client1", ...).
    const FString& GetName() const { return Name; }

    // Frame number and world time of the machine's current frame, set by the runtime before each step
    // and read by diagnostics that stamp what they record.
    int64 Frame = 0;
    double WorldTimeSeconds = 0.0;

    // The per-machine item of type T, default-constructed the first time it is asked for.
    template <typename T> T& GetLocal()
    {
        // Each item type gets a small slot number once per process, so a lookup is an index, not a
        // search: some items are asked for on every remote call and every script event.
        static const size_t Slot = NextLocalSlot();
        if (Slot >= Locals.size())
        {
            Locals.resize(Slot + 1);
        }
        std::unique_ptr<FLocalBase>& Local = Locals[Slot];
        if (!Local)
        {
            Local = std::make_unique<TLocal<T>>();
        }
        return static_cast<TLocal<T>*>(Local.get())->Value;
    }

    // The context current on this thread: the one a runtime step selected, else the process's default.
    static FMachineContext& Current();

private:
    friend class FMachineScope;

    struct FLocalBase
    {
        virtual ~FLocalBase() = default;
    };
    template <typename T> struct TLocal final : FLocalBase
    {
        T Value{};
    };

    static size_t NextLocalSlot();

    FString Name;
    std::vector<std::unique_ptr<FLocalBase>> Locals;
};

// Makes a context current on this thread for the scope's lifetime, then restores the previous one.
class FMachineScope
{
public:
    explicit FMachineScope(FMachineContext& Context);
    FMachineScope(const FMachineScope&) = delete;
    FMachineScope& operator=(const FMachineScope&) = delete;
    ~FMachineScope();

private:
    FMachineContext* Previous;
};
