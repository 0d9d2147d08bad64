/*
 * Defines the run-wide globals and puts them back, together with the social session, to their
 * starting values; those literals stand here twice and must be changed together.
 */
#include "Common/RunGlobals.h"

#include "Common/SocialSession.h"

int gCurrentLevel = 1;
std::string gOpenDlg;
std::shared_ptr<engine::Node> gMapNode;
std::shared_ptr<FBRankDlg> gFBRankDlg;
engine::Size gDesignSize{720, 1280};
engine::Size gVisibleSize{720, 1280};
engine::Vec2 gVisibleOrigin;
// Centred on the 720 width, 640 beyond the 1280 height.
engine::Vec2 gUpDlgPos{360, 1920};
engine::Vec2 gLeftDlgPos{-360, 640};

void resetRunGlobals() {
    socialSession::reset();
    gCurrentLevel = 1;
    gOpenDlg.clear();
    gMapNode.reset();
    gFBRankDlg.reset();
    gDesignSize = {720, 1280};
    gVisibleSize = {720, 1280};
    gVisibleOrigin = {};
    gUpDlgPos = {360, 1920};
    gLeftDlgPos = {-360, 640};
}
