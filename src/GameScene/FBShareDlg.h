#pragma once
// What the two boasting panels after a won level share: the player's row
// and friends' rows with their pictures, an OK button that hides the panel
// and returns to the map, and a Share button. Only the Android native layer
// can grant the publish permission; without it the button asks for it, with
// it the panel returns to the map (the sharing itself is the native layer's).

#include <string>
#include <vector>

#include "Common/DlgBase.h"

// One row of a share panel: a friend or the player.
struct FBShareRow {
    std::string id, name, url;
    long long score = 0;
};

class FBShareDlg : public DlgBase {
public:
    using Entry = FBShareRow;
    // rows: top to bottom, as many as the layout has; level: the level won.
    void show(const std::vector<Entry>& rows, int level);
    void okBtnClicked();
    void shareBtnClicked();

protected:
    explicit FBShareDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}
    void openShareLayout(const std::string& file, int rowCount);
    virtual const char* music() const = 0;
    virtual std::string infoText(const std::vector<Entry>& rows, int level) const = 0;
    // After the rows are filled.
    virtual void onFilled() {}

    int rowCount_ = 0;
};
