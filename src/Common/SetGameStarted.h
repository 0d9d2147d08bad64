#pragma once
// The end of start-up: the account service's ad configuration goes into
// Config, and the native layer is told that the game is up.

#include <optional>

#include <nlohmann/json.hpp>

// config: the `data` object of the account service's configuration answer,
// or nothing when the request failed. First the order of the ad networks
// gets its defaults (rewarded videos "unity", interstitials "google"); a
// given config then sets the order (a key it lacks puts Unity first), and
// from its object `google` the prize wheel's daily spins, the diamonds of a
// new record, the free-diamond cool-down (minutes in the answer) and the
// gem-task rewards. A value of the wrong kind keeps the configured one and
// is logged. Last, on Android, the native SetGameStarted.
//
// Its signature is the one MyServer::getAdConfig hands its answer to.
void SetGameStarted(const std::optional<nlohmann::json>& config);
