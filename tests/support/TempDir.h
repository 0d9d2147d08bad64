#pragma once
// A fresh directory for one test, removed with everything in it at the end.

#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, without a trailing '/'.
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file (creating its folders) and answers its path.
    std::string write(const std::string& name, const std::string& content) const;
    // The file's content; empty when missing.
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace testsupport
