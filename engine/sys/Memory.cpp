#include "engine/sys/Memory.h"

// Any C library header defines __GLIBC__ where glibc is the C library; the
// test below would otherwise always fail and give nothing back.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::memory {

void releaseFreed() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine::memory
