#pragma once
// The colour bag: random colours are dealt so that every colour on the
// board comes once before any comes again. And the draw of a skill.

#include <set>
#include <vector>

// Draws from `bag`, refilling it from `colorSet` (the colours on the board)
// when empty, and takes the colour out. Colour 1 when the set is empty or
// the bag holds a colour outside 1 to 5 (the bag then stays as it is).
//
// The level's draws are over 1 to colorNum; a board that keeps only fixed
// colours above colorNum leaves a bag without such a colour, which a draw
// over 1 to colorNum could never empty: such a bag deals its own colours.
int drawFromColorBag(std::set<int>& bag, const std::set<int>& colorSet, int colorNum);

// A skill index drawn uniformly among `skills`; -1 when there is none.
int drawSkill(const std::vector<int>& skills);
