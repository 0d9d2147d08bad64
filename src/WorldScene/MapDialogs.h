#pragma once
// The small dialogs of the world map, each made once per map scene by the
// map's host and then only shown and hidden:
// - the rating flow: HavingFunDlg asks whether the game is fun; yes leads to
//   RateDlg, which asks the store for a review; both lead on to the flag's
//   walk to the next level;
// - NewEpisodeStartDlg, shown when the flag has reached an episode lock;
//   closing it opens the next episode and the walk goes on;
// - NoMoreLevelDlg, after the first pass of the last level;
// - CrossPromotionDialog, which may follow a lost level and offers another
//   game of the same maker (not made on Windows).

#include "Common/DlgBase.h"

class HavingFunDlg : public DlgBase {
public:
    static std::shared_ptr<HavingFunDlg> create(std::weak_ptr<SceneBase> scene);
    explicit HavingFunDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}
    void show();
    void yesBtnClicked();
    void noBtnClicked();

private:
    void init();
};

// Shown in the having-fun dialog's place: it takes over that dialog's count
// and mask and counts nothing of its own.
class RateDlg : public DlgBase {
public:
    static std::shared_ptr<RateDlg> create(std::weak_ptr<SceneBase> scene);
    explicit RateDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}
    void show();
    void yesBtnClicked();
    void noBtnClicked();

private:
    void init();
    // The count and mask it took over come down, and the flag walks.
    void close();
};

class NewEpisodeStartDlg : public DlgBase {
public:
    static std::shared_ptr<NewEpisodeStartDlg> create(std::weak_ptr<SceneBase> scene);
    explicit NewEpisodeStartDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}
    void show();
    void closeDialogCallback();

private:
    void init();
};

class NoMoreLevelDlg : public DlgBase {
public:
    static std::shared_ptr<NoMoreLevelDlg> create(std::weak_ptr<SceneBase> scene);
    explicit NoMoreLevelDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}
    void show();
    void closeDialogCallback();

private:
    void init();
};

class CrossPromotionDialog : public DlgBase {
public:
    static std::shared_ptr<CrossPromotionDialog> create(std::weak_ptr<SceneBase> scene);
    explicit CrossPromotionDialog(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}
    // `then` runs after the dialog has closed by its close button.
    void show(Then then = {});
    void closeBtnCallback();
    void downloadBtnCallback();

private:
    void init();
    Then then_;
};
