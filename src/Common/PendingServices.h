#pragma once
// The few calls the scenes and the common dialogs make into modules that are
// being written beside them: the ad banners, the native quit and the player
// record. Declared here under their own names so that wiring them is one
// place; PendingServices.cpp holds stand-ins until those modules land.

// Ads: hides the bottom banner, or (bottom false) the top one where the
// frame is tall enough for it.
void HideBanner(bool bottom = false);

// Ends the app on Android; no effect elsewhere.
void QuitGame();

// The player record's fields that the common dialogs read and save.
namespace PlayerRecord {
// `Gold` of the record.
int Gold();
// Saves `Gold` as an integer, without upload, flushed.
void saveGold(int value);
// `Music` and `Sound`: a field never set counts as on.
bool Music();
bool Sound();
// Saved with saveBool of the record, upload asked and the store flushed.
void saveMusic(bool on);
void saveSound(bool on);
}  // namespace PlayerRecord
