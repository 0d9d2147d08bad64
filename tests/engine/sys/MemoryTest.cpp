// Memory the program frees in the middle of its heap goes back to the system
// when asked: the map's resident memory otherwise kept every lesson's and
// level's freed pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/sys/Memory.h"

namespace {

// Resident memory of this process in kB, from /proc (Linux only).
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        std::getline(status, key);
    }
    return -1;
}

}  // namespace

TEST(Memory, FreedBlocksInTheMiddleOfTheHeapGoBackWhenReleased) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc gives freed heap pages back on request";
#else
    if (residentKb() < 0) GTEST_SKIP() << "no /proc/self/status";
    // Blocks below the size the allocator maps on their own, written so that
    // their pages are resident, then freed under a block kept alive above
    // them, so that freeing alone cannot shrink the heap from its top.
    constexpr size_t kBlock = 64 * 1024, kCount = 640;  // 40 MB
    std::vector<char*> blocks;
    for (size_t i = 0; i < kCount; ++i) {
        auto* b = static_cast<char*>(std::malloc(kBlock));
        ASSERT_NE(b, nullptr);
        for (size_t j = 0; j < kBlock; j += 4096) b[j] = 1;
        blocks.push_back(b);
    }
    auto* keep = static_cast<char*>(std::malloc(kBlock));
    keep[0] = 1;
    for (auto* b : blocks) std::free(b);
    const long before = residentKb();
    engine::memory::releaseFreed();
    const long after = residentKb();
    std::free(keep);
    EXPECT_LT(after, before - 20 * 1024) << "resident " << before << " kB before, " << after << " kB after";
#endif
}
