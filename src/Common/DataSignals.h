#pragma once
// What the game's data tells the rest of the game. The data managers never
// call a screen or a remote service themselves: they raise one of these
// signals, and whoever shows or passes on the change subscribes to it
// (see Lib/Signal.h).

#include <string>

#include "Lib/Signal.h"

namespace DataSignals {

// Unlimited lives have run out (LifeManager); the map's HUD shows the
// ordinary lives again.
extern Signal<> unlimitedLifeEnded;

// The score server's record has replaced the local progress
// (UserDataLoader::restoreData); the running map or level enters the map
// anew on the restored level.
extern Signal<> progressRestored;

// A boolean save asks for the score server's single-key upload while a
// social login exists (GameSaver::saveBool, AchievementManager::SaveInt):
// the social id, the key and the stored text. MyServer passes it on once
// mirrorSaves has been called.
extern Signal<const std::string&, const std::string&, const std::string&> singleKeyUpload;

}  // namespace DataSignals
