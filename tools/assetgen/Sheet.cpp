/*
 * Renders pictures described in JSON, packs them into one texture with a property list, and can
 * draw a labelled overview of a finished sheet. In buildSheet the recipe becomes jobs, which are
 * rendered and trimmed in parallel, packed as boxes, and then copied on one thread into the sheet.
 * Jobs, pictures, trims, boxes and layout frames share one index throughout, so none of these
 * lists may be reordered alone. packFrames fills in only the placement; source sizes and trim
 * offsets are added afterwards, before plistText reads them.
 */
#include "Sheet.h"

#include "Art.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace assetgen {
namespace fs = std::filesystem;

namespace {

// Puts a number into a name pattern: "walk_%02d" with 7 gives "walk_07". The pattern goes to
// snprintf as its format, so anything but one plain %d, with an optional zero and one width digit,
// is refused first.
std::string formatName(const std::string& pattern, int value, const std::string& where) {
  // Only a single integer conversion is allowed: the pattern comes from a file.
  static const std::regex one(R"(^[^%]*%0?[0-9]?d[^%]*$)");
  if (!std::regex_match(pattern, one))
    throw std::runtime_error(where + ": name pattern \"" + pattern + "\" needs exactly one %d");
  char buf[256];
  // snprintf stops at the end of the buffer, which limits a name to 255 characters.
  std::snprintf(buf, sizeof buf, pattern.c_str(), value);
  return buf;
}

// Builds one job from a recipe entry. The size comes from the kind unless the entry has its own,
// and either way it must pass the limits below, so a wrong size is reported with the picture's
// name before anything is drawn.
PictureJob makeJob(const nlohmann::json& entry, const std::string& name, const std::string& where) {
  PictureJob job;
  job.name = name;
  if (!entry.contains("kind") || !entry["kind"].is_string())
    throw std::runtime_error(where + ": \"" + name + "\" has no \"kind\"");
  job.kind = entry["kind"].get<std::string>();
  const Kind& kind = findKind(job.kind);
  job.width = kind.width;
  job.height = kind.height;
  if (entry.contains("size")) {
    const auto& s = entry["size"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
      throw std::runtime_error(where + ": \"" + name + "\" size must be [w, h]");
    job.width = s[0].get<int>();
    job.height = s[1].get<int>();
  }
  if (job.width <= 0 || job.height <= 0 || job.width > 2048 || job.height > 2048)
    throw std::runtime_error(where + ": \"" + name + "\" has a size outside 1..2048");
  // The job gets its own copy of the whole entry, so the caller can add values for each frame
  // without touching the recipe.
  job.params = entry;
  job.params["name"] = name;  // kinds seed their randomness from it
  job.forceRotate = entry.value("rotate", false);
  return job;
}

}  // namespace

// An entry with a range becomes one job for each number, both ends included. The range [3, 5]
// gives index 3, 4, 5 with k 0, 1, 2 and n 3, so a kind can tell its place in an animation from k
// and n. A single picture gets k 0 and n 1 but no index, and its name is used as it stands,
// without a number pattern.
std::vector<PictureJob> expandPictures(const nlohmann::json& list, const std::string& where) {
  if (!list.is_array()) throw std::runtime_error(where + ": expected an array of pictures");
  std::vector<PictureJob> jobs;
  for (const auto& entry : list) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
      throw std::runtime_error(where + ": every picture needs a \"name\"");
    std::string name = entry["name"].get<std::string>();
    if (entry.contains("range")) {
      const auto& r = entry["range"];
      if (!r.is_array() || r.size() != 2) throw std::runtime_error(where + ": range must be [first, last]");
      int first = r[0].get<int>(), last = r[1].get<int>();
      if (last < first) throw std::runtime_error(where + ": range of \"" + name + "\" is empty");
      for (int i = first; i <= last; ++i) {
        PictureJob job = makeJob(entry, formatName(name, i, where), where);
        job.params["index"] = i;
        job.params["k"] = i - first;
        job.params["n"] = last - first + 1;
        jobs.push_back(std::move(job));
      }
    } else {
      PictureJob job = makeJob(entry, name, where);
      job.params["k"] = 0;
      job.params["n"] = 1;
      jobs.push_back(std::move(job));
    }
  }
  return jobs;
}

