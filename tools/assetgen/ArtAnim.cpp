// Frames of the frame animations. Each kind reads `k` and `n` from its
// numbered range: looping ones use loop() so the last frame leads back into
// the first; one-shot ones use progress().
#include "ArtCommon.h"

namespace assetgen {
namespace {

// Starts fast and settles: 0.5 gives 0.75 and 1 gives 1. Past 1 it falls again (1.6 gives 0.64),
// so callers that speed up time clamp it first.
double ease(double t) { return 1 - (1 - t) * (1 - t); }
// The strike takes the first third of the frames.
double n3(const Params& p) { return std::max(1.0, p.n() / 3.0); }
double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

struct SkillLook {
  Rgb base, light, dark;
};
// Throws on an unknown name, so the closing else branches of the two skill drawings are reached
// only for "wind".
SkillLook skillLook(const std::string& skill) {
  if (skill == "fire") return {hexColor("#ff6a1f"), hexColor("#ffd36b"), hexColor("#b3200c")};
  if (skill == "flash") return {hexColor("#9a5cf0"), hexColor("#e6d2ff"), hexColor("#4a1f9a")};
  if (skill == "ice") return {hexColor("#3cc8f0"), hexColor("#d8f7ff"), hexColor("#1566a8")};
  if (skill == "wind") return {hexColor("#3fcf9a"), hexColor("#d2ffe9"), hexColor("#137a55")};
  throw std::runtime_error("unknown skill \"" + skill + "\"");
}

// Paints two nested flames: a full one shaded from yellow at the foot to red at the tip, then a
// pale core half as wide. Canvas y grows downwards, so base is the larger y and base - h the tip.
void fillFlame(cairo_t* cr, double cx, double base, double w, double h, double sway, double alpha) {
  flamePath(cr, cx, base, w, h, sway);
  setLinear(cr, 0, base, 0, base - h,
            {{0, {1, 0.95, 0.55}, alpha}, {0.45, {1, 0.55, 0.1}, alpha}, {1, {0.9, 0.15, 0.05}, alpha * 0.9}});
  cairo_fill(cr);
  flamePath(cr, cx, base - h * 0.02, w * 0.5, h * 0.55, sway * 0.6);
  cairo_set_source_rgba(cr, 1, 1, 0.85, alpha * 0.9);
  cairo_fill(cr);
}

// Adds a closed six-point zigzag to the path and paints nothing; the caller chooses fill or
// stroke. The shape is h tall from top and reaches 0.45 w to either side of cx.
void boltPath(cairo_t* cr, double cx, double top, double w, double h) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx + w * 0.15, top);
  cairo_line_to(cr, cx - w * 0.45, top + h * 0.55);
  cairo_line_to(cr, cx - w * 0.02, top + h * 0.55);
  cairo_line_to(cr, cx - w * 0.2, top + h);
  cairo_line_to(cr, cx + w * 0.45, top + h * 0.4);
  cairo_line_to(cr, cx + w * 0.03, top + h * 0.4);
  cairo_close_path(cr);
}

