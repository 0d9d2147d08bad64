#include "engine/sys/FileUtils.h"
#include <filesystem>
namespace engine {
std::string FileUtils::fullPathFor(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    for (auto& p : paths_) {
        std::filesystem::path f = std::filesystem::path(p) / name;
        if (std::filesystem::exists(f)) return f.string();
    }
    return name;
}
}  // namespace engine