Canvas renderPicture(const PictureJob& job) {
  Canvas canvas(job.width, job.height);
  Params params(job.params);
  findKind(job.kind).draw(canvas, params);
  // A cairo error sticks to its context and turns later calls into no-ops, so one check after
  // drawing catches a failure from any step on this context.
  cairo_status_t st = cairo_status(canvas.cr());
  if (st != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("drawing \"" + job.name + "\" failed: " + cairo_status_to_string(st));
  return canvas;
}

// ---------------------------------------------------------------- packing

namespace {

struct Rect {
  int x, y, w, h;
};

// MaxRects with the best-short-side-fit rule: simple and tight for a few
// hundred frames.
class MaxRects {
 public:
  // Starts with the whole area as the single free rectangle. The free list may hold overlapping
  // rectangles, each as large as its surroundings allow.
  MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

  // Finds the free rectangle that leaves the least room on its tighter side, and takes the box out
  // of the free list. A success sets out to the area as stored, with width and height swapped when
  // rotated is true. On failure neither the outputs nor the free list change.
  bool insert(int w, int h, bool allowRotate, bool preferRotate, Rect& out, bool& rotated) {
    int bestShort = INT32_MAX, bestLong = INT32_MAX;
    bool found = false;
    for (const Rect& f : free_) {
      for (int turn = 0; turn < 2; ++turn) {
        bool rot = (turn == 1);
        if (rot && !allowRotate) continue;
        // With both flags set only the turned position is tried, so a frame that must be rotated
        // fails rather than being placed upright.
        if (preferRotate && !rot && allowRotate) continue;
        int rw = rot ? h : w, rh = rot ? w : h;
        if (rw > f.w || rh > f.h) continue;
        // In a free area of 100 x 50, a 40 x 30 box leaves 60 and 20 upright but 70 and 10 when
        // turned, so it is turned. The longer remainder decides ties; on a full tie the first
        // candidate stays, which makes the result repeatable.
        int s = std::min(f.w - rw, f.h - rh), l = std::max(f.w - rw, f.h - rh);
        if (s < bestShort || (s == bestShort && l < bestLong)) {
          bestShort = s;
          bestLong = l;
          out = {f.x, f.y, rw, rh};
          rotated = rot;
          found = true;
        }
      }
    }
    if (!found) return false;
    place(out);
    return true;
  }

 private:
  // Replaces every free rectangle the box overlaps by the strips left around it, up to four. The
  // strips run the full length of the old rectangle and so overlap each other: a 30 x 40 box in
  // the corner of 100 x 50 leaves 70 x 50 to the right and 100 x 10 below. That keeps large boxes
  // placeable later.
  void place(const Rect& used) {
    std::vector<Rect> next;
    for (const Rect& f : free_) {
      // Rectangles that merely touch the box do not overlap it and are kept whole.
      if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    // Drop free rectangles contained in others.
    free_.clear();
    for (size_t i = 0; i < next.size(); ++i) {
      bool contained = false;
      for (size_t j = 0; j < next.size() && !contained; ++j) {
        if (i == j) continue;
        const Rect &a = next[i], &b = next[j];
        bool inside = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
        bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
        // Of two equal rectangles only the first is kept. Without the j < i test each would count
        // as inside the other and both would be lost, along with their space.
        contained = inside && (!same || j < i);
      }
      if (!contained) free_.push_back(next[i]);
    }
  }

  std::vector<Rect> free_;
};

bool tryPack(const std::vector<PackInput>& boxes, const std::vector<size_t>& order, int w, int h, int pad,
             SheetLayout& layout) {
  // The padding goes on the right and bottom of each box; the area starts at
  // (pad, pad) so the edges are padded too.
  MaxRects bins(w - pad, h - pad);
  layout.width = w;
  layout.height = h;
  // Frames are stored by box index and not in packing order. Assigning afresh also clears what a
  // failed attempt at another size left behind.
  layout.frames.assign(boxes.size(), {});
  for (size_t idx : order) {
    const PackInput& b = boxes[idx];
    Rect r{};
    bool rot = false;
    // Each box is inserted with its padding included: with pad 2, boxes 30 wide take 32, so two
    // side by side start at x = 2 and x = 34.
    if (!bins.insert(b.w + pad, b.h + pad, true, b.forceRotate, r, rot)) return false;
    PackedFrame& f = layout.frames[idx];
    f.name = b.name;
    f.x = r.x + pad;
    f.y = r.y + pad;
    // Width and height stay those of the upright frame. A rotated one covers h across and w down
    // in the sheet, and buildSheet and writeContactSheet rely on that.
    f.w = b.w;
    f.h = b.h;
    f.rotated = rot;
  }
  return true;
}

}  // namespace

// Tries sheet sizes from the smallest area upwards and returns the first that holds all boxes. The
// result keeps the order of the input. It throws when no size up to maxSide works, which includes
// a maxSide below 64, as no candidate exists then; an empty list yields 64 x 64.
SheetLayout packFrames(const std::vector<PackInput>& boxes, int maxSide, int padding) {
  std::vector<size_t> order(boxes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Boxes with the longest side go first, then those with the larger area, because big ones are
  // hard to place once the space is broken up. The stable sort keeps equal boxes in input order,
  // so a recipe packs the same way each time.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int ma = std::max(boxes[a].w, boxes[a].h), mb = std::max(boxes[b].w, boxes[b].h);
    if (ma != mb) return ma > mb;
    return boxes[a].w * boxes[a].h > boxes[b].w * boxes[b].h;
  });
  long area = 0;
  int widest = 0;
  for (const auto& b : boxes) {
    area += static_cast<long>(b.w + padding) * (b.h + padding);
    // A box may be turned, but its shorter side must fit across the sheet in either position. This
    // and the area are lower limits that skip sizes which cannot work; passing them does not mean
    // the boxes fit.
    widest = std::max(widest, std::min(b.w, b.h) + 2 * padding);
  }
  // Candidate sizes in steps of 64, smallest area first (squarish on ties).
  std::vector<std::pair<int, int>> sizes;
  for (int w = 64; w <= maxSide; w += 64)
    for (int h = 64; h <= maxSide; h += 64)
      if (static_cast<long>(w) * h >= area && w >= widest && h >= widest) sizes.push_back({w, h});
  // At equal area the smaller difference of the sides wins: 128 x 128 comes before 64 x 256.
  std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
    long aa = static_cast<long>(a.first) * a.second, bb = static_cast<long>(b.first) * b.second;
    if (aa != bb) return aa < bb;
    return std::abs(a.first - a.second) < std::abs(b.first - b.second);
  });
  SheetLayout layout;
  for (auto [w, h] : sizes)
    if (tryPack(boxes, order, w, h, padding, layout)) return layout;
  throw std::runtime_error("frames do not fit in " + std::to_string(maxSide) + " x " + std::to_string(maxSide));
}