// Collects the six arms, 60 degrees apart, in one path and strokes them once, so a translucent
// colour does not build up where the arms meet. Cairo's save and restore leave the path alone,
// which lets it grow across the rotations.
void snowflake(cairo_t* cr, double cx, double cy, double r, double rot, double width, Rgb colour, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rot);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  for (int i = 0; i < 6; ++i) {
    cairo_save(cr);
    cairo_rotate(cr, i * M_PI / 3);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -r);
    cairo_move_to(cr, 0, -r * 0.55);
    cairo_line_to(cr, -r * 0.25, -r * 0.78);
    cairo_move_to(cr, 0, -r * 0.55);
    cairo_line_to(cr, r * 0.25, -r * 0.78);
    cairo_restore(cr);
  }
  setRgb(cr, colour, alpha);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void swirl(cairo_t* cr, double cx, double cy, double r, double rot, double width, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rot);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  for (int arm = 0; arm < 3; ++arm) {
    cairo_save(cr);
    cairo_rotate(cr, arm * 2 * M_PI / 3);
    for (int i = 0; i <= 20; ++i) {
      // Each arm winds outward by 2.4 radians, from 0.15 r to r, as 20 straight pieces.
      double t = i / 20.0, a = t * 2.4, rr = r * (0.15 + 0.85 * t);
      double x = std::cos(a) * rr, y = std::sin(a) * rr;
      if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// --------------------------------------------------------------- skills, idle

void drawSkillStandby(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  std::string skill = p.str("skill", "fire");
  SkillLook look = skillLook(skill);
  // Same 60 x 60 box as every bubble, so children placed at the bubble's
  // centre (30, 30) sit right; the halo breathes inside the box.
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 1.5;
  // ph runs from 0 to just under 1, so what moves with it must complete whole periods, or turn
  // onto its own symmetry, for the last frame to lead into the first.
  double ph = p.loop(), wave = std::sin(ph * 2 * M_PI);
  // A soft halo that breathes with the loop.
  glossySphere(cr, cx, cy, r, look.base, look.light, look.dark);
  cairo_arc(cr, cx, cy, r - 2.5, 0, 2 * M_PI);
  // The opacity swings between 0 and 0.7 as wave goes from -1 to 1.
  setRgb(cr, look.light, 0.35 + 0.35 * wave);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  if (skill == "fire") {
    fillFlame(cr, cx, cy + r * 0.55, r * 0.5, r * (1.05 + 0.08 * wave), std::sin(ph * 4 * M_PI) * 3, 1.0);
    for (int i = 0; i < 3; ++i) {
      // The sparks run a third of a loop apart. One that wraps from 1 back to 0 has already faded
      // to nothing, so its jump to the bottom is not seen.
      double t = std::fmod(ph + i / 3.0, 1.0);
      cairo_arc(cr, cx + std::sin((t + i) * 5) * r * 0.35, cy + r * 0.3 - t * r * 1.1, 1.8 * (1 - t) + 0.5, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 0.95, 0.6, 1 - t);
      cairo_fill(cr);
    }
  } else if (skill == "flash") {
    // Three flashes per loop, since the absolute sine repeats every third of it; the value stays
    // between 0.6 and 1.
    double glow = 0.6 + 0.4 * std::fabs(std::sin(ph * 3 * M_PI));
    boltPath(cr, cx, cy - r * 0.72, r * 0.9, r * 1.45);
    cairo_set_source_rgba(cr, 1, 0.95, 0.4, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, glow * 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Little arcs crackle round the rim.
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < 2; ++i) {
      // The two arcs start half a turn apart and circle in opposite directions, one full turn per
      // loop.
      double a = ph * 2 * M_PI * (i ? -1 : 1) + i * M_PI;
      cairo_arc(cr, cx, cy, r + 2, a, a + 0.7);
      cairo_set_source_rgba(cr, 1, 1, 0.7, glow);
      cairo_stroke(cr);
    }
  } else if (skill == "ice") {
    // A turn of 60 degrees per loop is enough: the six-armed flake then looks the same as at the
    // start.
    snowflake(cr, cx, cy, r * 0.62, ph * M_PI / 3, 3.2, palette::white, 1.0);
    double s = std::fabs(std::sin(ph * 2 * M_PI));
    starPath(cr, cx + r * 0.45, cy - r * 0.45, 5 * s + 1, 1.2, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, s);
    cairo_fill(cr);
  } else {
    swirl(cr, cx, cy, r * 0.7, ph * 2 * M_PI, 3.2, 0.95);
  }
  glint(cr, cx, cy, r, 0.8);
}

// --------------------------------------------------------------- skills, use

void drawSkillUse(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  std::string skill = p.str("skill", "fire");
  SkillLook look = skillLook(skill);
  double w = c.width(), h = c.height(), t = p.progress();
  // Full opacity up to t = 0.7, then a straight fall to 0 at the end; t = 0.85 gives 0.5.
  double fade = t < 0.7 ? 1.0 : 1.0 - (t - 0.7) / 0.3;
  // Seeded by the skill alone, not by the frame, so particle i draws the same numbers in each
  // frame and moves smoothly. Adding or reordering a draw changes the particles that follow.
  Rand rng(hashText(skill));
  if (skill == "fire") {
    // A column of flame rises from the bottom and licks upward.
    double grow = ease(clamp01(t * 1.6));
    for (int i = 0; i < 3; ++i) {
      double sway = std::sin(t * 9 + i * 2) * w * 0.06;
      // The middle tongue is the widest and grows from 0.55 to 0.9 of the height; its neighbours
      // are a little narrower and three quarters as tall. Growth is complete at t = 0.625.
      fillFlame(cr, w / 2 + (i - 1) * w * 0.16, h - 6, w * (0.3 - 0.05 * std::abs(i - 1)),
                h * (0.55 + 0.35 * grow) * (i == 1 ? 1.0 : 0.75), sway, fade);
    }
    for (int i = 0; i < 10; ++i) {
      double a = rng.range(-0.5, 0.5), sp = rng.range(0.4, 1.0);
      double x = w / 2 + std::sin(a) * t * w * 0.5, y = h - 10 - sp * t * h * 0.9;
      cairo_arc(cr, x, y, 2.5 * (1 - t) + 0.5, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 0.85, 0.3, fade);
      cairo_fill(cr);
    }
  } else if (skill == "flash") {
    // A bolt strikes down with a branch, flickers in a violet halo and leaves
    // a flash at its foot.
    double strike = clamp01((p.k() + 1.0) / n3(p));
    double flicker = (p.k() % 2 == 0) ? 1.0 : 0.7;
    // Integer division holds one shape for three frames: k = 0 to 2 use seed 7, k = 3 to 5 use
    // seed 8.
    Rand bolt(7 + p.k() / 3);
    std::vector<std::pair<double, double>> pts{{w / 2, 0}};
    // The joints are evenly spaced in height and scattered sideways, except the last, which is
    // pinned to the centre at 0.9 h, where the foot flash is drawn.
    for (int i = 1; i <= 8; ++i) pts.push_back({w / 2 + (i < 8 ? bolt.range(-w * 0.22, w * 0.22) : 0), h * i / 8.0 * 0.9});
    // Only adds the bolt's path, to the context it is given, so the same shape serves the glow and
    // both strokes.
    auto trunk = [&](cairo_t* d) {
      double limit = h * strike;
      cairo_move_to(d, pts[0].first, pts[0].second);
      for (size_t i = 1; i < pts.size(); ++i) {
        auto [x, y] = pts[i];
        auto [px, py] = pts[i - 1];
        if (y > limit) {
          // Cuts the segment at the strike's limit. With h = 180 and strike = 1/3 the limit is 60;
          // joints 2 and 3 lie at 40.5 and 60.75, so f = 19.5 / 20.25, about 0.96. Joint heights
          // always increase, so the divisor is not 0.
          double f = (limit - py) / (y - py);
          cairo_line_to(d, px + (x - px) * f, limit);
          break;
        }
        cairo_line_to(d, x, y);
      }
      // The branch leaves joint 3, at about 0.34 h, so above half strike the trunk has already
      // passed the fork.
      if (strike > 0.5) {
        cairo_move_to(d, pts[3].first, pts[3].second);
        cairo_line_to(d, pts[3].first + w * 0.25, pts[3].second + h * 0.12);
        cairo_line_to(d, pts[3].first + w * 0.18, pts[3].second + h * 0.22);
      }
    };
    // Painted first so that the yellow stroke and the white core lie over it.
    glow(c, trunk, 10, look.base, 10, 0.9 * fade * flicker);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    trunk(cr);
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgba(cr, 1, 0.93, 0.45, fade * flicker);
    cairo_stroke(cr);
    // cairo_stroke cleared the path, so it is built again for the narrow core, which fades but
    // does not flicker.
    trunk(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, fade);
    cairo_stroke(cr);
    if (strike >= 1) {
      // The flash grows from the moment of impact: with n = 9 the strike completes at k = 2, where
      // t = 0.25 and fr is 0. The 1 added to the radius below keeps the gradient from collapsing
      // to a point.
      double fr = w * 0.5 * ease(clamp01((t - 0.25) * 2));
      cairo_arc(cr, w / 2, h * 0.9, fr + 1, 0, 2 * M_PI);
      setRadial(cr, w / 2, h * 0.9, 0, w / 2, h * 0.9, fr + 1,
                {{0, {1, 1, 0.9}, fade}, {0.5, {1, 0.95, 0.6}, 0.6 * fade}, {1, look.light, 0}});
      cairo_fill(cr);
    }
  } else if (skill == "ice") {
    // Ice shards burst outward round a frosty core.
    double cx = w / 2, cy = h / 2, grow = ease(clamp01(t * 1.4));
    cairo_arc(cr, cx, cy, w * 0.45 * grow + 1, 0, 2 * M_PI);
    setRadial(cr, cx, cy, 0, cx, cy, w * 0.45 * grow + 1, {{0, {1, 1, 1}, 0.9 * fade}, {1, look.light, 0}});
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
      // Shards sit 30 degrees (0.52 radians) apart with up to 0.15 of jitter, so neighbours cannot
      // change places. Their length starts at 0 and grows with the burst.
      double a = i * M_PI / 6 + rng.range(-0.15, 0.15), len = rng.range(0.25, 0.45) * w * grow;
      double dist = w * 0.08 + w * 0.15 * grow;
      cairo_save(cr);
      cairo_translate(cr, cx + std::cos(a) * dist, cy + std::sin(a) * dist);
      cairo_rotate(cr, a);
      // Drawn along the local x axis, with the tip at len, so the rotation above aims it away from
      // the core.
      cairo_move_to(cr, 0, -4);
      cairo_line_to(cr, len, 0);
      cairo_line_to(cr, 0, 4);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 0.85, 0.97, 1, fade);
      cairo_fill_preserve(cr);
      setRgb(cr, look.dark, 0.7 * fade);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    snowflake(cr, cx, cy, w * 0.16 * (0.6 + grow * 0.4), t * 2, 3, palette::white, fade);
  } else {
    // A little whirlwind that spins and widens.
    double cx = w / 2;
    for (int ring = 0; ring < 9; ++ring) {
      // Nine rings climb from 0.9 h to 0.14 h and widen on the way up, which gives the funnel
      // shape.
      double y = h * (0.9 - ring * 0.095);
      double rw = w * (0.08 + ring * 0.045) * (0.6 + 0.4 * ease(clamp01(t * 2)));
      double a0 = t * 14 + ring * 0.7;
      cairo_save(cr);
      cairo_translate(cr, cx + std::sin(t * 6 + ring * 0.5) * w * 0.04, y);
      cairo_scale(cr, rw, rw * 0.28);
      cairo_arc(cr, 0, 0, 1, a0, a0 + 4.2);
      // The restore comes before the stroke: the path keeps the flattened ellipse, while the pen
      // returns to an even 4 pixels. Stroking inside the scale would stretch the line with it.
      cairo_restore(cr);
      cairo_set_line_width(cr, 4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      setRgb(cr, lighter(look.base, 0.5 + 0.05 * ring), 0.9 * fade);
      cairo_stroke(cr);
    }
    for (int i = 0; i < 6; ++i) {
      // The leaves are one radian apart on their orbit and each has a height of its own, from 0.2
      // h to 0.8 h.
      double a = t * 10 + i;
      double x = cx + std::cos(a) * w * 0.35, y = h * (0.2 + 0.12 * i);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, a);
      leafPath(cr, 0, 0, 9);
      cairo_restore(cr);
      setRgb(cr, look.base, fade);
      cairo_fill(cr);
    }
  }
}

// --------------------------------------------------------------- bottles

void drawBottleFull(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  const auto& tone = palette::bubble(p.integer("colour", 1));
  double w = c.width(), h = c.height(), t = p.progress();
  double cx = w / 2, cy = h * 0.58;
  double fade = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
  double reach = std::min(w, h) * 0.44;
  double grow = ease(clamp01(t * 1.5));
  // The bottle brims over: a glow, a ring, bubbles rising and sparkles.
  cairo_arc(cr, cx, cy, reach * grow + 1, 0, 2 * M_PI);
  setRadial(cr, cx, cy, 0, cx, cy, reach * grow + 1,
            {{0, {1, 1, 1}, 0.85 * fade}, {0.4, tone.light, 0.7 * fade}, {1, tone.base, 0}});
  cairo_fill(cr);
  // The ring thins from 3.5 to 0.5 pixels while its radius grows from 0.2 to 0.95 of reach.
  cairo_set_line_width(cr, 3 * (1 - t) + 0.5);
  cairo_arc(cr, cx, cy, reach * (0.2 + 0.75 * ease(t)), 0, 2 * M_PI);
  setRgb(cr, tone.light, fade);
  cairo_stroke(cr);
  // The colour number shifts the seed, so each colour has its own scatter, unchanged from frame to
  // frame. The sparkles further down continue the same sequence: a different number of bubbles or
  // draws would move them too.
  Rand rng(hashText("bottle") + p.integer("colour", 1));
  for (int i = 0; i < 8; ++i) {
    double x = cx + rng.range(-w * 0.25, w * 0.25), speed = rng.range(0.5, 1.0), size = rng.range(2.5, 5.5);
    double y = cy + rng.range(-h * 0.05, h * 0.25) - t * h * 0.55 * speed;
    cairo_arc(cr, x, y, size * (1 - t * 0.5), 0, 2 * M_PI);
    setRgb(cr, tone.light, fade);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, fade);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 5; ++i) {
    double a = rng.range(0, 2 * M_PI), d = reach * 0.9 * grow;
    double tw = std::fabs(std::sin((t * 3 + i) * M_PI));
    starPath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * 0.8, 6 * tw + 1, 1.5, 4);
    cairo_set_source_rgba(cr, 1, 1, 0.9, fade);
    cairo_fill(cr);
  }
}

