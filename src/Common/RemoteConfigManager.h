#pragma once
// The remote configuration: asked of the native layer once during loading,
// applied whenever its answer arrives (possibly after the title or the map
// is showing). Five values are read: EnableCrossPromotion,
// NumberOfLotteryChancePerDay, EnterGamePromotionProbability and
// AdStartLevel into AdConfig, OnSaleStartLevel into ONSALE_START_LEVEL of
// Config.

#include <string>

class RemoteConfigManager {
public:
    // Android: remoteConfig of AppActivity; iPhone, iPad: the config callback
    // registered with RemoteConfiguration, then the request. The desktops
    // ask nothing and keep the configured values.
    static void GetConfig();

    // The answer's handling: a JSON object as text. An empty answer, one that
    // is no JSON object, or one holding a number key that is no number
    // changes nothing and is logged. EnableCrossPromotion is true only for
    // the value whose text, trimmed, is "true" (a missing key gives false);
    // a number key that is missing keeps its value.
    static void applyConfig(const std::string& text);
};
