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
    virtual void setAnswer(std::string_view key, const nlohmann::json& answer) {}
};

std::unique_ptr<NativeBackend> makeDesktopNative();
std::unique_ptr<NativeBackend> makeSimulatedNative(const nlohmann::json& settings,
                                                   std::string_view source);

}  // namespace engine::detail