// --------------------------------------------------------------- pop

void drawPop(Canvas& c, const Params& p) {
  // As bold as the skills' effects: a warm flash, a ring with a golden rim
  // that reads on the pale skies, drops thrown wide and sparkles.
  cairo_t* cr = c.cr();
  double w = c.width(), cx = w / 2, cy = c.height() / 2.0, t = p.progress();
  // Opacity reaches 0 at t = 1, so the last frame is fully transparent. A recipe without a range
  // also gets that frame, because progress() is 1 when n is 1.
  double fade = 1 - t, e = ease(t);
  if (t < 0.35) {
    double f = t / 0.35;
    double r = w * (0.22 + 0.14 * f);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setRadial(cr, cx, cy, 0, cx, cy, r,
              {{0, {1, 1, 1}, 0.95 * (1 - f * 0.5)}, {0.6, {1, 0.93, 0.6}, 0.8 * (1 - f * 0.5)}, {1, {1, 0.8, 0.3}, 0}});
    cairo_fill(cr);
  }
  const double ring = w * (0.16 + 0.24 * e);
  cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
  cairo_set_line_width(cr, 9 * fade + 1.5);
  cairo_set_source_rgba(cr, 1, 0.72, 0.2, 0.7 * fade);
  // Keeps the circle for the white stroke, which is narrower and leaves gold showing on both
  // sides: at t = 0 the widths are 10.5 and 5.8 pixels.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 5 * fade + 0.8);
  cairo_set_source_rgba(cr, 1, 1, 1, fade);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    // Even drops fly to 0.5 w and odd ones to 0.44 w. The far ones thus reach the canvas edge just
    // as fade becomes 0.
    double a = i * M_PI / 6 + 0.25, d = w * (0.14 + (i % 2 ? 0.3 : 0.36) * e);
    double r = (i % 2 ? 3.6 : 5.0) * (1 - t * 0.65);
    cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.78, 0.3, 0.8 * fade);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, fade);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 6; ++i) {
    // Starting at 30 degrees puts each sparkle about midway between two drops, which lie near 14
    // and 44 degrees.
    double a = i * M_PI / 3 + M_PI / 6, d = w * (0.1 + 0.28 * e);
    starPath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 9 * fade + 1, 2, 4);
    cairo_set_source_rgba(cr, 1, 1, 0.85, fade);
    cairo_fill(cr);
  }
}

