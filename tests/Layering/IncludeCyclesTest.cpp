// The include graphs of the engine's modules and of the game's files stay
// free of the cycles that were taken out: a module that includes another
// may not be included back, directly or through others. And no screen but
// the level's own scene and host reads the level rules' global.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = ORBALON_SOURCE_DIR;

// Module -> module it includes -> one include that says so ("file: header").
using Graph = std::map<std::string, std::map<std::string, std::string>>;

std::vector<fs::path> sourcesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> quotedIncludes(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, include)) out.push_back(m[1]);
    return out;
}

std::string shown(const fs::path& p) { return fs::relative(p, kRoot).generic_string(); }

// The engine: a module is a folder under engine/ (its detail/ included).
Graph engineGraph() {
    Graph g;
    for (const auto& file : sourcesUnder(kRoot / "engine")) {
        std::string rel = fs::relative(file, kRoot / "engine").generic_string();
        std::string module = rel.substr(0, rel.find('/'));
        g[module];
        for (const auto& inc : quotedIncludes(file)) {
            if (!inc.starts_with("engine/")) continue;
            std::string target = inc.substr(7, inc.find('/', 7) - 7);
            if (target != module) g[module].emplace(target, shown(file) + ": " + inc);
        }
    }
    return g;
}

// The game: a module is a header and its source file, named by its path
// under src/ without the extension. Includes resolve as the compiler does:
// beside the including file first, then from src/.
Graph gameGraph() {
    const fs::path src = fs::weakly_canonical(kRoot / "src");
    auto moduleOf = [&](const fs::path& p) { return fs::relative(p, src).replace_extension().generic_string(); };
    Graph g;
    for (const auto& file : sourcesUnder(src)) {
        std::string module = moduleOf(file);
        g[module];
        for (const auto& inc : quotedIncludes(file)) {
            fs::path target;
            for (const fs::path& candidate : {file.parent_path() / inc, src / inc})
                if (fs::exists(candidate)) {
                    target = candidate;
                    break;
                }
            if (target.empty()) continue;  // a header of the engine or of a library
            target = fs::weakly_canonical(target);
            if (fs::relative(target, src).generic_string().starts_with("..")) continue;
            std::string to = moduleOf(target);
            if (to != module) g[module].emplace(to, shown(file) + ": " + inc);
        }
    }
    return g;
}

// The strongly connected components of more than one module (Tarjan).
std::vector<std::vector<std::string>> cycles(const Graph& g) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> out;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = g.find(v); it != g.end())
            for (const auto& [w, why] : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            out.push_back(component);
        }
    };
    for (const auto& [v, edges] : g)
        if (!index.count(v)) visit(v);
    return out;
}

// The includes that tie a component together, for the failure message.
std::string describe(const Graph& g, const std::vector<std::string>& component) {
    std::ostringstream s;
    std::set<std::string> members(component.begin(), component.end());
    for (const auto& m : component)
        for (const auto& [to, why] : g.at(m))
            if (members.count(to)) s << "\n    " << m << " -> " << to << "  (" << why << ")";
    return s.str();
}

TEST(IncludeCycles, TheEngineModulesFormNoCycle) {
    Graph g = engineGraph();
    ASSERT_GE(g.size(), 10u) << "the engine's modules were not found under " << kRoot;
    for (const auto& component : cycles(g)) ADD_FAILURE() << "engine modules in a cycle:" << describe(g, component);
}

// The level's rules: GameLogic and its files, the bubble and its kinds, the
// board's geometry, the effects and pieces on the board, and the view they
// speak to. They tell the screen through the view and never include it.
bool isLevelRules(const std::string& m) {
    static const std::set<std::string> pieces = {
        "GameScene/AimPath",   "GameScene/BoardGeometry", "GameScene/Bubble",    "GameScene/BubbleCode",
        "GameScene/BubbleKinds", "GameScene/Bucket",      "GameScene/ColorBag",  "GameScene/Effects",
        "GameScene/GameAnim",  "GameScene/GameConfig",    "GameScene/LevelFile", "GameScene/LevelView",
        "GameScene/PhysicsTag"};
    return m.starts_with("GameScene/GameLogic") || pieces.count(m) > 0;
}

// Cycles the design has: a scene asks the switch for the next scene, and the
// switch builds the scenes (with their own hosts and dialogs in their
// folders); a scene's root layer owns its dialog host, which turns the
// scene's back key off and on. The rules' operations call each other in a
// cycle of their own; no cycle ties them to the screen.
bool designed(const std::vector<std::string>& component) {
    if (std::any_of(component.begin(), component.end(), isLevelRules))
        return std::all_of(component.begin(), component.end(), isLevelRules);
    auto inScenes = [](const std::string& m) {
        return m.starts_with("MainScene/") || m.starts_with("WorldScene/") || m.starts_with("GameScene/") ||
               m == "Common/SceneSwitch" || m == "LoadingScene/SwitchLoadingScene";
    };
    if (std::all_of(component.begin(), component.end(), inScenes)) return true;
    return component == std::vector<std::string>{"Common/DlgHost", "Common/SceneBase"};
}

