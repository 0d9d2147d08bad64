#pragma once
// Text helpers shared by the engine's readers of names from outside
// (HTTP header names, platform names).

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

// Equal but for letter case (as the C locale knows letters).
inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace engine
