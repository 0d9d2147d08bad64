#include "engine/sys/Memory.h"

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
