#pragma once
// The offer, at a level's start, of one to three more bubbles for watching
// a video: more the more bubbles the level still has. It shows and goes at
// once, without a motion; the level rules decide when it opens (only while
// a rewarded video is ready).

#include <memory>

#include "Common/DlgBase.h"

class WatchVideoDlg : public DlgBase {
public:
    static std::shared_ptr<WatchVideoDlg> create(std::weak_ptr<SceneBase> scene);
    explicit WatchVideoDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // Offers `bubbles` more bubbles (the rules' reward for the shots left).
    void show(int bubbles);
    void hide();
    void watchVideoBtnClicked();
    void closeWatchVideoBtnClicked();

private:
    void init() override;
};
