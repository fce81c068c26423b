#pragma once
// Tests that send real packets run only inside a private network namespace (scripts/netns), where the
// only interface is loopback, so nothing they send can reach the machine's own network.
//
// The interfaces are asked of the kernel for this process's namespace (if_nameindex). /sys/class/net is
// no use here: it shows the namespace sysfs was mounted in, so a process moved by `unshare -n` still
// sees the host's interfaces there.

#include <gtest/gtest.h>

#include <net/if.h>
#include <string>

namespace PrivateNetwork
{
// Whether this process's network namespace holds the loopback interface and nothing else.
inline bool Is_Private()
{
    struct if_nameindex* Interfaces = if_nameindex();
    if (Interfaces == nullptr)
    {
        return false;
    }
    bool Only_Loopback = true;
    int Count = 0;
    for (const struct if_nameindex* Interface = Interfaces; Interface->if_index != 0; ++Interface)
    {
        ++Count;
        Only_Loopback = Only_Loopback && std::string(Interface->if_name) == "lo";
    }
    if_freenameindex(Interfaces);
    return Only_Loopback && Count == 1;
}
} // namespace PrivateNetwork

// Skips the calling test unless it runs in a private network namespace.
#define KAZ_REQUIRE_PRIVATE_NETWORK()                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        if (!PrivateNetwork::Is_Private())                                                                   \
        {                                                                                                    \
            GTEST_SKIP() << "sends real packets: run it inside scripts/netns (a private network "            \
                            "namespace with only loopback)";                                                 \
        }                                                                                                    \
    } while (false)
