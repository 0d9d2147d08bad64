/*
 * Finds resource files for reading and looks after the directory the game writes to. A resource
 * read goes from getStringFromFile through fullPathFor, which maps the name and walks the search
 * paths, and ends in readFile. Writes and removals go through inWritable instead and never look at
 * the search paths. The product name and the directory override are read afresh whenever the
 * writable path is asked for, so both should be set before the first write.
 */
#include "engine/sys/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/sys/Log.h"

namespace engine::files {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> gSearchPaths;
std::string gWritableOverride;
std::string gProductName = "game";
std::string gWritableCreated;  // the directory we already made (or failed to)

struct FormatRule {
    std::string_view suffix;
    std::string_view replacement;
};

// The one place where a resource's name and its format part ways.
constexpr FormatRule kFormatRules[] = {
    {".csb", ".json"},
    {".pvr.ccz", ".png"},
    {".mp3", ".wav"},
    {".ogg", ".wav"},
};

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A relative directory is the working directory's, taken once: what is read
// and written there must not depend on a later working directory, nor go
// through the search paths as a relative resource name would.
std::string absoluteDir(const std::string& dir) {
    if (dir.empty() || dir.front() == '/') return dir;
    std::error_code ec;
    auto abs = fs::absolute(dir, ec);
    return ec ? dir : abs.lexically_normal().string();
}

std::string defaultWritableDir() {
    // A relative XDG_DATA_HOME is passed over as if it were unset. With /data there and the
    // product name "game" the answer is /data/game.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/" + gProductName;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/" + gProductName;
    }
    log::warn("neither XDG_DATA_HOME nor HOME is set; writing data to ./%s-data", gProductName.c_str());
    return absoluteDir(gProductName + "-data");
}

std::string inWritable(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    // Asking for the writable path also creates that directory, so a first write finds it in
    // place. Subdirectories named in path are not created here.
    return getWritablePath() + std::string(path);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
    // Tested before opening, because a directory may open as a stream and opening a FIFO could
    // block.
    if (!isRegularFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::warn("cannot open '%s': %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        log::warn("cannot read '%s'", path.c_str());
        return std::nullopt;
    }
    return std::move(out).str();
}

void addSearchPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The first match wins, so a second entry could never be read; the
    // first keeps its place.
    if (std::find(gSearchPaths.begin(), gSearchPaths.end(), path) != gSearchPaths.end()) return;
    gSearchPaths.push_back(std::move(path));
}

const std::vector<std::string>& searchPaths() { return gSearchPaths; }

std::string resolvedName(std::string_view name) {
    for (const auto& rule : kFormatRules) {
        if (endsWith(name, rule.suffix)) {
            // Only the suffix is replaced: "ui/menu.csb" has 11 characters, the first 7 are kept,
            // and the result is "ui/menu.json".
            std::string out(name.substr(0, name.size() - rule.suffix.size()));
            out += rule.replacement;
            return out;
        }
    }
    return std::string(name);
}

std::string fullPathFor(std::string_view name) {
    if (name.empty()) return {};
    std::string resolved = resolvedName(name);
    if (resolved.front() == '/') return resolved;
    for (const auto& dir : gSearchPaths) {
        // An empty entry stands for the working directory; joining it with "/" would turn the name
        // into an absolute path.
        std::string candidate = dir.empty() ? resolved : dir + "/" + resolved;
        // A directory that happens to bear the name does not end the search; the next search path
        // still gets its turn.
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool isFileExist(std::string_view name) {
    std::string path = fullPathFor(name);
    // The second test is for absolute names, which fullPathFor returns without looking at the
    // disk.
    return !path.empty() && isRegularFile(path);
}

std::optional<std::string> getStringFromFile(std::string_view name) {
    std::string path = fullPathFor(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

std::optional<std::vector<std::uint8_t>> getDataFromFile(std::string_view name) {
    auto text = getStringFromFile(name);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::string getWritablePath() {
    std::string dir = gWritableOverride.empty() ? defaultWritableDir() : gWritableOverride;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir != gWritableCreated) {
        // Noted before the attempt, so a failure is neither retried nor logged again until the
        // directory changes or reset is called.
        gWritableCreated = dir;
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) {
            log::error("cannot create the writable directory '%s': %s", dir.c_str(),
                       ec ? ec.message().c_str() : "not a directory");
        }
    }
    return dir + "/";
}

void setWritablePath(std::string dir) { gWritableOverride = absoluteDir(dir); }

void setProductName(std::string name) { gProductName = std::move(name); }
const std::string& productName() { return gProductName; }

bool writeStringToFile(std::string_view pathIn, std::string_view text) {
    std::string path = inWritable(pathIn);
    // The temporary file sits in the target's own directory because rename cannot cross file
    // systems. mkstemp replaces the six X's in place, so from then on tmpl holds the real name
    // that rename and unlink need.
    std::string tmpl = path + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        log::error("cannot write '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // mkstemp makes the file owner-only; a plain file here should read like
    // any other file the user creates.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    const char* p = text.data();
    size_t left = text.size();
    bool ok = true;
    // write may take fewer bytes than offered: if 4096 of 10000 go out, p moves on and 5904 are
    // left for the next round. A call interrupted by a signal is simply repeated. An empty text
    // skips the loop and still produces an empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Without the sync a crash right after the rename can leave an empty file
    // under the final name on some file systems.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Kept because close may change errno before the error is logged. A failing close counts only
    // when all went well so far, so the first error is the one reported.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        log::error("cannot write '%s': %s", path.c_str(), std::strerror(savedErrno));
        ::unlink(tmpl.c_str());
    }
    return ok;
}

bool removeFile(std::string_view pathIn) {
    std::string path = inWritable(pathIn);
    if (::unlink(path.c_str()) == 0) return true;
    // A file that was not there is no cause for a warning, though the answer is still false.
    if (errno != ENOENT) log::warn("cannot remove '%s': %s", path.c_str(), std::strerror(errno));
    return false;
}

void reset() {
    gSearchPaths.clear();
    gWritableOverride.clear();
    // Forgotten too, so that the next getWritablePath creates the directory again even if it was
    // deleted in between.
    gWritableCreated.clear();
    gProductName = "game";
}

}  // namespace engine::files