// --------------------------------------------------------------- smoke

void puff(cairo_t* cr, double x, double y, double r, double alpha) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  // The gradient's inner point sits up and to the left of the centre, as if lit from there, and
  // the rim is fully transparent for a soft edge.
  setRadial(cr, x - r * 0.3, y - r * 0.3, 0, x, y, r,
            {{0, {1, 1, 1}, alpha}, {0.7, {0.85, 0.84, 0.9}, alpha * 0.9}, {1, {0.7, 0.68, 0.78}, 0}});
  cairo_fill(cr);
}

void drawCannonSmoke(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), t = p.progress();
  // Falls to 0.2 rather than 0 at t = 1, so the last frame still shows faint smoke.
  double fade = t < 0.5 ? 1.0 : 1 - (t - 0.5) * 1.6;
  if (p.k() == 0) {
    // Rest frame: a tiny wisp, nearly nothing, so the hidden sprite has a size.
    puff(cr, w / 2, h / 2, 4, 0.3);
    return;
  }
  double grow = ease(t);
  // The flash's opacity, 0.9 * (1 - 2t), is positive only in this half.
  if (t < 0.5) {
    cairo_arc(cr, w * 0.55, h / 2, w * 0.18 * (1 - t), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.9 * (1 - t * 2));
    cairo_fill(cr);
  }
  for (int i = 0; i < 5; ++i) {
    // Steps of 1.3 radians spread the five puffs nearly once round a flattened circle, which
    // drifts left as it grows.
    double a = i * 1.3, d = w * 0.14 * grow;
    puff(cr, w * 0.5 - grow * w * 0.08 + std::cos(a) * d, h / 2 + std::sin(a) * d * 0.7,
         std::min(w, h) * (0.12 + 0.13 * grow), std::max(0.0, fade));
  }
}

