#pragma once
// The application hooks: global functions the native layer calls by name as
// the app goes to the background, comes back, stops and is destroyed. Each
// takes one text argument, which is not read.

#include <string>

// Saves the quit time (LastQuitTM of UserData, device seconds), flushed:
// a paused app may be killed without another word.
void OnApplicationPause(const std::string& = {});
// LastQuitTM becomes -1 in memory only (the stored quit time stays for the
// next start's welcome-back reward); pending local notifications are
// cancelled.
void OnApplicationResume(const std::string& = {});
// Android, once per install (while FirstTMCanSend of UserData is true): the
// analytics events "FirstSessionPlayTime" (seconds since FirstLoginTM) and
// "FirstSessionPlayLevel" (Level); then FirstTMCanSend is saved false.
void OnApplicationStop(const std::string& = {});
// Saves the map position, MapX and MapY, straight into the store, flushed.
void OnApplicationDestroy(const std::string& = {});

// Makes the four hooks callable by the native layer under their names
// (during loading, with the game's other entry points).
void registerApplicationHooks();

// The desktop's end of the program (the window closed, or SIGTERM): the
// pause and destroy hooks, in that order, so the quit time and the map
// position are saved. The entry point hands it to Application::run.
void runQuitHooks();
