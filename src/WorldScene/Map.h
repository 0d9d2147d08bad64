#pragma once
// The world map: one node 720 wide and 27960 high, built once by the loading
// sequence and kept for the whole run as gMapNode. Each map scene adopts it
// (at z 10, anchor (0, 0)) and loses it again when the scene goes, so its
// buttons, stars, labels, loaded background frames and position carry over
// from one map visit to the next.
//
// Coordinates are the map's own: x from the left edge, y upward from the
// bottom of the map. The scene scrolls by moving the node; its y is 0 or less
// and |y| is the map height at the bottom edge of the screen.
//
// The background is 40 frames stacked from the bottom. Only the frames within
// 3 of the one under the view are held: they load in the background and are
// freed as the view moves on, so at most 7 frame pictures are held.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Label.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"

class WorldScene;

// One level's button, with what the map adds to it.
class LvBtn : public engine::ui::Button {
public:
    int lv = 0;
    // The star pictures shown on it, first to third.
    std::shared_ptr<engine::Sprite> star1, star2, star3;
    // True once the button shows its number.
    bool labelAdded = false;
    // The number label; made with the map it is a child of the map (z 11),
    // made later a child of the button.
    std::shared_ptr<engine::Label> label;
};

class Map : public engine::Node {
public:
    struct MapFrame {
        // From the start of its load until it is freed.
        bool added = false;
        // Its picture, once it is on the map.
        std::shared_ptr<engine::Sprite> sprite;
        // Changes when the frame is freed, so a background load that comes
        // back after that finds it stale.
        unsigned ticket = 0;
    };

    static std::shared_ptr<Map> createMap();
    // gMapNode as the map (nothing before the loading built it).
    static std::shared_ptr<Map> instance();

    // Frames 1 to MAP_FRAME; entry 0 is unused.
    std::vector<MapFrame> mapTable;
    // The frame around which frames are held, 1 to MAP_FRAME.
    int currentId = 1;
    std::map<int, std::shared_ptr<LvBtn>> lvBtnList;
    float mapHeight = 27960;
    float mapWidth = 720;
    std::shared_ptr<engine::ParticleSystem> currentLevelEmitter;
    // The map scene that holds the node now.
    std::weak_ptr<WorldScene> scene;

    // The level and lock buttons with their state; needs gLevelList,
    // GameModes and the slots of MapLock of GlobalData.
    void initMapBtns();
    // The frame table, the frames around MapY of UserData, the cloud and the
    // flag (made once for the run). Needs the buttons.
    bool initMap();
    // Re-centres the frames and the shown buttons on a map position (its
    // sign is ignored): buttons strictly between |y| - 1000 and |y| + 2200
    // show, frames within 3 of the frame there load in the background, and
    // frames further away are freed.
    void preloadMap(float mapY);
    // Loads the frames within 3 of the current one at once.
    void addVisibleMap();
    // The centre y of frame `id` and its height.
    static float getMapYById(int id);
    // Waits for a caller: nothing asks a frame's height yet.
    static float getMapFrameHeightById(int id);
    // The picture file of frame `id`.
    static std::string frameFile(int id);
    // Brings every button up to the progress in gLevelList: brightness,
    // missing stars and labels; after a win at an episode gate the next
    // level's button opens.
    void updateLvPoints();
    // Opens the current level (Level of UserData) and shows its glow, one
    // glow at a time.
    void showCurrentLv();
    void removeCurrentLvAnim();
    // The sound, sparkle and number of a level that opens.
    void showLvOpenEffect(int level);
    // A first start: level 1 opens, its glow follows and the flag pops in.
    void openFirstLevel();
    // Puts the player's social picture on the flag (logged-in players).
    void getUserProfileImage();
    // Developer: every button open, with its mode, stars and number
    // (gLevelList unchanged).
    void openAllLevels();
    // Waits for a caller: nothing hides the level buttons yet.
    void hideLevelBtns();
    // The flag's place above a level's button, and above a lock.
    engine::Vec2 flagPosForLevel(int level) const;
    engine::Vec2 flagPosForLock(int lock) const;
    // The map position that shows level l near the bottom of the screen.
    static float mapYForLevel(int level);

    // How many frame pictures are held now (loaded or on their way).
    int framesHeld() const;

    // A star's place on a button: offset from its centre, scale, rotation.
    struct StarPlace {
        float dx, dy, scale, rotation;
    };
    using StarPlaces = std::array<StarPlace, 3>;

private:
    // Brightness, stars and numbers by gLevelList; while `building` the
    // numbers become children of the map.
    void refreshButtons(bool building);
    void setButtonOpen(LvBtn& btn, bool open);
    // The stars of a passed level it does not show yet.
    void addStars(LvBtn& btn, int stars, const StarPlaces& places);
    void addLabelToButton(LvBtn& btn);
    void loadFrameAsync(int id);
    bool loadFrameNow(int id);
    void placeFrame(int id, const engine::TexturePtr& tex);
    void freeFrame(int id);
    void onLvBtnReleased(int level);
};

// Builds the map node of the run into gMapNode: the buttons, then the
// frames, the cloud and the flag (loading step 16).
void BuildMapNode();
// The flag bobs for ever: 12 up in 1 s, 12 down in 1 s.
void StartFlagBobbing();

// Button pictures of a level by its hard mark and mode: normal (also
// pressed) and not bright.
struct LvBtnPictures {
    std::string normal, dimmed;
};
LvBtnPictures LvBtnPicturesFor(bool hard, const std::string& mode);
