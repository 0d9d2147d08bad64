#pragma once
// Resource files: ordered search paths and the one rule that maps resource
// names whose format differs from their extension (".csb" layouts are JSON,
// ".pvr.ccz" textures are PNG, ".mp3"/".ogg" sounds are WAV).
// (A first version; the files service completes it.)
#include <optional>
#include <string>
#include <vector>
namespace engine {
class FileUtils {
public:
    static FileUtils& instance() { static FileUtils f; return f; }
    void addSearchPath(const std::string& p) { paths_.push_back(p); }
    void clearSearchPaths() { paths_.clear(); }
    // The full path of the first search path holding the (mapped) name, the
    // mapped name itself when none does, absolute paths as they are.
    std::string fullPathFor(const std::string& name) const;
    static std::string mapResourceName(const std::string& name);
    bool isFileExist(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;
private:
    std::vector<std::string> paths_;
};
}  // namespace engine
