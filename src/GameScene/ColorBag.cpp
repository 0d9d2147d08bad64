/*
 * Deals random picks from the caller's collections: a drawn colour leaves the bag, so the memory
 * between draws lives with the caller, while a skill draw changes nothing.
 */
#include "GameScene/ColorBag.h"

#include <iterator>
#include <vector>

#include "engine/sys/Random.h"

int drawFromColorBag(std::set<int>& bag, const std::set<int>& colorSet, int colorNum) {
    if (colorSet.empty()) return 1;
    if (bag.empty()) bag = colorSet;
    for (int c : bag)
        if (c < 1 || c > 5) return 1;
    std::vector<int> candidates;
    for (int c : bag)
        if (c <= colorNum) candidates.push_back(c);
    // A bag of 4 and 5 with colorNum 3 yields no candidate, so the draw is made over 4 and 5.
    if (candidates.empty()) candidates.assign(bag.begin(), bag.end());
    int c = candidates[static_cast<size_t>(engine::Random::range(0, static_cast<std::int64_t>(candidates.size()) - 1))];
    bag.erase(c);
    return c;
}

int drawSkill(const std::vector<int>& skills) {
    if (skills.empty()) return -1;
    return skills[static_cast<size_t>(engine::Random::range(0, static_cast<std::int64_t>(skills.size()) - 1))];
}
