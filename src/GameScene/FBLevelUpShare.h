#pragma once
// The panel that would follow a won level whose score overtook a friend:
// the player's row changes places with the friend's. Shown by the level
// host's showLevelUp, which nothing in the game calls.

#include "GameScene/FBShareDlg.h"

class FBLevelUpShare : public FBShareDlg {
public:
    static std::shared_ptr<FBLevelUpShare> create(std::weak_ptr<SceneBase> scene);
    explicit FBLevelUpShare(std::weak_ptr<SceneBase> scene) : FBShareDlg(std::move(scene)) {}

protected:
    void init() override { openShareLayout("GameScene/LevelUpShare.csb", 2); }
    const char* music() const override { return "Music/beyond_friends.mp3"; }
    // rows: the overtaken friend first, then the player.
    std::string infoText(const std::vector<Entry>& rows, int level) const override;
    void onFilled() override;

private:
    engine::Vec2 home1_, home2_;
    bool homesKnown_ = false;
};
