#include "engine/sys/Platform.h"

#include <cctype>
#include <cstdlib>

#include "engine/sys/Text.h"

namespace engine {

namespace {

Platform gPlatform = Platform::Windows;
std::string gLanguageOverride;

struct Named {
    Platform platform;
    const char* name;
};
constexpr Named kNames[] = {
    {Platform::Android, "Android"}, {Platform::iPhone, "iPhone"}, {Platform::iPad, "iPad"},
    {Platform::Windows, "Windows"}, {Platform::Mac, "Mac"},
};

// "fr_FR.UTF-8" -> "fr", "pt-BR" -> "pt"; "C", "POSIX" and anything that is
// not two or three letters -> nothing.
std::optional<std::string> languageOf(std::string_view locale) {
    size_t end = locale.find_first_of("_.@-");
    std::string_view code = locale.substr(0, end);
    if (code.size() < 2 || code.size() > 3) return std::nullopt;
    std::string out;
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

}  // namespace

Platform platform() { return gPlatform; }
void setPlatform(Platform p) { gPlatform = p; }

const char* platformName(Platform p) {
    for (const auto& n : kNames)
        if (n.platform == p) return n.name;
    return "Windows";
}

std::optional<Platform> parsePlatform(std::string_view text) {
    for (const auto& n : kNames)
        if (equalsIgnoreCase(text, n.name)) return n.platform;
    return std::nullopt;
}

std::string deviceLanguage() {
    if (!gLanguageOverride.empty()) return gLanguageOverride;
    // LANGUAGE is a colon-separated list of preferences; its first entry counts.
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        std::string_view list(v);
        if (auto code = languageOf(list.substr(0, list.find(':')))) return *code;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        if (auto code = languageOf(v)) return *code;
        // A set but unusable value ("C") still decides, as it does for the
        // C library: the later variables are not consulted.
        return "en";
    }
    return "en";
}

void setDeviceLanguage(std::string code) { gLanguageOverride = std::move(code); }

void resetPlatformFacts() {
    gPlatform = Platform::Windows;
    gLanguageOverride.clear();
}

}  // namespace engine
