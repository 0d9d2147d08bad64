/*
 * Copies the downloaded ad configuration into Config, then tells the Android activity that the
 * game has started. The defaults for the network order are written first, and each value of the
 * answer is checked separately, so a bad one is logged without stopping those after it. The native
 * call comes last and does not depend on whether a configuration arrived.
 */
#include "Common/SetGameStarted.h"

#include <cmath>
#include <string>

#include "Conf/Config.h"
#include "Lib/JsonNumber.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"

namespace {

const char* const kSource = "the account service's ad configuration";

// The network named by key, or "unity" when the key is missing.
std::string networkOf(const nlohmann::json& config, const char* key) {
    auto it = config.find(key);
    if (it == config.end()) return "unity";
    if (it->is_string()) return it->get<std::string>();
    Log::w("%s: \"%s\" is not a text; Unity goes first", kSource, key);
    return "unity";
}

// A whole number of at least 0 under key of google, or nothing (logged when
// present but unusable).
std::optional<double> countOf(const nlohmann::json& google, const char* key) {
    auto it = google.find(key);
    if (it == google.end()) return std::nullopt;
    auto n = jsonNumber(*it);
    // Zero passes and so does 3.0, while 2.5 and negative numbers are refused.
    if (!n || *n < 0 || std::floor(*n) != *n) {
        Log::w("%s: \"%s\" is not a whole number of at least 0; the configured value stays", kSource, key);
        return std::nullopt;
    }
    return n;
}

void applyGemTaskRewards(const nlohmann::json& value) {
    std::optional<double> first, second;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Exactly one comma is accepted: "5,10" gives 5 and 10, while "5,10,15" leaves both
        // numbers unset and ends in the warning below, as does a value that is not text.
        auto comma = text.find(',');
        if (comma != std::string::npos && text.find(',', comma + 1) == std::string::npos) {
            first = parseNumber(std::string_view(text).substr(0, comma));
            second = parseNumber(std::string_view(text).substr(comma + 1));
        }
    }
    auto whole = [](const std::optional<double>& n) { return n && *n >= 0 && std::floor(*n) == *n; };
    // Both numbers are checked before a row is written, so a bad second number cannot leave the
    // table half changed.
    if (!whole(first) || !whole(second)) {
        Log::w("%s: \"Gemtaskreward\" is not two whole numbers joined by a comma; the gem tasks keep their rewards",
               kSource);
        return;
    }
    // Rows counted from 1: odd rows take the first number, even rows the second.
    for (std::size_t i = 0; i < Config.TaskConfig.size(); ++i)
        Config.TaskConfig[i].gemCount = (i % 2 == 0) ? *first : *second;
}

void applyGoogle(const nlohmann::json& google) {
    if (auto n = countOf(google, "LotteryCD")) Config["LOTTERY_DAILY_CAP"] = *n;
    if (auto n = countOf(google, "Initgold")) Config["USER_INIT_GOLD"] = *n;
    // The answer counts minutes and Config holds seconds, so 5 is stored as 300.
    if (auto n = countOf(google, "MineActivity_CD")) Config["MINE_REWARD_VIDEO_AD_CDTM"] = *n * 60;
    if (auto it = google.find("Gemtaskreward"); it != google.end()) applyGemTaskRewards(*it);
}

}  // namespace

void SetGameStarted(const std::optional<nlohmann::json>& config) {
    // These two survive only when there is no configuration object. networkOf answers "unity" for
    // a missing key, so even an empty object moves interstitials from "google" to "unity".
    Config["rewardFirstCheck"] = "unity";
    Config["interstitialFirstCheck"] = "google";

    if (config && !config->is_object()) Log::w("%s is not an object; the defaults stay", kSource);
    if (config && config->is_object()) {
        Config["rewardFirstCheck"] = networkOf(*config, "rewardVideo");
        Config["interstitialFirstCheck"] = networkOf(*config, "intersititial");
        auto google = config->find("google");
        if (google == config->end()) Log::w("%s has no object \"google\"", kSource);
        else if (!google->is_object()) Log::w("%s: \"google\" is not an object; it is ignored", kSource);
        else applyGoogle(*google);
    }

    if (isAndroid()) callAndroid(AndroidAppActivityClass, "SetGameStarted", "()V");
}
