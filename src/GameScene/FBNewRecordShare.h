#pragma once
// The panel that would follow a won level with a new high score: the player
// with the next two friends. Shown by the level host's showNewRecord, which
// nothing in the game calls.

#include "GameScene/FBShareDlg.h"

class FBNewRecordShare : public FBShareDlg {
public:
    static std::shared_ptr<FBNewRecordShare> create(std::weak_ptr<SceneBase> scene);
    explicit FBNewRecordShare(std::weak_ptr<SceneBase> scene) : FBShareDlg(std::move(scene)) {}

protected:
    void init() override { openShareLayout("GameScene/NewRecordShare.csb", 3); }
    const char* music() const override { return "Music/new_record.mp3"; }
    std::string infoText(const std::vector<Entry>& rows, int level) const override;
};