// --------------------------------------------------------------- win burst

void drawWinBurst(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), cx = w / 2, cy = c.height() / 2.0, t = p.progress();
  double fade = t < 0.6 ? 1.0 : 1 - (t - 0.6) / 0.4;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, t * 0.6);
  drawRays(cr, 0, 0, w * 0.5 * ease(clamp01(t * 1.5)), 14, palette::gold, 0.8 * fade);
  cairo_restore(cr);
  double core = w * 0.16 * (1 + t);
  cairo_arc(cr, cx, cy, core, 0, 2 * M_PI);
  setRadial(cr, cx, cy, 0, cx, cy, core,
            {{0, {1, 1, 0.95}, fade}, {0.5, {1, 0.9, 0.45}, 0.7 * fade}, {1, {1, 0.8, 0.2}, 0}});
  cairo_fill(cr);
  // A fixed seed, with two draws for each piece, gives it the same direction and distance in each
  // frame.
  Rand rng(99);
  for (int i = 0; i < 16; ++i) {
    double a = rng.range(0, 2 * M_PI), d = w * rng.range(0.2, 0.46) * ease(t);
    // The t * t term bends the flight downwards like gravity, by 12 pixels at the end.
    double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d + t * t * 12;
    int colour = i % 5 + 1;
    // Pieces 0, 3, 6 and so on are gold stars, six of the 16; the other ten are small strips that
    // cycle through bubble colours 1 to 5.
    if (i % 3 == 0) {
      starPath(cr, x, y, 7 * (1 - t * 0.5), 3, 5, a + t * 3);
      setRgb(cr, palette::gold, fade);
    } else {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, a + t * 8);
      cairo_rectangle(cr, -4, -2, 8, 4);
      cairo_restore(cr);
      setRgb(cr, palette::bubble(colour).base, fade);
    }
    cairo_fill(cr);
  }
}

