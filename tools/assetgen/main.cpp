// assetgen: builds the runtime resource tree from the text sources.
//
//   assetgen ASSETS_DIR RES_DIR              generate everything
//   assetgen --contact-sheet SHEET.plist OUT.png
//   assetgen --map-preview RES_DIR OUT.png    the whole world map, scaled down
//   assetgen --kinds                          list the drawing kinds
//
// Layout of ASSETS_DIR (see assets/README.md):
//   sheets/**/X.json   sprite sheet recipes   -> RES/**/X.plist + X.png
//                      (X.atlas for a skeleton's pictures, "atlas": true)
//   skeletons/**       skeleton files, copied -> RES/**
//   images/*.json      single pictures        -> RES/<name>
//   particles/**       particle descriptions  -> RES/Particle/** (copied)
//   layouts/**         screen layouts         -> RES/** (copied)
//   fonts/*.json       bitmap fonts, digit maps and copied font files
//   sounds/*.json      sound effect and music recipes -> RES/<name>.wav
#include "Art.h"
#include "ArtMapLandscape.h"
#include "Fonts.h"
#include "Sheet.h"
#include "Synth.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using assetgen::PictureJob;

namespace {

nlohmann::json readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  try {
    return nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& extension = "") {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && (extension.empty() || e.path().extension() == extension)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Copies only when the bytes differ, so unchanged files keep their times and
// nothing downstream rebuilds for nothing.
void copyFile(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  if (fs::exists(to) && fs::file_size(to) == fs::file_size(from)) {
    std::ifstream a(from, std::ios::binary), b(to, std::ios::binary);
    std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
    if (sa == sb) return;
  }
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Runs fn, making sure any error names the recipe it came from.
template <class Fn>
auto withFile(const fs::path& file, Fn fn) {
  try {
    return fn();
  } catch (const std::exception& e) {
    std::string what = e.what();
    if (what.find(file.string()) != std::string::npos) throw;
    throw std::runtime_error(file.string() + ": " + what);
  }
}

std::function<void()> namedJob(const fs::path& file, std::function<void()> job) {
  return [file, job = std::move(job)] { withFile(file, job); };
}

void runAll(const std::vector<std::function<void()>>& jobs, int threads) {
  std::atomic<size_t> next{0};
  std::mutex errorMutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      try {
        jobs[i]();
      } catch (const std::exception& e) {
        std::lock_guard lock(errorMutex);
        errors.push_back(e.what());
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  if (!errors.empty()) {
    std::sort(errors.begin(), errors.end());
    std::string all;
    for (auto& e : errors) all += "\n  " + e;
    throw std::runtime_error("generation failed:" + all);
  }
}

void generate(const fs::path& assets, const fs::path& res) {
  if (!fs::is_directory(assets)) throw std::runtime_error("no assets folder at " + assets.string());
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::function<void()>> jobs;

  // Sheets: each sheet draws its frames on all threads, one sheet at a time.
  for (const auto& file : filesUnder(assets / "sheets", ".json")) {
    fs::path rel = fs::relative(file, assets / "sheets");
    fs::path stem = res / rel.parent_path() / rel.stem();
    withFile(file, [&] { assetgen::buildSheet(readJson(file), file.string(), stem.string(), threads); });
  }

  for (const auto& file : filesUnder(assets / "images", ".json")) {
    auto pictures = withFile(file, [&] {
      nlohmann::json recipe = readJson(file);
      return std::make_shared<std::vector<PictureJob>>(
          assetgen::expandPictures(recipe.value("images", nlohmann::json::array()), file.string()));
    });
    for (size_t i = 0; i < pictures->size(); ++i) {
      jobs.push_back(namedJob(file, [pictures, i, res] {
        const PictureJob& job = (*pictures)[i];
        fs::path out = res / job.name;
        fs::create_directories(out.parent_path());
        assetgen::renderPicture(job).writePng(out.string());
      }));
    }
  }

  for (const auto& file : filesUnder(assets / "particles"))
    jobs.push_back([file, assets, res] { copyFile(file, res / "Particle" / fs::relative(file, assets / "particles")); });
  for (const auto& file : filesUnder(assets / "layouts"))
    jobs.push_back([file, assets, res] { copyFile(file, res / fs::relative(file, assets / "layouts")); });
  for (const auto& file : filesUnder(assets / "skeletons"))
    jobs.push_back([file, assets, res] { copyFile(file, res / fs::relative(file, assets / "skeletons")); });

  for (const auto& file : filesUnder(assets / "fonts", ".json")) {
    auto fontJobs = withFile(file, [&] { return assetgen::fontJobs(readJson(file), file.string(), res.string()); });
    for (auto& job : fontJobs) jobs.push_back(namedJob(file, job));
  }
  for (const auto& file : filesUnder(assets / "sounds", ".json")) {
    auto soundJobs = withFile(file, [&] { return assetgen::soundJobs(readJson(file), file.string(), res.string()); });
    for (auto& job : soundJobs) jobs.push_back(namedJob(file, job));
  }
  runAll(jobs, threads);
}

// cairo and fontconfig keep caches (pattern pools, fonts, the parsed font
// configuration) until they are told to let go. Letting go at exit leaves a
// leak checker only our own allocations to report.
struct ReleaseLibraryCaches {
  ~ReleaseLibraryCaches() {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

int usage() {
  std::cerr << "usage: assetgen ASSETS_DIR RES_DIR\n"
               "       assetgen --contact-sheet SHEET.plist OUT.png\n"
               "       assetgen --map-preview RES_DIR OUT.png\n"
               "       assetgen --kinds\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ReleaseLibraryCaches release;
  try {
    if (argc == 2 && std::string(argv[1]) == "--kinds") {
      for (const auto& name : assetgen::kindNames()) std::cout << name << "\n";
      return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--contact-sheet") {
      assetgen::writeContactSheet(argv[2], argv[3]);
      return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--map-preview") {
      assetgen::writeMapPreview(argv[2], argv[3]);
      return 0;
    }
    if (argc != 3 || argv[1][0] == '-') return usage();
    generate(argv[1], argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "assetgen: " << e.what() << "\n";
    return 1;
  }
}
