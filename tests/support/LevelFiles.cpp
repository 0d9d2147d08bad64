#include "LevelFiles.h"

#include <unistd.h>

#include <filesystem>

#include "Fixtures.h"
#include "GameScene/LevelFile.h"
#include "engine/sys/Files.h"

namespace testsupport {

void writeLevel(int n, const std::string& text) {
    // One folder per process: the suites run in parallel, and a folder of
    // an earlier test in this process must not shadow a later one.
    static const std::string root = [] {
        auto p = std::filesystem::path(ORBALON_TEST_BINARY_DIR) / "test-files" /
                 ("board-levels-" + std::to_string(getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }();
    engine::files::addSearchPath(root);
    writeText(root + levelFileName(n), text);
}

}  // namespace testsupport