// ---------------------------------------------------------------- sheets

namespace {

struct Trim {
  // The visible part of a picture, in its own pixels.
  int x = 0, y = 0, w = 1, h = 1;
};

Trim trimBox(Canvas& c) {
  int w = c.width(), h = c.height();
  // Starts with an inverted box, so the first visible pixel sets all four edges and x1 stays -1 if
  // there is none.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* p = c.row(y);
    for (int x = 0; x < w; ++x) {
      if ((p[x] >> 24) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return {0, 0, 1, 1};  // fully transparent: keep one pixel
  Trim t{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  // Widen by a pixel where needed so the trimmed centre lands on whole pixels
  // of the source centre: offsets then stay integers.
  if ((2 * t.x + t.w - w) % 2 != 0) {
    // In a picture 10 wide, ink in columns 2..4 has its centre half a pixel off; growing it to 4
    // columns gives an offset of 2 + 2 - 5 = -1. If the box already touches the right edge it
    // grows to the left. Column 0 cannot be passed, because a box of full width has the right
    // parity already.
    if (t.x + t.w < w) ++t.w; else { --t.x; ++t.w; }
  }
  if ((2 * t.y + t.h - h) % 2 != 0) {
    if (t.y + t.h < h) ++t.h; else { --t.y; ++t.h; }
  }
  return t;
}

// Writes whole values without a decimal point and others with one digit. Halves can still occur
// for a fully transparent picture, whose single pixel is not widened: at width 10 its offset is
// -4.5.
std::string num(double v) {
  char buf[32];
  if (std::fabs(v - std::round(v)) < 1e-9) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::round(v)));
  else std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string plistText(const SheetLayout& layout, const std::string& textureName) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  std::vector<const PackedFrame*> sorted;
  for (const auto& f : layout.frames) sorted.push_back(&f);
  // Sorted by name so that the text does not depend on the order of the recipe. The pointers refer
  // into layout.frames, which stays unchanged meanwhile.
  std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->name < b->name; });
  for (const PackedFrame* f : sorted) {
    double ox = (f->trimX + f->w / 2.0) - f->srcW / 2.0;
    // The offset is the distance between the centres of the trimmed and the full picture, with y
    // counted upwards, hence the minus. The top 4 rows of a 10-row source give -(2 - 5) = 3.
    double oy = -((f->trimY + f->h / 2.0) - f->srcH / 2.0);
    o << "    <key>" << f->name << "</key>\n    <dict>\n"
      << "      <key>frame</key><string>{{" << f->x << "," << f->y << "},{" << f->w << "," << f->h << "}}</string>\n"
      << "      <key>offset</key><string>{" << num(ox) << "," << num(oy) << "}</string>\n"
      << "      <key>rotated</key>" << (f->rotated ? "<true/>" : "<false/>") << "\n"
      << "      <key>sourceColorRect</key><string>{{" << f->trimX << "," << f->trimY << "},{" << f->w << ","
      << f->h << "}}</string>\n"
      << "      <key>sourceSize</key><string>{" << f->srcW << "," << f->srcH << "}</string>\n"
      << "    </dict>\n";
  }
  o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
    << "    <key>format</key><integer>2</integer>\n"
    << "    <key>textureFileName</key><string>" << textureName << "</string>\n"
    << "    <key>size</key><string>{" << layout.width << "," << layout.height << "}</string>\n"
    << "  </dict>\n</dict>\n</plist>\n";
  return o.str();
}

