#pragma once
// Resource lookup and plain file access.
//
// Resource names are relative ("Tex/stageui.plist") and are found in the
// search paths, first match wins. Some names carry the extension of a format
// we do not ship: those are mapped to the format we do ship, in one place
// (resolvedName). Absolute paths skip the search but not that mapping.
//
// The writable directory holds everything the game writes (the store, the
// analytics file). It comes from --data-dir, or defaults to
// $XDG_DATA_HOME/<product>, else ~/.local/share/<product>, and is created
// the first time it is asked for. The product's name is the game's to give.
//
// Game thread only; nothing here throws.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

// Appends a directory to the ordered list of search paths. Relative paths are
// taken relative to the working directory at lookup time. Trailing slashes
// are dropped, and a directory already listed stays where it is.
void addSearchPath(std::string path);
const std::vector<std::string>& searchPaths();

// The name as it exists on disk: ".csb" layouts are our ".json" layouts,
// ".pvr.ccz" textures are ".png", ".mp3" and ".ogg" sounds are ".wav".
// Every other name is returned unchanged.
std::string resolvedName(std::string_view name);

// The path of the first search path that holds the (resolved) name, or the
// resolved name itself when it is absolute. Empty when nothing holds it.
std::string fullPathFor(std::string_view name);

// Whether the name resolves to an existing regular file.
bool isFileExist(std::string_view name);

// The whole file. Nothing when it is missing; nothing and a warning when it
// exists but cannot be read.
std::optional<std::string> getStringFromFile(std::string_view name);
std::optional<std::vector<std::uint8_t>> getDataFromFile(std::string_view name);

// The whole file at path as given, for files named by the person running
// the game (--native-config): no search and no format mapping, and a
// relative path is taken from the working directory. Nothing when it is
// missing or no regular file; nothing and a warning when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// The writable directory, always ending in '/'. Created on demand; when that
// fails the error is logged once and the path is still answered.
std::string getWritablePath();
// Overrides the default (from --data-dir). A relative path is taken from the
// working directory now, for every file in it. An empty path restores the
// default.
void setWritablePath(std::string dir);

// The product's name, which the game gives before anything is written: it
// names the default writable directory and the store's file. "game" until
// then.
void setProductName(std::string name);
const std::string& productName();

// Writes the file atomically: the text goes to a temporary file beside the
// target, is synced, and then renamed over it, so a reader or a crash sees the
// old file or the new one, never a part. Relative paths are taken inside the
// writable directory. Answers whether it worked (failures are logged).
bool writeStringToFile(std::string_view path, std::string_view text);

// Removes a file (relative paths inside the writable directory). Answers
// whether a file was removed.
bool removeFile(std::string_view path);

// Forgets the search paths, the writable directory override and the
// product's name (tests).
void reset();

}  // namespace engine::files
