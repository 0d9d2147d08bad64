// levelgen: writes the game's level files from the design description.
//
//   levelgen DESIGN.json OUT_DIR            every level, OUT_DIR/Level_<n>.json
//     --levels LIST                         only these levels, e.g. 1-45 or 6,10,21-25
//     --preview DIR                         also a picture of each board, DIR/Level_<n>.png
//     --sheets DIR                          also one picture per 15 levels, DIR/Levels_<a>-<b>.png
//     --summary                             print the levels' sizes and shots by range of 15
//     --plays FILE                          the level bot's plays: shots and star scores from
//                                           them where they were made on the board as it is
//
// The modes, the hard levels and the skills' unlock levels come from the
// game's own tables; everything else from the design. The same design gives
// the same bytes on every run. Files whose bytes are unchanged are not
// rewritten.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Conf/Config.h"
#include "Design.h"
#include "Generator.h"
#include "Preview.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: levelgen DESIGN.json OUT_DIR [--levels LIST] [--preview DIR] [--sheets DIR] [--summary] [--plays FILE]\n");
  return 2;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

void writeIfChanged(const fs::path& p, const std::string& text) {
  if (fs::exists(p) && readAll(p) == text) return;
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

void summary(const std::vector<Level>& levels) {
  std::printf("%-9s %6s %6s %7s %7s %7s %7s %6s\n", "levels", "rows", "cells", "colours", "goal", "shots", "needs",
              "kinds");
  for (size_t i = 0; i < levels.size(); i += 15) {
    size_t end = std::min(levels.size(), i + 15);
    double rows = 0, cells = 0, colours = 0, goal = 0, shots = 0, needs = 0, kinds = 0;
    for (size_t j = i; j < end; ++j) {
      const Level& l = levels[j];
      rows += l.board.rows(), cells += l.board.count(), colours += l.plan.colours, goal += l.goalNum;
      shots += l.ballNum, needs += l.estimate.shots, kinds += static_cast<double>(l.plan.kinds.size());
    }
    double n = static_cast<double>(end - i);
    std::printf("%3d-%-5d %6.1f %6.1f %7.1f %7.1f %7.1f %7.1f %6.1f\n", levels[i].plan.level, levels[end - 1].plan.level,
                rows / n, cells / n, colours / n, goal / n, shots / n, needs / n, kinds / n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string designPath = argv[1];
  fs::path out = argv[2];
  std::string only;
  std::string preview, sheets, playsPath;
  bool printSummary = false;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--preview" && i + 1 < argc) {
      preview = argv[++i];
    } else if (a == "--sheets" && i + 1 < argc) {
      sheets = argv[++i];
    } else if (a == "--plays" && i + 1 < argc) {
      playsPath = argv[++i];
    } else if (a == "--summary") {
      printSummary = true;
    } else {
      return usage();
    }
  }
  try {
    Design design = Design::load(designPath);
    Plays plays = playsPath.empty() ? Plays{} : Plays::load(playsPath);
    Config.reset();
    std::vector<int> wanted;
    if (only.empty()) {
      for (int n = 1; n <= design.levels; ++n) wanted.push_back(n);
    } else {
      wanted = levelList(only);
      if (wanted.empty() || wanted.front() < 1 || wanted.back() > design.levels)
        throw std::runtime_error("--levels " + only + ": not a list of levels 1 to " + std::to_string(design.levels));
    }

    std::vector<Level> all;
    try {
      all = generateLevels(design, std::max(1u, std::min(16u, std::thread::hardware_concurrency())));
    } catch (const std::runtime_error& e) {
      // One line a level that could not be built.
      std::istringstream lines(e.what());
      for (std::string line; std::getline(lines, line);) std::fprintf(stderr, "levelgen: %s\n", line.c_str());
      return 1;
    }
    for (auto& level : all) applyPlays(level, plays, design);
    steadyShots(all, plays, design);
    std::vector<Level> levels;
    for (int n : wanted) levels.push_back(std::move(all[static_cast<size_t>(n - 1)]));

    fs::create_directories(out);
    for (const auto& l : levels) writeIfChanged(out / ("Level_" + std::to_string(l.plan.level) + ".json"), levelJson(l));
    if (!preview.empty()) {
      fs::create_directories(preview);
      for (const auto& l : levels) writePreview(l, (fs::path(preview) / ("Level_" + std::to_string(l.plan.level) + ".png")).string());
    }
    if (!sheets.empty()) {
      fs::create_directories(sheets);
      for (size_t i = 0; i < levels.size(); i += 15) {
        std::vector<const Level*> group;
        for (size_t j = i; j < std::min(levels.size(), i + 15); ++j) group.push_back(&levels[j]);
        std::string name = "Levels_" + std::to_string(group.front()->plan.level) + "-" + std::to_string(group.back()->plan.level) + ".png";
        writeSheet(group, (fs::path(sheets) / name).string());
      }
    }
    if (printSummary) summary(levels);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levelgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
