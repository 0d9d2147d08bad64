#pragma once
// Games-service sign-in (Google Play Games): Android only.

#include <optional>

class GPGS_Manager {
public:
    static void loginGPGS();
    static void logoutGPGS();
    // Android: the native answer, false when the call fails. Elsewhere nothing.
    static std::optional<bool> isGPGSLoggedin();
};