// Runs fn(i) for i in [0, count) on up to `threads` threads.
template <class Fn>
void parallelFor(size_t count, int threads, Fn fn) {
  // Threads draw their indices from this counter, so each index is handled once and a slow item
  // does not hold up the others. fn must be able to run at the same time for different indices.
  std::atomic<size_t> next{0};
  std::exception_ptr error;
  std::mutex errorMutex;
  auto worker = [&] {
    for (size_t i; (i = next++) < count;) {
      // An exception leaving a thread's function would end the program, so it is caught here. The
      // first one is kept, the remaining items still run, and it is thrown again on the calling
      // thread.
      try {
        fn(i);
      } catch (...) {
        std::lock_guard lock(errorMutex);
        if (!error) error = std::current_exception();
      }
    }
  };
  // The calling thread works too, so only n - 1 threads are started. A thread count of 0 or less,
  // or a single item, runs everything without extra threads.
  int n = std::max(1, std::min<int>(threads, static_cast<int>(count)));
  std::vector<std::thread> pool;
  for (int t = 1; t < n; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  // Read only after all threads have joined, so no lock is needed here.
  if (error) std::rethrow_exception(error);
}

}  // namespace

// Writes outStem + ".png" and the property list beside it. Names are checked before any drawing,
// because they are the keys of the list and a repeat would make one frame unreachable.
void buildSheet(const nlohmann::json& recipe, const std::string& where, const std::string& outStem,
                int threads) {
  if (!recipe.is_object() || !recipe.contains("frames"))
    throw std::runtime_error(where + ": a sheet recipe needs \"frames\"");
  std::vector<PictureJob> jobs = expandPictures(recipe["frames"], where);
  for (size_t i = 0; i < jobs.size(); ++i)
    for (size_t j = i + 1; j < jobs.size(); ++j)
      if (jobs[i].name == jobs[j].name) throw std::runtime_error(where + ": frame \"" + jobs[i].name + "\" twice");

  std::vector<Canvas> pictures;
  pictures.reserve(jobs.size());
  // Canvas has no default constructor, so every slot gets a 1 x 1 picture first. The vector then
  // keeps its size while the threads run, and each thread replaces only its own element.
  for (size_t i = 0; i < jobs.size(); ++i) pictures.emplace_back(1, 1);
  std::vector<Trim> trims(jobs.size());
  parallelFor(jobs.size(), threads, [&](size_t i) {
    try {
      pictures[i] = renderPicture(jobs[i]);
    } catch (const std::exception& e) {
      // Adds the frame's name to the message, as errors from a kind's drawing code need not
      // contain it.
      throw std::runtime_error("frame \"" + jobs[i].name + "\": " + e.what());
    }
    trims[i] = trimBox(pictures[i]);
  });

  std::vector<PackInput> boxes;
  for (size_t i = 0; i < jobs.size(); ++i) boxes.push_back({jobs[i].name, trims[i].w, trims[i].h, jobs[i].forceRotate});
  int padding = recipe.value("padding", 2);
  SheetLayout layout = packFrames(boxes, recipe.value("maxSize", 2048), padding);

  Canvas sheet(layout.width, layout.height);
  for (size_t i = 0; i < jobs.size(); ++i) {
    PackedFrame& f = layout.frames[i];
    const Trim& t = trims[i];
    f.srcW = jobs[i].width;
    f.srcH = jobs[i].height;
    f.trimX = t.x;
    f.trimY = t.y;
    cairo_t* cr = sheet.cr();
    cairo_save(cr);
    if (f.rotated) {
      // Stored turned 90 degrees clockwise: source (u, v) lands at (x + h - 1 - v, y + u).
      cairo_translate(cr, f.x + f.h, f.y);
      cairo_rotate(cr, M_PI / 2);
    } else {
      cairo_translate(cr, f.x, f.y);
    }
    // The rectangle is in the turned coordinates when the frame is rotated, so w and h need no
    // swapping. Together with the shift by the trim below, only the trimmed part is copied.
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, pictures[i].surface(), -t.x, -t.y);
    // Takes each pixel as it is instead of blending neighbours, so a rotated frame stays exact.
    // The filter belongs to the current source pattern and must be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  fs::create_directories(fs::path(outStem).parent_path());
  sheet.writePng(outStem + ".png");
  // A recipe may name another texture than the PNG written here, for example when the picture is
  // converted later.
  std::string texture = recipe.value("textureFileName", fs::path(outStem).filename().string() + ".png");
  // A skeleton's atlas is the same property list under the ".atlas" name.
  writeText(outStem + (recipe.value("atlas", false) ? ".atlas" : ".plist"), plistText(layout, texture));
}

