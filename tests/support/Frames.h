#pragma once
// The three frames the screens are judged on: a phone, a tall phone and a
// tablet, for suites parameterised by the frame.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Geometry.h"

namespace testsupport {

inline auto phoneTallAndTabletFrames() {
    return ::testing::Values(engine::Size{720, 1280}, engine::Size{1080, 2340}, engine::Size{1536, 2048});
}

// "720x1280": for picture names.
inline std::string frameName(engine::Size frame) {
    return std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
}

// The test name's suffix of a frame-parameterised case: "f720x1280".
struct FrameParamName {
    std::string operator()(const ::testing::TestParamInfo<engine::Size>& info) const {
        return "f" + frameName(info.param);
    }
};

}  // namespace testsupport
