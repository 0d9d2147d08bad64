// The desktop has no native layer: every call is skipped and answers nothing.

#include "engine/native/detail/NativeBackend.h"
#include "engine/sys/Log.h"

namespace engine::detail {

namespace {

class DesktopNative final : public NativeBackend {
public:
    NativeResult call(NativeCall c) override {
        log::debug("native call %s skipped on the desktop", c.key().c_str());
        return {};
    }
};

}  // namespace

std::unique_ptr<NativeBackend> makeDesktopNative() { return std::make_unique<DesktopNative>(); }

}  // namespace engine::detail