// --------------------------------------------------------------- phoenix

void drawPhoenix(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  double ph = p.loop(), flap = std::sin(ph * 2 * M_PI);
  // Body, head, wings and tail are placed from cy, so the whole bird bobs by 3 pixels with the
  // flap. Later parts cover earlier ones, hence the order tail, wings, body, head.
  double cx = w / 2, cy = h * 0.5 + flap * 3;
  // Tail of flame ribbons below (it rises, so the trail hangs down).
  for (int i = -2; i <= 2; ++i) {
    // A phase shift of one radian per ribbon makes the sway travel across the tail.
    double sway = std::sin(ph * 2 * M_PI + i) * 6;
    cairo_move_to(cr, cx + i * 4, cy + 10);
    cairo_curve_to(cr, cx + i * 14 + sway, cy + h * 0.2, cx + i * 20 - sway, cy + h * 0.32, cx + i * 16 + sway, cy + h * 0.45);
    cairo_set_line_width(cr, 7 - std::abs(i));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setRgb(cr, std::abs(i) == 2 ? hexColor("#ff4d1f") : hexColor("#ffa31a"), 0.95);
    cairo_stroke(cr);
  }
  // Wings: each a fan of three feathers, raised and lowered by the flap.
  for (int side = -1; side <= 1; side += 2) {
    double lift = flap * 0.75;
    for (int f = 0; f < 3; ++f) {
      cairo_save(cr);
      cairo_translate(cr, cx + side * 10, cy - 4);
      // Mirrors the left wing, so one feather shape and one set of angles serve both sides.
      cairo_scale(cr, side, 1);
      // Negative angles point up on this canvas. The first feather swings from -0.95 at the top of
      // the flap to 0.55 at the bottom, and the others are fanned 0.28 radians apart above it.
      cairo_rotate(cr, -0.2 - lift - f * 0.28);
      double len = w * (0.4 - f * 0.07);
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, len * 0.4, -18, len * 0.8, -14, len, -4);
      cairo_curve_to(cr, len * 0.7, 6, len * 0.3, 8, 0, 6);
      cairo_close_path(cr);
      // Set while the feather's transform is in force, so the colours run from root to tip at any
      // wing angle.
      setLinear(cr, 0, 0, len, 0, {{0, {1, 0.85, 0.3}}, {0.6, {1, 0.5, 0.1}}, {1, {0.9, 0.2, 0.1}}});
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  // Body and head.
  ellipsePath(cr, cx, cy, 14, 22);
  setLinear(cr, 0, cy - 22, 0, cy + 22, {{0, {1, 0.9, 0.4}}, {1, {1, 0.45, 0.1}}});
  cairo_fill(cr);
  double hy = cy - 28;
  cairo_arc(cr, cx, hy, 10, 0, 2 * M_PI);
  setRgb(cr, hexColor("#ffc43a"));
  cairo_fill(cr);
  // Three crest tufts, the middle one 4 pixels taller than its neighbours.
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx + i * 4, hy - 8);
    cairo_line_to(cr, cx + i * 7, hy - 20 + std::abs(i) * 4);
    cairo_line_to(cr, cx + i * 4 + 3, hy - 8);
    cairo_close_path(cr);
    setRgb(cr, hexColor("#ff6a1f"));
    cairo_fill(cr);
  }
  cairo_move_to(cr, cx - 3, hy + 2);
  cairo_line_to(cr, cx, hy + 10);
  cairo_line_to(cr, cx + 3, hy + 2);
  cairo_close_path(cr);
  setRgb(cr, hexColor("#b3520c"));
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_arc(cr, cx + side * 4, hy - 1, 1.8, 0, 2 * M_PI);
    setRgb(cr, hexColor("#3a1a08"));
    cairo_fill(cr);
  }
}