// ---------------------------------------------------------------- contact sheet

namespace {

// Reads the integers of "{{x,y},{w,h}}"; anything malformed yields fewer
// numbers, and the caller skips that frame.
void parseInts(const std::string& text, std::vector<int>& out) {
  out.clear();
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // strtod moves end past a number or leaves it at p, and in the latter case one character is
    // skipped. "{{2,40},{30,20}}" gives 2, 40, 30, 20; fractions are rounded.
    if (end != p) {
      out.push_back(static_cast<int>(std::lround(v)));
      p = end;
    } else {
      ++p;
    }
  }
}

}  // namespace

// Works from the files alone, so it shows what the property list really says about the texture.
// Each frame is cut out, turned upright, put at its trimmed place in the full source area and
// labelled.
void writeContactSheet(const std::string& plistPath, const std::string& outPng) {
  pugi::xml_document doc;
  if (!doc.load_file(plistPath.c_str())) throw std::runtime_error("cannot read " + plistPath);
  pugi::xml_node top = doc.child("plist").child("dict");
  pugi::xml_node frames, meta;
  // A plist dictionary is a flat run of keys, each followed by its value, so a value is found as
  // the sibling after its key.
  for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
    if (std::string(k.text().get()) == "frames") frames = k.next_sibling("dict");
    if (std::string(k.text().get()) == "metadata") meta = k.next_sibling("dict");
  }
  std::string texture;
  for (pugi::xml_node k = meta.child("key"); k; k = k.next_sibling("key"))
    if (std::string(k.text().get()) == "textureFileName") texture = k.next_sibling().text().get();
  fs::path png = fs::path(plistPath).parent_path() / texture;
  // The list may name a converted texture, which cairo cannot read. The PNG of the same stem is
  // used instead: "hero.pvr.ccz" becomes "hero.png".
  if (png.string().size() > 8 && png.string().ends_with(".pvr.ccz"))
    png = fs::path(png.string().substr(0, png.string().size() - 8) + ".png");
  cairo_surface_t* img = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + png.string());

  struct Entry {
    std::string name;
    std::vector<int> frame, src, colorRect;
    bool rotated = false;
  };
  std::vector<Entry> entries;
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    Entry e;
    e.name = k.text().get();
    pugi::xml_node d = k.next_sibling("dict");
    for (pugi::xml_node f = d.child("key"); f; f = f.next_sibling("key")) {
      std::string key = f.text().get();
      pugi::xml_node v = f.next_sibling();
      if (key == "frame") parseInts(v.text().get(), e.frame);
      if (key == "sourceSize") parseInts(v.text().get(), e.src);
      if (key == "sourceColorRect") parseInts(v.text().get(), e.colorRect);
      // The value is an empty element, so its name is read and not its text.
      if (key == "rotated") e.rotated = std::string(v.name()) == "true";
    }
    if (e.frame.size() == 4 && e.src.size() == 2 && e.colorRect.size() == 4) entries.push_back(e);
  }
  int cell = 0;
  for (auto& e : entries) cell = std::max({cell, e.src[0], e.src[1]});
  cell = std::clamp(cell, 96, 160);
  // The factor 1.3 gives more columns than rows: 50 frames make 9 columns, since the root of 65 is
  // about 8.06, and 6 rows. An empty list still gets one column, which keeps the division below
  // valid.
  int labelH = 16, cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(entries.size() * 1.3))));
  int cw = cell + 20, ch = cell + labelH + 16;
  int rows = static_cast<int>((entries.size() + cols - 1) / cols);
  Canvas out(cols * cw, std::max(1, rows) * ch);
  cairo_t* cr = out.cr();
  cairo_set_source_rgb(cr, 0.45, 0.55, 0.7);
  cairo_paint(cr);
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    double x0 = (i % cols) * cw + 10, y0 = (i / cols) * ch + 6;
    // Small frames are shown enlarged (up to 2x) so their details can be judged.
    double scale = std::min(2.0, static_cast<double>(cell) / std::max(e.src[0], e.src[1]));
    cairo_save(cr);
    // A checker shows the transparent parts.
    cairo_rectangle(cr, x0, y0, cell, cell);
    cairo_set_source_rgb(cr, 0.55, 0.64, 0.78);
    cairo_fill(cr);
    // Centres the scaled source area in the cell. The shift by the trim offset comes after the
    // scale, so it is given in source pixels.
    cairo_translate(cr, x0 + (cell - e.src[0] * scale) / 2, y0 + (cell - e.src[1] * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, e.colorRect[0], e.colorRect[1]);
    // Hides the neighbouring frames of the sheet. It is set before the turn, so it uses the
    // upright size for rotated frames too.
    cairo_rectangle(cr, 0, 0, e.frame[2], e.frame[3]);
    cairo_clip(cr);
    if (e.rotated) {
      // Undo the clockwise storage: rotate counter-clockwise about the area.
      cairo_rotate(cr, -M_PI / 2);
      // The source point (5, 3) of a frame 20 high is stored at (17, 5). The shift makes that (-3,
      // 5), and the turn brings it back to (5, 3).
      cairo_translate(cr, -e.frame[3], 0);
      cairo_set_source_surface(cr, img, -e.frame[0], -e.frame[1]);
    } else {
      cairo_set_source_surface(cr, img, -e.frame[0], -e.frame[1]);
    }
    cairo_paint(cr);
    cairo_restore(cr);
    TextStyle label;
    label.size = 10;
    label.bold = false;
    label.fill = {1, 1, 1};
    // Names over 28 characters are cut to 27 and marked with "~", so labels do not run far into
    // the next cell. The label is drawn after the restore and keeps its size whatever the frame's
    // scale.
    std::string name = e.name.size() > 28 ? e.name.substr(0, 27) + "~" : e.name;
    drawText(cr, name, x0 + cell / 2.0, y0 + cell + 9, label);
  }
  cairo_surface_destroy(img);
  out.writePng(outPng);
}

}  // namespace assetgen
