#pragma once
// The memory of the process. A match of sixteen machines holds tens of thousands of small objects
// (actors, components, bodies, messages) and each frame visits most of them, machine after machine, so
// much of its time goes into finding pages rather than reading them. Programs that play matches link
// an allocator that can back its heap with 2 MB pages (KAZ_USE_MIMALLOC) and ask for them at start.

#ifndef KAZ_USE_MIMALLOC
#define KAZ_USE_MIMALLOC 0
#endif

#if KAZ_USE_MIMALLOC
#include <mimalloc.h>
#endif

// Backs memory taken from the system from now on with large pages where the system allows it; does
// nothing with the system's own allocator (sanitizer builds, or a build without the allocator).
inline void UseLargeMemoryPages()
{
#if KAZ_USE_MIMALLOC
    mi_option_enable(mi_option_large_os_pages);
#endif
}
