// tablegen: developer tools for two of the game's tables.
//
//   tablegen design-map LAYOUT.json        lays out our map road into the map button layout
//   tablegen map-table RES_DIR OUT.cpp     GenMapButtonPos: the button tables from that layout
//   tablegen game-modes RES_DIR            GenGameMode: the "Star" levels of the level files
//
// RES_DIR is the generated resource tree (build/res), where the layout and
// the level files are found under the names the game uses.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Conf/Config.h"
#include "GenGameMode.h"
#include "GenMapButtonPos.h"
#include "MapDesign.h"
#include "engine/sys/Files.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tablegen design-map LAYOUT.json\n"
                 "       tablegen map-table RES_DIR OUT.cpp\n"
                 "       tablegen game-modes RES_DIR\n");
    return 2;
}

void useResources(const std::string& res) {
    auto dir = std::filesystem::absolute(res);
    engine::files::addSearchPath(dir.parent_path().string());
    engine::files::addSearchPath(dir.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string mode = argv[1];
    Config.reset();
    if (mode == "design-map" && argc == 3) {
        std::string text = tablegen::designMapLayout().dump(1) + "\n";
        return engine::files::writeStringToFile(std::filesystem::absolute(argv[2]).string(), text) ? 0 : 1;
    }
    if (mode == "map-table" && argc == 4) {
        useResources(argv[2]);
        return GenMapButtonPos::Generate(GenMapButtonPos::kLayout, std::filesystem::absolute(argv[3]).string()) ? 0 : 1;
    }
    if (mode == "game-modes" && argc == 3) {
        useResources(argv[2]);
        auto stars = GenGameMode::Generate();
        return stars.empty() ? 1 : 0;
    }
    return usage();
}
