/*
 * Turns a resource name into a path and reads the file there. The existence test and the read both
 * go through fullPathFor, which maps the extension first and then tries the search paths in the
 * order they were added.
 */
#include "engine/sys/FileUtils.h"
#include <filesystem>
#include <fstream>
#include <sstream>
namespace engine {
static bool endsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}
std::string FileUtils::mapResourceName(const std::string& name) {
    auto swap = [&](const std::string& from, const std::string& to) { return name.substr(0, name.size() - from.size()) + to; };
    if (endsWith(name, ".csb")) return swap(".csb", ".json");
    // The whole double suffix is cut, so "bg.pvr.ccz" becomes "bg.png".
    if (endsWith(name, ".pvr.ccz")) return swap(".pvr.ccz", ".png");
    if (endsWith(name, ".mp3")) return swap(".mp3", ".wav");
    if (endsWith(name, ".ogg")) return swap(".ogg", ".wav");
    return name;
}
std::string FileUtils::fullPathFor(const std::string& raw) const {
    std::string name = mapResourceName(raw);
    if (!name.empty() && name[0] == '/') return name;
    for (auto& p : paths_) {
        std::filesystem::path f = std::filesystem::path(p) / name;
        if (std::filesystem::exists(f)) return f.string();
    }
    // With no match the caller gets the relative mapped name, which then counts from the working
    // directory.
    return name;
}
bool FileUtils::isFileExist(const std::string& name) const { return std::filesystem::exists(fullPathFor(name)); }
std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::ifstream in(fullPathFor(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace engine
