#pragma once
// Temporary resource resolver; replaced by the files service.
#include <string>
#include <vector>
namespace engine {
class FileUtils {
public:
    static FileUtils& instance() { static FileUtils f; return f; }
    void addSearchPath(const std::string& p) { paths_.push_back(p); }
    std::string fullPathFor(const std::string& name) const;
private:
    std::vector<std::string> paths_;
};
}  // namespace engine
