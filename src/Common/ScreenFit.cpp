#include "Common/ScreenFit.h"

#include <cmath>

#include "Common/RunGlobals.h"
#include "engine/core/Director.h"
#include "engine/render/View.h"

float gVisibleOffsetX = 0;
engine::Size gGameRectSize;

namespace {

constexpr double kWide = 16.0 / 9.0;
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;

engine::View& view() {
    auto& d = engine::Director::instance();
    if (!d.getView()) d.createView("Bubble");
    return *d.getView();
}

// 1280 + 280k, which is 720 r. Rounded to a thousandth so that the view's
// fixed-height width comes out at exactly 720 on every tall frame.
float tallDesignHeight() {
    double h = kDesignHeight + 280.0 * GetTallFactor();
    return static_cast<float>(std::round(h * 1000.0) / 1000.0);
}

// The origin moves with the fit (a tall phone cuts its sides under no
// border and cuts nothing under fixed height), so it is taken with the size:
// the map's bounds and the dialogs' motions read it.
void refreshVisibleSize() {
    gVisibleSize = view().getVisibleSize();
    gVisibleOrigin = view().getVisibleOrigin();
}

void refreshFixedGlobals() {
    gVisibleOffsetX = (gVisibleSize.width - gDesignSize.width) / 2;
    gUpDlgPos = {gDesignSize.width / 2, gDesignSize.height * 1.5f};
    gLeftDlgPos = {-gDesignSize.width / 2, gVisibleSize.height / 2};
    gGameRectSize = gDesignSize;
}

}  // namespace

double GetFrameAspect() {
    auto& d = engine::Director::instance();
    engine::Size f = d.getView() ? d.getView()->getFrameSize() : d.displayConfig().frameSize;
    if (f.width <= 0) return kWide;
    return static_cast<double>(f.height) / static_cast<double>(f.width);
}

bool IsTallFrame() { return GetFrameAspect() > kWide; }

double GetTallFactor() { return (GetFrameAspect() - kWide) / (3.5 / 9.0); }

float LevelLayerLift() { return IsTallFrame() ? static_cast<float>(150 * GetTallFactor()) : 0.f; }

void SwitchToNoBorderMode() {
    view().setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::NoBorder);
    refreshVisibleSize();
}

void SwitchToFixedHeightMode() {
    float h = IsTallFrame() ? tallDesignHeight() : kDesignHeight;
    view().setDesignResolutionSize(kDesignWidth, h, engine::ResolutionPolicy::FixedHeight);
    refreshVisibleSize();
    refreshFixedGlobals();
}

void SwitchToFixedWidthMode(bool levelFlag) {
    if (IsTallFrame()) {
        double k = GetTallFactor();
        gDesignSize.height = levelFlag ? static_cast<float>(kDesignHeight - 20.0 * k) : tallDesignHeight();
    }
    SwitchToFixedHeightMode();
}

void AdaptFixHeightScreen(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    float visibleWidth = view().getVisibleSize().width;
    node->setPositionX(node->getPositionX() + (visibleWidth - gDesignSize.width) / 2);
}

void AdaptNoBorderBottomPos(const std::shared_ptr<engine::Node>& node) {
    if (node) node->setPositionY(node->getPositionY() + gVisibleOrigin.y);
}