// --------------------------------------------------------------- fuse sparkle

void drawSparkle(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), cx = w / 2, cy = c.height() / 2.0, ph = p.loop();
  double pulse = 0.75 + 0.25 * std::sin(ph * 4 * M_PI);
  cairo_arc(cr, cx, cy, w * 0.45, 0, 2 * M_PI);
  setRadial(cr, cx, cy, 0, cx, cy, w * 0.45,
            {{0, {1, 1, 0.85}, 1}, {0.3, {1, 0.8, 0.25}, 0.8 * pulse}, {1, {1, 0.4, 0.05}, 0}});
  cairo_fill(cr);
  // Half a turn per loop brings the four-pointed star back onto itself, and the pulse, between 0.5
  // and 1, completes two whole periods.
  starPath(cr, cx, cy, w * 0.42 * pulse, w * 0.06, 4, ph * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 0.9, 1);
  cairo_fill(cr);
  Rand rng(5);
  for (int i = 0; i < 6; ++i) {
    double base = rng.range(0, 2 * M_PI), speed = rng.range(0.6, 1.0);
    // Each spark flies out twice per loop, a sixth of a flight after the one before. The factor on
    // ph must stay whole, or the sparks would jump where the loop closes.
    double t = std::fmod(ph * 2 + i / 6.0, 1.0);
    double d = w * 0.12 + t * w * 0.33 * speed;
    cairo_arc(cr, cx + std::cos(base) * d, cy + std::sin(base) * d, 1.6 * (1 - t) + 0.4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.9, 0.4, 1 - t);
    cairo_fill(cr);
  }
}

