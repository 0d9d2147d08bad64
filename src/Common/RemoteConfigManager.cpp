#include "Common/RemoteConfigManager.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "Conf/Config.h"
#include "Lib/JsonNumber.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "engine/sys/Json.h"

namespace {

const char* const kSource = "remote configuration";

std::string trimmed(const std::string& s) {
    const char* ws = " \t\n\r\f\v";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The value turned into text, as the configuration service writes it.
std::string asText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

void RemoteConfigManager::applyConfig(const std::string& text) {
    if (text.empty()) {
        Log::w("failed to get remote configuration");
        return;
    }
    // A callback's text from the native layer, of a few flat keys: the
    // limits keep a hostile one from overflowing the stack when a deep
    // value is printed.
    auto doc = engine::parseJson(text, kSource, {.maxBytes = 256 * 1024, .maxDepth = 16});
    if (!doc) return;  // parseJson has said what is wrong
    if (!doc->is_object()) {
        Log::w("%s is not a JSON object; nothing applied", kSource);
        return;
    }

    // Everything is checked before anything is written, so a broken answer
    // leaves no half-applied configuration behind.
    struct NumberKey {
        const char* key;
        Record& target;
        const char* field;
        std::optional<double> value;
    } numbers[] = {
        {"NumberOfLotteryChancePerDay", AdConfig, "NumberOfLotteryChancePerDay", {}},
        {"EnterGamePromotionProbability", AdConfig, "EnterGamePromotionProbability", {}},
        {"AdStartLevel", AdConfig, "AdStartLevel", {}},
        {"OnSaleStartLevel", Config, "ONSALE_START_LEVEL", {}},
    };
    for (auto& n : numbers) {
        auto it = doc->find(n.key);
        if (it == doc->end()) continue;
        n.value = jsonNumber(*it);
        if (!n.value) {
            Log::w("%s: \"%s\" is not a number; nothing applied", kSource, n.key);
            return;
        }
    }

    auto cross = doc->find("EnableCrossPromotion");
    AdConfig["EnableCrossPromotion"] = cross != doc->end() && trimmed(asText(*cross)) == "true";
    for (const auto& n : numbers)
        if (n.value) n.target[n.field] = *n.value;
}

void RemoteConfigManager::GetConfig() {
    auto callback = [](const std::string& text) { applyConfig(text); };
    if (isAndroid()) {
        callAndroid(AndroidAppActivityClass, "remoteConfig", "(I)V", {engine::NativeCallback(callback)},
                    "callback remoteConfig error");
    } else if (isIOS()) {
        // A failed call on iOS would stop the game loop there; ours never
        // stops for a native call, so the failure is only logged.
        callIOS("RemoteConfiguration", "registerConfigCallback",
                engine::NativeTable{{"configCallback", engine::NativeCallback(callback)}});
        callIOS("RemoteConfiguration", "getRemoteConfiguration");
    }
}
