// Pieces of drawing shared by several kinds.
#pragma once

#include "Art.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

namespace assetgen {

// The colour mark in white with a thin outline of the colour's dark tone.
void drawMark(cairo_t* cr, int colour, double cx, double cy, double size, double alpha);
// A glossy bubble of colour 1..5 with its mark; `markScale` shrinks the mark
// where a special bubble adds its own sign.
void drawColourBubble(cairo_t* cr, double cx, double cy, double r, int colour, double markScale = 1.0);
// A round potion bottle; its liquid fills the lower half unless `empty`.
void drawPotion(cairo_t* cr, double cx, double cy, double size, Rgb liquid, bool empty = false);
void drawPaw(cairo_t* cr, double cx, double cy, double size, Rgb colour, double alpha);
// A rounded five-point star with a bevel; `shadow` adds a soft drop shadow.
void drawStarShape(Canvas& c, double cx, double cy, double r, Rgb colour, bool shadow);
// The goal star as a bubble wears it: a dark edge and a white rim round
// the gold, so that it stands out on every colour, the yellow too.
void drawBadgeStar(Canvas& c, double cx, double cy, double r);
void drawKittenFace(cairo_t* cr, double cx, double cy, double size);
void drawDiamond(cairo_t* cr, double cx, double cy, double size);
void drawHeart(cairo_t* cr, double cx, double cy, double size, Rgb colour);
// The phoenix egg: an orange egg with flames on its shell, r its half height.
void drawPhoenixEgg(cairo_t* cr, double cx, double cy, double r);
// A chain link: an ellipse ring, dark with a light core, `width` wide.
void drawChainLink(cairo_t* cr, double cx, double cy, double rx, double ry, double width);
// The white film-camera sign of the watch-a-video buttons; s its height scale.
void drawFilmSign(cairo_t* cr, double cx, double cy, double s);
// Rays of light turning around a centre (the "light" behind prizes).
// A flame standing on (cx, base), w wide at its belly and h high, its tip
// leaning by sway.
void flamePath(cairo_t* cr, double cx, double base, double w, double h, double sway);
void drawRays(cairo_t* cr, double cx, double cy, double r, int count, Rgb colour, double alpha);
// The path of a soft cloud `w` wide around (cx, cy): overlapping puffs on a
// rounded base, each puff's size drawn from `seed`. Fill it with the winding rule.
void puffyCloudPath(cairo_t* cr, double cx, double cy, double w, uint64_t seed);
// A white cloud with a soft shadow under it.
void drawCloud(Canvas& c, double cx, double cy, double w, double alpha, uint64_t seed);
// A five-petal meadow flower `s` across a petal, with a golden heart.
void drawFlower(cairo_t* cr, double x, double y, double s, Rgb petal, double alpha);
// A band of hill from the left edge of a w x h picture to the right, its top
// near `top`, a sum of waves; shaded from `light` at the crest to `dark`.
void drawHill(cairo_t* cr, double w, double h, double top, double amp, double waves, double phase, Rgb light, Rgb dark);

}  // namespace assetgen
