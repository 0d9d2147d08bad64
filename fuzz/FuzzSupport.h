#pragma once
// What every fuzz target shares. Each target (targets/<name>.cpp) defines
// LLVMFuzzerTestOneInput and feeds its input to one reader of outside
// input through the reader's real entry point; libFuzzer drives it in the
// fuzzing build, Replay.cpp feeds it the committed corpus in every build.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Once per process: a headless engine, logs dropped (the readers log every
// refusal), a scratch writable directory, the game's tables built and a
// store open in the scratch directory. Later calls do nothing.
void setUp();

// The input as text.
std::string text(const uint8_t* data, size_t size);

// Writes the text to the scratch file `name` and answers its absolute path.
std::string writeScratch(const std::string& name, const std::string& text);

// The player's data as at a first start: record, level list and store
// emptied, caches of pictures, sheets and fonts dropped.
void resetGameData();

// Puts a record into the store as the store holds it: one "key=value" line
// per key (lines without "=" are skipped).
void storeRecordLines(const std::string& text);

// Runs n frames of the engine.
void step(int n);

}  // namespace fuzzing
