#pragma once
// Facts about the device the game runs on. On a Linux desktop the platform is
// Windows (the desktop behaviour) unless --platform names another one, which
// is how the phone paths are run and tested here.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Platform { Android, iPhone, iPad, Windows, Mac };

Platform platform();
void setPlatform(Platform p);

// "Android", "iPhone", "iPad", "Windows" or "Mac"; by default the running one.
const char* platformName(Platform p = platform());
// The platform of one of those names (any letter case); nothing for others.
std::optional<Platform> parsePlatform(std::string_view text);

// The device language as a short lowercase code ("en", "fr", "zh"...): the
// one set by setDeviceLanguage, else the first usable one of LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG, else "en".
std::string deviceLanguage();
// Overrides the environment; an empty code goes back to it.
void setDeviceLanguage(std::string code);

// Windows, and the language from the environment (tests).
void resetPlatformFacts();

}  // namespace engine
