#pragma once

#include <memory>

#include "engine/native/Native.h"

namespace engine::detail {

class NativeBackend {
public:
    virtual ~NativeBackend() = default;
    virtual NativeResult call(NativeCall call) = 0;
    virtual void poll() {}
    virtual std::size_t pendingCallbacks() const { return 0; }
    virtual std::vector<NativeCall>* calls() { return nullptr; }
    virtual bool setAnswer(std::string_view key, const nlohmann::json& answer) { return false; }
    // Delivers text to target in the coming poll: an entry point, or the
    // last callback of a "Class.method".
    virtual bool sendCallback(std::string_view target, std::string text, std::string_view origin) {
        return false;
    }
};

std::unique_ptr<NativeBackend> makeDesktopNative();
std::unique_ptr<NativeBackend> makeSimulatedNative(const nlohmann::json& settings,
                                                   std::string_view source);

}  // namespace engine::detail