// --------------------------------------------------------------- mask

// The mask of a masked bubble: closed it covers the bubble as a shell with the
// colour's mark; opening, its halves slide apart and shrink to the sides.
void drawMaskFrame(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  int colour = p.integer("colour", 1);
  const auto& tone = palette::bubble(colour);
  // The fixed radius is one pixel more than that of a 60 pixel bubble box, so the closed shell
  // covers it.
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = 31;
  double t = p.progress();
  // At the end each half has moved 24.8 pixels and its radius has shrunk to 0.55 * 31, about 17.
  // Its outer edge is then some 42 pixels from the centre, within the 55 of the default canvas.
  double apart = ease(t) * r * 0.8, shrink = 1 - 0.45 * ease(t);
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * apart, cy);
    cairo_scale(cr, shrink, 1 - 0.25 * ease(t));
    cairo_new_path(cr);
    // Angles run clockwise on screen, so this arc goes from the bottom through the left to the
    // top. Closing the path draws the straight seam.
    if (side < 0) cairo_arc(cr, 0, 0, r, M_PI / 2, 3 * M_PI / 2);
    else cairo_arc(cr, 0, 0, r, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
    Rgb a = darker(tone.base, 0.2), b = darker(tone.dark, 0.25);
    setLinear(cr, -r, -r, r, r, {{0, a}, {1, b}});
    cairo_fill_preserve(cr);
    setRgb(cr, palette::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Rivets along the seam.
    for (int i = -1; i <= 1; ++i) {
      cairo_arc(cr, side * 4, i * r * 0.55, 2.2, 0, 2 * M_PI);
      setRgb(cr, palette::gold);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  // Drawn after both halves so that the mark lies across the seam. Its opacity is 0.5 at t = 0.15
  // and nears 0 at the limit, so nothing vanishes abruptly.
  if (t < 0.3) {
    // The closed mask shows its colour's mark across the seam.
    drawMark(cr, colour, cx, cy, r * 0.95, 1 - t / 0.3);
    glint(cr, cx, cy, r, 0.7 * (1 - t / 0.3));
  }
}

// Initialising this constant runs the registrations at program start. The strings are the names
// recipes must use, and the sizes apply when a recipe gives none.
const bool registered = [] {
  registerKind("skill_standby", drawSkillStandby, 60, 60);
  registerKind("skill_use", drawSkillUse, 140, 180);
  registerKind("bottle_full", drawBottleFull, 110, 130);
  registerKind("pop", drawPop, 130, 130);
  registerKind("cannon_smoke", drawCannonSmoke, 80, 64);
  registerKind("win_burst", drawWinBurst, 200, 200);
  registerKind("phoenix", drawPhoenix, 200, 180);
  registerKind("sparkle", drawSparkle, 40, 40);
  registerKind("mask", drawMaskFrame, 110, 72);
  return true;
}();

}  // namespace
}  // namespace assetgen
