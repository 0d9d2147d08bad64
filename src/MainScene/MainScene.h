#pragma once
// The title scene's root layer. For now it shows a plain backdrop, offers
// the quit dialog on the back key and hosts the title's dialogs; the title
// layout, Play and the welcome-back reward are added on top of it.

#include "Common/SceneBase.h"

class MainScene : public SceneBase {
public:
    static std::shared_ptr<engine::Scene> createScene();
    MainScene();

    void onEnter() override;

protected:
    std::shared_ptr<DlgHost> makeUI() override;
    // The quit dialog, when no dialog is open.
    void onBackKey() override;

private:
    void init();
};
