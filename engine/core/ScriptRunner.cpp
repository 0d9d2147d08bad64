/*
 * Plays a text script of input commands and checks against the running game. Loading turns the
 * text into a command list and reports the first bad line; after that, tick runs once a frame and
 * hands commands to runOne until one needs later frames. A gesture puts its first event in the
 * dispatcher at once and leaves the others in pending_, which tick empties one per frame before it
 * looks at waits or new commands. A failure or a quit moves pc_ to the end of the list, so nothing
 * more is started.
 */
#include "engine/core/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/View.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {

// The argument count is checked when a script is loaded, the handler is called when the command's
// turn comes.
struct AddedCommand {
    int minArgs;
    ScriptRunner::Handler handler;
};

// One table shared by all runners. As a function-local static it is built at the first call, so a
// module may add commands during static initialisation.
std::map<std::string, AddedCommand>& addedCommands() {
    static std::map<std::string, AddedCommand> commands;
    return commands;
}

// Gives an empty string for text of blanks only. Stripping '\r' keeps the end of a CRLF line out
// of a command's rest.
std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

void ScriptRunner::addCommand(std::string verb, int minArgs, Handler handler) {
    addedCommands().insert_or_assign(std::move(verb), AddedCommand{minArgs, std::move(handler)});
}

// The whole file is read before parsing. An empty file loads well and gives a script without
// commands.
bool ScriptRunner::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        error_ = "script '" + path + "' cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadText(ss.str(), path);
}

namespace {

// A drag's moves are queued one a frame: ten minutes of frames is more than
// any test needs, and an endless count would take all memory.
constexpr int kMaxDragSteps = 36000;

// Accepts what strtod reads as a whole number in range, so "10" and "1e3" pass while "2.5", "0"
// and "10x" give nothing. The range test is written as a negation so that NaN fails it too.
std::optional<int> dragSteps(const std::string& s) {
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != 0 || !(d >= 1 && d <= kMaxDragSteps) || d != std::floor(d)) return std::nullopt;
    return static_cast<int>(d);
}

}  // namespace