TEST(IncludeCycles, TheGamesFilesFormOnlyTheCyclesOfTheDesign) {
    Graph g = gameGraph();
    ASSERT_TRUE(g.count("Common/UserData")) << "the game's files were not found under " << kRoot;
    for (const auto& component : cycles(g))
        if (!designed(component)) ADD_FAILURE() << "game files in a cycle:" << describe(g, component);
}

TEST(IncludeCycles, ACycleBetweenTheLevelRulesAndTheScreenIsRefused) {
    // The rules reading the HUD back, as they once did, and the scene cycle.
    Graph g = {{"GameScene/GameLogicScore", {{"GameScene/GameSceneUI", "GameLogicScore.cpp: GameSceneUI.h"}}},
               {"GameScene/GameSceneUI", {{"GameScene/GameLogic", "GameSceneUI.cpp: GameLogic.h"}}},
               {"GameScene/GameLogic", {{"GameScene/GameLogicScore", "GameLogic.h: (its file)"}}},
               {"GameScene/GameScene", {{"Common/SceneSwitch", "GameScene.cpp: SceneSwitch.h"}}},
               {"Common/SceneSwitch", {{"GameScene/GameScene", "SceneSwitch.cpp: GameScene.h"}}}};
    auto found = cycles(g);
    ASSERT_EQ(found.size(), 2u);
    std::vector<std::vector<std::string>> refused;
    for (const auto& component : found)
        if (!designed(component)) refused.push_back(component);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], (std::vector<std::string>{"GameScene/GameLogic", "GameScene/GameLogicScore",
                                                    "GameScene/GameSceneUI"}));
    EXPECT_FALSE(designed({"GameScene/GameLogic", "GameScene/GameSceneUI"}));
    EXPECT_FALSE(designed({"GameScene/Bubble", "GameScene/GameScene"}));
    EXPECT_TRUE(designed({"Common/SceneSwitch", "GameScene/GameScene"}));
    EXPECT_TRUE(designed({"GameScene/Bubble", "GameScene/GameLogic"}));
}

// Who may read the rules' global (GameLogic.h): the rules themselves, the
// level scene that makes the level and steps it, and the level's HUD and
// dialog host (GameSceneUI and the files that define its operations),
// which hand each dialog what it shows and what its buttons do as they open
// it. A dialog that read the rules would tie itself to one level's state.
bool mayReadTheRules(const std::string& m) {
    static const std::set<std::string> levelScreen = {
        "GameScene/GameScene",      "GameScene/GameSceneUI",  "GameScene/GameSceneUIHost",
        "GameScene/GameSceneUIView", "GameScene/BoosterButtons", "GameScene/SkillBottles",
        "GameScene/LevelStartDialogs"};
    return isLevelRules(m) || levelScreen.count(m) > 0;
}

// Each file that includes the rules' header and may not, with the include.
std::vector<std::string> rulesReadersRefused(const Graph& g) {
    std::vector<std::string> out;
    for (const auto& [m, edges] : g)
        if (auto it = edges.find("GameScene/GameLogic"); it != edges.end() && !mayReadTheRules(m))
            out.push_back(m + "  (" + it->second + ")");
    return out;
}

TEST(RulesReaders, OnlyTheRulesTheLevelSceneAndItsHostIncludeTheRules) {
    Graph g = gameGraph();
    ASSERT_TRUE(g.count("GameScene/GameLogic")) << "the rules were not found under " << kRoot;
    for (const auto& refused : rulesReadersRefused(g))
        ADD_FAILURE() << "reads the level rules' global; hand it what it needs as it is opened: " << refused;
}

TEST(RulesReaders, ADialogReadingTheRulesIsRefused) {
    // The video offer and the skill shop read the shots left and filled a
    // bottle themselves, as they once did; the host and the rules may.
    Graph g = {{"GameScene/WatchVideoDlg", {{"GameScene/GameLogic", "WatchVideoDlg.cpp: GameLogic.h"}}},
               {"Widgets/BuyBoosterDlg", {{"GameScene/GameLogic", "BuyBoosterDlg.cpp: GameLogic.h"}}},
               {"GameScene/GameSceneUIHost", {{"GameScene/GameLogic", "GameSceneUIHost.cpp: GameLogic.h"}}},
               {"GameScene/GameLogicScore", {{"GameScene/GameLogic", "GameLogicScore.cpp: GameLogic.h"}}},
               {"GameScene/GameLogic", {}}};
    EXPECT_EQ(rulesReadersRefused(g),
              (std::vector<std::string>{"GameScene/WatchVideoDlg  (WatchVideoDlg.cpp: GameLogic.h)",
                                        "Widgets/BuyBoosterDlg  (BuyBoosterDlg.cpp: GameLogic.h)"}));
}

TEST(IncludeCycles, ACycleIsFoundAndNamed) {
    // The check itself: a small graph with one cycle of three and a tail.
    Graph g = {{"a", {{"b", "a.h: b.h"}}}, {"b", {{"c", "b.h: c.h"}}}, {"c", {{"a", "c.cpp: a.h"}}},
               {"d", {{"a", "d.h: a.h"}}}};
    auto found = cycles(g);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NE(describe(g, found[0]).find("c -> a  (c.cpp: a.h)"), std::string::npos);
}

}  // namespace
