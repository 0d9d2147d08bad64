/*
 * Makes the panel and words its info line from the level alone, without reading the rows.
 */
#include "GameScene/FBNewRecordShare.h"

#include "Lang/Language.h"

std::shared_ptr<FBNewRecordShare> FBNewRecordShare::create(std::weak_ptr<SceneBase> scene) {
    return made<FBNewRecordShare>(std::move(scene));
}

std::string FBNewRecordShare::infoText(const std::vector<Entry>& rows, int level) const {
    return gLanguage["HighScore"] + " - " + gLanguage["Level"] + " " + std::to_string(level);
}
