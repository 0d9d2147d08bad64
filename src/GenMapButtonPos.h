#pragma once
// Developer tool: rebuilds the map's button tables (LvBtnInfo, LockBtnInfo,
// Cloud) from the map button layout and writes them out as the source file
// of those tables. The loading screen runs it only with PROCESS_LEVEL of
// Config on a desktop; tools/tablegen runs it from the command line.
//
// The layout holds a node "stageNode" whose children are named by kind and
// number ("LvBtn12", "Lock3"), and a node "Cloud".

#include <optional>
#include <string>
#include <string_view>
#include <utility>

class GenMapButtonPos {
public:
    static constexpr const char* kLayout = "WorldScene/MapBtnLayout.csb";

    // Loads the layout, replaces the three tables with what it holds and
    // writes their source text to outFile (default: "MapButtonPos.cpp" in
    // the writable directory). False, with the tables untouched, when the
    // layout has no "stageNode"; false when the file cannot be written.
    static bool Generate(const std::string& layout = kLayout, const std::string& outFile = "");

    // "LvBtn12" -> ("LvBtn", 12): the leading letters and the trailing
    // number; nothing for a name without both.
    static std::optional<std::pair<std::string, int>> splitName(std::string_view name);

    // The source text of the tables as they are now.
    static std::string tableSource(const std::string& layout = kLayout);
};
