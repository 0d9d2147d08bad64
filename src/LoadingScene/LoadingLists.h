#pragma once
// What the loading screen preloads, step by step. Everything here stays in
// the caches for the whole run.

#include <string>
#include <vector>

namespace LoadingLists {

// Particle images for steps 4 to 7, one list a step.
const std::vector<std::vector<std::string>>& particleImages();

// Sprite sheets for steps 8 and 9: the frame list and its picture.
struct Sheet {
    std::string plist;
    std::string image;
};
const std::vector<Sheet>& sheets();

// Frame animations for steps 10 to 13.
struct AnimRow {
    int step;
    std::string plist;
    std::string image;
    std::string pattern;
    std::string name;
    int first;
    int last;
    float delay;
};
const std::vector<AnimRow>& animations();

// Sound effects for steps 22 to 28, one list a step.
const std::vector<std::vector<std::string>>& soundEffects();

}  // namespace LoadingLists