bool ScriptRunner::loadText(const std::string& text, const std::string& sourceName) {
    source_ = sourceName;
    commands_.clear();
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // The smallest and largest argument count of each built-in verb, both inclusive: wait-scene
    // takes one or two.
    static const std::vector<std::pair<std::string, std::pair<int, int>>> arity = {
        {"wait", {1, 1}},   {"tap", {2, 2}},          {"press", {2, 2}},     {"move", {2, 2}},
        {"release", {2, 2}}, {"drag", {4, 5}},         {"back", {0, 0}},      {"screenshot", {1, 1}},
        {"expect-scene", {1, 1}}, {"wait-scene", {1, 2}}, {"quit", {0, 0}},
        {"mark", {1, 1}}};
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the script
        // file.
        ++n;
        // The cut is made at the first '#' wherever it stands, so no argument can contain one.
        if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
        std::istringstream words(line);
        Command c{{}, {}, n, {}};
        if (!(words >> c.verb)) continue;
        for (std::string w; words >> w;) {
            c.args.push_back(w);
            // The text after the first argument is kept in two forms: whole in rest, with its
            // inner spacing, and split into further args. For "verb K a  b", args is K, a, b and
            // rest is "a  b", which lets a handler take text with spaces in it.
            if (c.args.size() == 1) {
                std::string rest;
                std::getline(words, rest);
                c.rest = trimmed(rest);
                std::istringstream more(rest);
                for (std::string m; more >> m;) c.args.push_back(m);
                break;
            }
        }
        // Added verbs are looked up before the built-in table and have only a lower limit on their
        // arguments.
        if (auto added = addedCommands().find(c.verb); added != addedCommands().end()) {
            if (static_cast<int>(c.args.size()) < added->second.minArgs) {
                error_ = source_ + " line " + std::to_string(n) + ": wrong number of arguments for '" + c.verb + "'";
                return false;
            }
            commands_.push_back(std::move(c));
            continue;
        }
        auto it = std::find_if(arity.begin(), arity.end(), [&](auto& a) { return a.first == c.verb; });
        if (it == arity.end()) {
            error_ = source_ + " line " + std::to_string(n) + ": unknown command '" + c.verb + "'";
            return false;
        }
        int count = static_cast<int>(c.args.size());
        if (count < it->second.first || count > it->second.second) {
            error_ = source_ + " line " + std::to_string(n) + ": wrong number of arguments for '" + c.verb + "'";
            return false;
        }
        // The step count is checked here so that a bad one stops the load; the other numbers of a
        // drag are checked when it runs.
        if (c.verb == "drag" && count == 5 && !dragSteps(c.args[4])) {
            error_ = source_ + " line " + std::to_string(n) + ": a drag takes 1 to " + std::to_string(kMaxDragSteps) +
                     " steps, not '" + c.args[4] + "'";
            return false;
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

// Ends the script: no command follows and the remaining events of a gesture are dropped. The
// command list itself is left alone, because c usually refers to an entry of it.
void ScriptRunner::fail(const Command& c, const std::string& why) {
    error_ = source_ + " line " + std::to_string(c.line) + ": " + why;
    pc_ = commands_.size();
    pending_.clear();
}

// Without a view the pixels are passed on unchanged.
Vec2 ScriptRunner::toDesign(Vec2 px) const {
    View* v = Director::instance().getView();
    return v ? v->frameToDesign(px) : px;
}

// The whole string must be a number, so "12px" is refused. The test for an empty string is needed
// because strtof stops at its terminator, which looks like a complete read.
static bool number(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == 0 && !s.empty();
}

// A count of frames must come to an end: negative, endless or not-a-number
// counts would leave the script waiting forever.
static bool frameCount(const std::string& s, long& out) {
    float f = 0;
    if (!number(s, f) || !(f >= 0 && f < 1e12f)) return false;
    // A fraction is dropped: "2.7" gives 2 frames.
    out = static_cast<long>(f);
    return true;
}

// Answers true also when the command failed, since fail has already ended the script. False comes
// only from wait-scene and leaves pc_ in place, so the same command is run again next frame.
bool ScriptRunner::runOne(const Command& c) {
    auto& d = Director::instance();
    auto& ev = d.getEventDispatcher();
    float a[5] = {};
    static const char* numeric[] = {"wait", "tap", "press", "move", "release", "drag"};
    if (std::find(std::begin(numeric), std::end(numeric), c.verb) != std::end(numeric)) {
        // All numbers are read before any event is queued, so a bad coordinate cannot leave a
        // touch half done.
        for (size_t i = 0; i < c.args.size() && i < 5; ++i)
            if (!number(c.args[i], a[i])) {
                fail(c, "'" + c.args[i] + "' is not a number");
                return true;
            }
    }
    if (c.verb == "wait") {
        if (!frameCount(c.args[0], waitFrames_)) fail(c, "'" + c.args[0] + "' is not a number of frames");
        return true;
    }
    if (c.verb == "tap") {
        ev.queueTouch(EventDispatcher::Phase::Began, toDesign({a[0], a[1]}));
        // The release goes out on the next frame, so down and up are never queued in the same one.
        // It is stored in pixels and converted when it is sent.
        pending_.push_back({Pending::Release, {a[0], a[1]}});
        return true;
    }
    // The wait of 1 is used up by tick in this same frame; it only holds the next command back to
    // the following frame.
    if (c.verb == "press") { ev.queueTouch(EventDispatcher::Phase::Began, toDesign({a[0], a[1]})); waitFrames_ = 1; return true; }
    if (c.verb == "move") { ev.queueTouch(EventDispatcher::Phase::Moved, toDesign({a[0], a[1]})); waitFrames_ = 1; return true; }
    if (c.verb == "release") { ev.queueTouch(EventDispatcher::Phase::Ended, toDesign({a[0], a[1]})); waitFrames_ = 1; return true; }
    if (c.verb == "drag") {
        // A drag from (0, 0) to (100, 0) in 4 steps goes down at 0, moves to 25, 50, 75 and 100,
        // then releases at 100. That takes 6 frames, and the next command runs in the 7th.
        int steps = c.args.size() > 4 ? dragSteps(c.args[4]).value_or(1) : 10;  // checked at load
        Vec2 from{a[0], a[1]}, to{a[2], a[3]};
        ev.queueTouch(EventDispatcher::Phase::Began, toDesign(from));
        for (int i = 1; i <= steps; ++i)
            pending_.push_back({Pending::Move, from + (to - from) * (static_cast<float>(i) / steps)});
        pending_.push_back({Pending::Release, to});
        return true;
    }
    if (c.verb == "back") {
        ev.queueKey(KeyCode::Back, true);
        pending_.push_back({Pending::BackUp, {}});
        return true;
    }
    if (c.verb == "screenshot") {
        if (!d.saveScreenshot(c.args[0])) fail(c, "cannot write the screenshot '" + c.args[0] + "'");
        return true;
    }
    auto running = d.getRunningScene();
    // With no running scene the name compares as "(none)", so the scene commands work without a
    // null check.
    std::string name = running ? running->getName() : std::string("(none)");
    if (c.verb == "expect-scene") {
        if (name != c.args[0]) fail(c, "expected the scene '" + c.args[0] + "', the running scene is '" + name + "'");
        return true;
    }
    if (c.verb == "wait-scene") {
        // A negative count means that no wait is under way; the limit is read only on the first
        // try. Each way out sets it back to -1, so that the next wait-scene starts afresh.
        if (sceneWaitLeft_ < 0) {
            long limit = 600;
            if (c.args.size() > 1 && !frameCount(c.args[1], limit)) {
                fail(c, "'" + c.args[1] + "' is not a number of frames");
                return true;
            }
            sceneWaitLeft_ = limit;
        }
        if (name == c.args[0]) {
            sceneWaitLeft_ = -1;
            return true;
        }
        // The name is tested before the count, so a limit of 2 gives three looks: the counter goes
        // 2, 1, 0 and the third miss fails. A limit of 0 fails in the same frame.
        if (sceneWaitLeft_-- == 0) {
            sceneWaitLeft_ = -1;
            fail(c, "the scene '" + c.args[0] + "' did not come; the running scene is '" + name + "'");
            return true;
        }
        return false;
    }
    if (c.verb == "mark") {
        Director::instance().frameLog().mark(c.args[0]);
        return true;
    }
    if (auto added = addedCommands().find(c.verb); added != addedCommands().end()) {
        // An empty answer means success. The handler must not load a new script into this runner,
        // as c refers into the command list.
        std::string why = added->second.handler(c.args, c.rest);
        if (!why.empty()) fail(c, why);
        return true;
    }
    if (c.verb == "quit") {
        quit_ = true;
        pc_ = commands_.size();
        return true;
    }
    return true;
}

void ScriptRunner::tick() {
    auto& ev = Director::instance().getEventDispatcher();
    // Gesture events come first and take the whole frame, so no command can mix its input into an
    // unfinished tap or drag.
    if (!pending_.empty()) {
        Pending p = pending_.front();
        pending_.pop_front();
        switch (p.kind) {
            case Pending::Move: ev.queueTouch(EventDispatcher::Phase::Moved, toDesign(p.px)); break;
            case Pending::Release: ev.queueTouch(EventDispatcher::Phase::Ended, toDesign(p.px)); break;
            case Pending::BackUp: ev.queueKey(KeyCode::Back, false); break;
        }
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    // Commands that need no time, such as expect-scene or mark, run one after another in a single
    // frame. With "wait 3" the count drops to 2 here and to 0 two frames later, and the next
    // command runs in the frame after that.
    while (pc_ < commands_.size() && !quit_) {
        const Command& c = commands_[pc_];
        if (!runOne(c)) return;  // waiting for a scene
        if (pc_ < commands_.size()) ++pc_;  // a failure or quit has moved it past the end
        if (waitFrames_ > 0) {
            --waitFrames_;  // this frame counts as the first one waited
            return;
        }
        // The gesture just started has events left, which belong to the coming frames.
        if (!pending_.empty()) return;
    }
}

}  // namespace engine
