// The simulated native layer: answers from settings, records every call, and
// calls the game back after a set number of frames, inside poll().

#include <exception>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/native/detail/NativeBackend.h"
#include "engine/sys/Log.h"

namespace engine::detail {

namespace {

using nlohmann::json;

// One callback entry as parsed from the settings. The target decides which fields count: name for
// EntryPoint and CallbackOf, argIndex or argName for Argument. With Argument and neither of the
// two set, the first callback found in the call is used.
struct CallbackRule {
    enum class Target { Argument, EntryPoint, CallbackOf };
    Target target = Target::Argument;
    std::string name;                 // the entry point, or the "Class.method" of CallbackOf
    std::optional<int> argIndex;      // Android: which argument
    std::optional<std::string> argName;  // iOS: which named value
    // Counted in polls. parseCallback keeps it at 1 or more, so a callback comes in a later poll()
    // and not inside the call that scheduled it.
    int afterFrames = 1;
    std::string text;
};

// The defaults are what an empty JSON object yields: a successful call with nothing as its result
// and no callbacks.
struct Answer {
    bool ok = true;
    NativeValue result;
    std::vector<CallbackRule> callbacks;
};

// What a key answers: one answer; a list used one per call, the last
// repeated; or a choice by the value of one argument of the call.
struct Choice;

// A tree of answers: the kind tells which fields are read, and the turns, choices and default are
// themselves specs. parseSpec builds it and pick walks it down to a single Answer.
struct AnswerSpec {
    enum class Kind { One, InTurn, ByArgument };
    Kind kind = Kind::One;
    Answer one;
    std::vector<AnswerSpec> turns;
    // State that changes while the game runs: pick moves it forward. Each nested list counts its
    // own turns, and replacing the answer starts again from zero.
    std::size_t nextTurn = 0;
    std::optional<int> argIndex;         // Android: the argument's position
    std::optional<std::string> argName;  // iOS: the table member's name
    // A struct, not a pair: clang 14 with libstdc++ refuses a pair of a
    // type not yet complete.
    std::vector<Choice> choices;
    // A vector, because a struct cannot hold itself by value, and std::optional needs a complete
    // type.
    std::vector<AnswerSpec> otherwise;  // the default: none or one
};

struct Choice {
    std::string value;  // the argument's text
    AnswerSpec answer;
};

// Lists and choices nest, but not without end.
constexpr int kMaxAnswerDepth = 4;

// A delivery waiting for its frame. One of callback, entryPoint and callbackOf is filled in, and
// deliver tests the two names before it falls back to the callback.
struct Pending {
    int framesLeft = 1;
    NativeCallback callback;  // the call's own callback argument, taken when it was made
    std::string entryPoint;
    std::string callbackOf;  // looked up when due: the handler given last by then
    std::string text;
    std::string origin;  // the call that scheduled it, for warnings
};

// The text an argument is matched by: a text as it is, a number or a
// boolean as JSON writes it.
std::optional<std::string> matchText(const NativeValue& v) {
    if (auto t = v.asText()) return *t;
    if (v.isBool()) return *v.asBool() ? "true" : "false";
    if (v.isInt()) return std::to_string(*v.asInt());
    // A double keeps its fraction in JSON, so 2.0 is matched by the choice "2.0" while the int 2
    // is matched by "2".
    if (v.isDouble()) return json(*v.asDouble()).dump();
    // Nothing and callbacks have no text, so a choice by such an argument goes to its default.
    return std::nullopt;
}

// Turns a JSON scalar into a value, preferring int and falling back to double when the number does
// not fit. Lists and objects give an empty optional, which differs from JSON null: null is a valid
// value that holds nothing.
std::optional<NativeValue> valueFromJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return NativeValue();
        case json::value_t::boolean: return NativeValue(j.get<bool>());
        case json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            // The JSON parser stores non-negative whole numbers as unsigned, so this is the usual
            // path for them. 2147483647 stays an int; 2147483648 becomes a double.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return NativeValue(static_cast<int>(u));
            return NativeValue(j.get<double>());
        }
        case json::value_t::number_integer: {
            auto i = j.get<std::int64_t>();
            // Compared as 64-bit numbers before narrowing, so that -2147483649 becomes a double
            // instead of wrapping round.
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return NativeValue(static_cast<int>(i));
            return NativeValue(j.get<double>());
        }
        case json::value_t::number_float: return NativeValue(j.get<double>());
        case json::value_t::string: return NativeValue(j.get<std::string>());
        default: return std::nullopt;
    }
}

// A call is recorded, its answer picked, and the answer's callbacks queued in pending_; poll()
// counts the queue down and runs what is due. Events and sendCallback put entries in the same
// queue without a call. The game's handlers run from poll(), so a call has returned its result
// before its own callbacks arrive.
class SimulatedNative final : public NativeBackend {
public:
    // Wrong settings are warned about and skipped, not thrown: a bad entry leaves the others in
    // force, and a bad "calls" does not stop "events" from being read. Events enter the queue
    // here, so their frames count from the first poll after construction.
    SimulatedNative(const json& settings, std::string_view source) : source_(source) {
        if (!settings.is_object()) {
            warn("", "the settings must be a JSON object");
            return;
        }
        auto calls = settings.find("calls");
        if (calls != settings.end()) {
            if (calls->is_object()) {
                for (const auto& [key, answer] : calls->items()) setAnswer(key, answer);
            } else {
                warn("", "\"calls\" must be an object of \"Class.method\" keys");
            }
        }
        auto events = settings.find("events");
        if (events != settings.end()) {
            if (events->is_array()) {
                for (std::size_t i = 0; i < events->size(); ++i) addEvent(i, (*events)[i]);
            } else {
                warn("", "\"events\" must be an array");
            }
        }
    }

    // Sets or replaces the answer for one key. The new answer is parsed in full first, so a
    // refused one returns false and leaves the earlier answer in force.
    bool setAnswer(std::string_view keyIn, const json& j) override {
        std::string key(keyIn);
        // The search for a dot comes first: it fails on an empty key, so front() and back() are
        // not reached for one. "Shop.buy" passes; ".buy" and "Shop." do not.
        if (key.find('.') == std::string::npos || key.front() == '.' || key.back() == '.') {
            warn(key, "the key must read \"Class.method\"");
            return false;
        }
        auto a = parseSpec(key, j, 1);
        if (!a) return false;
        answers_.insert_or_assign(key, std::move(*a));
        return true;
    }

    // Handles one call from the game: record it, remember its callback, pick the answer and queue
    // that answer's callbacks. A call without a fitting answer gets a default NativeResult.
    NativeResult call(NativeCall c) override {
        const std::string key = c.key();
        // Recorded before the lookup, so calls that the settings do not name appear in the record
        // too.
        calls_.push_back(c);
        // Kept even when the call has no answer, so that a later event or sendCallback can still
        // reach this handler. A call without a callback leaves the earlier one in place.
        if (const NativeCallback* cb = firstCallback(c)) latest_[key] = *cb;

        auto it = answers_.find(key);
        if (it == answers_.end()) return {};
        // This may move a list on to its next turn. The pointer leads into answers_, which nothing
        // changes before the return below.
        const Answer* a = pick(it->second, c);
        if (!a) return {};
        for (const auto& rule : a->callbacks) schedule(rule, c);
        return {a->ok, a->result};
    }

    // Queues a text with the default of one frame, so it goes out in the next poll. The name is
    // not checked here: true means queued, and an unknown target shows up as a warning on
    // delivery.
    bool sendCallback(std::string_view target, std::string text, std::string_view origin) override {
        if (target.empty()) return false;
        Pending p;
        p.text = std::move(text);
        p.origin = origin;
        // The dot decides: "Shop.buy" means the last callback given to that call, "onBuy" an entry
        // point.
        if (target.find('.') != std::string_view::npos) p.callbackOf = target;
        else p.entryPoint = target;
        pending_.push_back(std::move(p));
        return true;
    }

    // Counts one frame for each waiting entry, then delivers those that are due in the order they
    // were queued.
    void poll() override {
        std::vector<Pending> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            // An entry with 2 frames left drops to 1 in this poll and is delivered in the next,
            // when it reaches 0.
            if (--it->framesLeft <= 0) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        // Delivery waits until the loop over pending_ is done, because a handler may make calls
        // that add to pending_ and so invalidate its iterators. What a handler adds is first
        // counted in the next poll.
        for (auto& p : due) deliver(p);
    }

    std::size_t pendingCallbacks() const override { return pending_.size(); }
    std::vector<NativeCall>* calls() override { return &calls_; }

private:
    void warn(const std::string& key, const std::string& what) const {
        if (key.empty()) log::warn("%s: %s", source_.c_str(), what.c_str());
        else log::warn("%s: \"%s\": %s; the entry is ignored", source_.c_str(), key.c_str(), what.c_str());
    }

    // Builds the answer tree for a key, calling itself for turns and, through parseChoice, for
    // choices. One bad part anywhere discards the whole entry, so a list is not used with a turn
    // missing.
    std::optional<AnswerSpec> parseSpec(const std::string& key, const json& j, int depth) const {
        // The outermost answer has depth 1, and a plain answer counts as a level too: an answer
        // inside three nested lists is at depth 4 and passes, inside four it is refused.
        if (depth > kMaxAnswerDepth) {
            warn(key, "lists and choices nest " + std::to_string(kMaxAnswerDepth) + " deep at most");
            return std::nullopt;
        }
        AnswerSpec spec;
        if (j.is_array()) {
            if (j.empty()) {
                warn(key, "a list of answers must hold at least one");
                return std::nullopt;
            }
            spec.kind = AnswerSpec::Kind::InTurn;
            for (const auto& turn : j) {
                auto t = parseSpec(key, turn, depth + 1);
                if (!t) return std::nullopt;
                spec.turns.push_back(std::move(*t));
            }
            return spec;
        }
        // The mere presence of "byArgument" makes the object a choice; otherwise it is read as a
        // plain answer.
        if (j.is_object() && j.contains("byArgument")) return parseChoice(key, j, depth);
        auto one = parseAnswer(key, j);
        if (!one) return std::nullopt;
        spec.one = std::move(*one);
        return spec;
    }

    std::optional<AnswerSpec> parseChoice(const std::string& key, const json& j, int depth) const {
        AnswerSpec spec;
        spec.kind = AnswerSpec::Kind::ByArgument;
        for (const auto& [member, value] : j.items()) {
            // Unknown members are refused so that a misspelt "default" gives a warning instead of
            // silently leaving the choice without one.
            if (member != "byArgument" && member != "choices" && member != "default") {
                warn(key, "a choice by argument has \"byArgument\", \"choices\" and \"default\", not \"" +
                              member + "\"");
                return std::nullopt;
            }
        }
        const json& by = j.at("byArgument");
        // Positions run from 0 to 63. The test for a whole number comes first because get would
        // convert a fraction, turning 1.5 into 1.
        if (by.is_number_integer() && by.get<std::int64_t>() >= 0 && by.get<std::int64_t>() < 64) {
            spec.argIndex = static_cast<int>(by.get<std::int64_t>());
        } else if (by.is_string() && !by.get<std::string>().empty()) {
            spec.argName = by.get<std::string>();
        } else {
            warn(key, "\"byArgument\" must be a position (Android) or a name (iOS)");
            return std::nullopt;
        }
        auto choices = j.find("choices");
        if (choices == j.end() || !choices->is_object()) {
            warn(key, "a choice by argument needs \"choices\", an object of the argument's values");
            return std::nullopt;
        }
        for (const auto& [value, answer] : choices->items()) {
            // One level deeper than the choice itself, so lists and choices share the same depth
            // limit.
            auto a = parseSpec(key, answer, depth + 1);
            if (!a) return std::nullopt;
            spec.choices.push_back({value, std::move(*a)});
        }
        if (auto d = j.find("default"); d != j.end()) {
            auto a = parseSpec(key, *d, depth + 1);
            if (!a) return std::nullopt;
            spec.otherwise.push_back(std::move(*a));
        }
        return spec;
    }

    // The answer this call gets; nothing when a choice has no fitting
    // value and no default, as for a call the settings do not name.
    static const Answer* pick(AnswerSpec& spec, const NativeCall& c) {
        // Follows the tree down to one answer. The spec is not const because lists remember their
        // turn in it.
        switch (spec.kind) {
            case AnswerSpec::Kind::One: return &spec.one;
            case AnswerSpec::Kind::InTurn: {
                AnswerSpec& turn = spec.turns[spec.nextTurn];
                // The index stops at the last turn, which then repeats. For the list A, [B, C] the
                // calls get A, B, C, C: the outer list stays on its second turn while the inner
                // one moves forward.
                if (spec.nextTurn + 1 < spec.turns.size()) ++spec.nextTurn;
                return pick(turn, c);
            }
            case AnswerSpec::Kind::ByArgument: {
                const NativeValue* arg = nullptr;
                // A position past the end leaves arg null, which leads to the default below just
                // as a missing name does.
                if (spec.argIndex && *spec.argIndex < static_cast<int>(c.args.size())) arg = &c.args[*spec.argIndex];
                if (spec.argName && c.table) {
                    auto it = c.table->find(*spec.argName);
                    if (it != c.table->end()) arg = &it->second;
                }
                if (auto text = arg ? matchText(*arg) : std::nullopt) {
                    for (auto& [value, answer] : spec.choices)
                        if (value == *text) return pick(answer, c);
                }
                return spec.otherwise.empty() ? nullptr : pick(spec.otherwise.front(), c);
            }
        }
        return nullptr;
    }

    // An event comes without a call: at a frame counted from the start, to
    // an entry point or to the handler a call was given last.
    void addEvent(std::size_t index, const json& j) {
        const std::string key = "events[" + std::to_string(index) + "]";
        if (!j.is_object()) {
            warn(key, "an event must be an object");
            return;
        }
        // These belong to callbacks of a call: an event has no arguments to choose from and counts
        // in "atFrame". Refusing them keeps the entry from being read with another meaning.
        for (const char* member : {"argument", "afterFrames"}) {
            if (j.contains(member)) {
                warn(key, std::string("an event has no \"") + member +
                              "\"; it names \"entryPoint\" or \"callbackOf\" and \"atFrame\"");
                return;
            }
        }
        // Shares the parser with a call's callbacks; the value of "atFrame" arrives in
        // afterFrames. Because of the minimum there, "atFrame" 0 and 1 both mean the first poll.
        auto r = parseCallback(key, j, "atFrame");
        if (!r) return;
        // Argument is the parser's default, so here it means that the event named no target.
        if (r->target == CallbackRule::Target::Argument) {
            warn(key, "an event names its target: \"entryPoint\" or \"callbackOf\"");
            return;
        }
        Pending p;
        p.framesLeft = r->afterFrames;
        p.text = r->text;
        p.origin = key;
        (r->target == CallbackRule::Target::EntryPoint ? p.entryPoint : p.callbackOf) = r->name;
        pending_.push_back(std::move(p));
    }

    // Reads a plain answer whose members are all optional. A part of the wrong type gives an empty
    // optional, and the caller drops the entry.
    std::optional<Answer> parseAnswer(const std::string& key, const json& j) const {
        if (!j.is_object()) {
            warn(key, "an answer must be an object");
            return std::nullopt;
        }
        Answer a;
        if (auto ok = j.find("ok"); ok != j.end()) {
            if (!ok->is_boolean()) {
                warn(key, "\"ok\" must be true or false");
                return std::nullopt;
            }
            a.ok = ok->get<bool>();
        }
        // An explicit null and a missing "result" both leave the result holding nothing.
        if (auto r = j.find("result"); r != j.end()) {
            auto v = valueFromJson(*r);
            if (!v) {
                warn(key, "\"result\" must be null, a boolean, a number or a text");
                return std::nullopt;
            }
            a.result = std::move(*v);
        }
        if (auto cbs = j.find("callbacks"); cbs != j.end()) {
            if (!cbs->is_array()) {
                warn(key, "\"callbacks\" must be an array");
                return std::nullopt;
            }
            for (const auto& cb : *cbs) {
                auto rule = parseCallback(key, cb);
                if (!rule) return std::nullopt;
                a.callbacks.push_back(std::move(*rule));
            }
        }
        return a;
    }

    // framesMember: "afterFrames" for a call's callback, "atFrame" for an event.
    std::optional<CallbackRule> parseCallback(const std::string& key, const json& j,
                                              const std::string& framesMember = "afterFrames") const {
        if (!j.is_object()) {
            warn(key, "each callback must be an object");
            return std::nullopt;
        }
        CallbackRule s;
        auto text = j.find("text");
        if (text != j.end()) {
            if (!text->is_string()) {
                warn(key, "a callback's \"text\" must be a text");
                return std::nullopt;
            }
            s.text = text->get<std::string>();
        }
        if (auto f = j.find(framesMember); f != j.end()) {
            if (!f->is_number_integer() || f->get<std::int64_t>() < 0 || f->get<std::int64_t>() > 1000000) {
                warn(key, "\"" + framesMember + "\" must be a whole number from 0 to 1000000");
                return std::nullopt;
            }
            // 0 is accepted but raised to 1, the soonest poll there is.
            s.afterFrames = std::max(1, static_cast<int>(f->get<std::int64_t>()));
        }
        auto ep = j.find("entryPoint");
        auto of = j.find("callbackOf");
        auto arg = j.find("argument");
        // Each comparison adds 0 or 1. More than one target is refused; none at all is allowed and
        // leaves the default, Argument.
        int targets = (ep != j.end()) + (of != j.end()) + (arg != j.end());
        if (targets > 1) {
            warn(key, "a callback has one of \"entryPoint\", \"callbackOf\" and \"argument\"");
            return std::nullopt;
        }
        if (ep != j.end()) {
            // The type is tested before get, which would throw on a value that is not a string.
            if (!ep->is_string() || ep->get<std::string>().empty()) {
                warn(key, "\"entryPoint\" must be a name");
                return std::nullopt;
            }
            s.target = CallbackRule::Target::EntryPoint;
            s.name = ep->get<std::string>();
        } else if (of != j.end()) {
            if (!of->is_string() || of->get<std::string>().find('.') == std::string::npos) {
                warn(key, "\"callbackOf\" must read \"Class.method\"");
                return std::nullopt;
            }
            s.target = CallbackRule::Target::CallbackOf;
            s.name = of->get<std::string>();
        } else if (arg != j.end()) {
            if (arg->is_number_integer() && arg->get<std::int64_t>() >= 0 && arg->get<std::int64_t>() < 64) {
                s.argIndex = static_cast<int>(arg->get<std::int64_t>());
            } else if (arg->is_string()) {
                s.argName = arg->get<std::string>();
            } else {
                warn(key, "\"argument\" must be a position (Android) or a name (iOS)");
                return std::nullopt;
            }
        }
        return s;
    }

    // Positional arguments are searched before the table. The pointer leads into the call and
    // lasts no longer than it, so call() and schedule() copy the function.
    static const NativeCallback* firstCallback(const NativeCall& c) {
        for (const auto& v : c.args)
            if (auto* cb = v.asCallback()) return cb;
        if (c.table)
            for (const auto& [name, v] : *c.table)
                if (auto* cb = v.asCallback()) return cb;
        return nullptr;
    }

    // The callback argument a rule names, or the call's only one.
    const NativeCallback* argumentCallback(const CallbackRule& s, const NativeCall& c) const {
        // A rule that names an argument does not fall back to another: a missing argument, or one
        // that is no callback, gives null.
        if (s.argIndex) {
            return *s.argIndex < static_cast<int>(c.args.size()) ? c.args[*s.argIndex].asCallback()
                                                                 : nullptr;
        }
        if (s.argName) {
            if (!c.table) return nullptr;
            auto it = c.table->find(*s.argName);
            return it == c.table->end() ? nullptr : it->second.asCallback();
        }
        return firstCallback(c);
    }

    // Turns a rule into a queue entry for this call. Text and callback are copied, so the entry
    // outlives both the call and a later replacement of the answer.
    void schedule(const CallbackRule& s, const NativeCall& c) {
        Pending p;
        p.framesLeft = s.afterFrames;
        p.text = s.text;
        p.origin = c.key();
        switch (s.target) {
            case CallbackRule::Target::EntryPoint: p.entryPoint = s.name; break;
            case CallbackRule::Target::CallbackOf: p.callbackOf = s.name; break;
            case CallbackRule::Target::Argument: {
                const NativeCallback* cb = argumentCallback(s, c);
                if (!cb) {
                    log::warn("%s: \"%s\" was called without the callback its answer calls back",
                              source_.c_str(), p.origin.c_str());
                    // Drops this one callback; the call's result and its other callbacks stand.
                    return;
                }
                p.callback = *cb;
                break;
            }
        }
        pending_.push_back(std::move(p));
    }

    // Runs one due entry. A target that cannot be found is warned about and dropped, not queued
    // again.
    void deliver(const Pending& p) const {
        if (!p.entryPoint.empty()) {
            if (!native::invokeEntryPoint(p.entryPoint, p.text))
                log::warn("%s: \"%s\" calls the entry point '%s', which the game has not registered",
                          source_.c_str(), p.origin.c_str(), p.entryPoint.c_str());
            return;
        }
        // A copy, not a reference: the handler may repeat the call that stored it, and replacing
        // the entry in latest_ would destroy the function while it runs.
        NativeCallback cb = p.callback;
        if (!p.callbackOf.empty()) {
            auto it = latest_.find(p.callbackOf);
            if (it == latest_.end()) {
                log::warn("%s: \"%s\" calls back the callback of %s, which was never given one; dropped",
                          source_.c_str(), p.origin.c_str(), p.callbackOf.c_str());
                return;
            }
            cb = it->second;
        }
        // Calling an empty std::function would throw, so one passed as a callback is passed over.
        if (!cb) return;
        try {
            cb(p.text);
        } catch (const std::exception& e) {
            // Logged here so that one failing handler does not keep the other due entries from
            // being delivered.
            log::error("native callback of %s failed: %s", p.origin.c_str(), e.what());
        }
    }

    std::string source_;
    std::map<std::string, AnswerSpec, std::less<>> answers_;
    std::map<std::string, NativeCallback> latest_;  // the last callback given to each call
    std::vector<Pending> pending_;
    // Grows with each call. calls() hands out a pointer to this vector, so whoever holds it sees
    // later calls as well and can clear the record.
    std::vector<NativeCall> calls_;
};

}  // namespace

// The source is the label put in front of warnings. Unusable settings still give a working
// backend, one without answers.
std::unique_ptr<NativeBackend> makeSimulatedNative(const nlohmann::json& settings,
                                                   std::string_view source) {
    return std::make_unique<SimulatedNative>(settings, source);
}

}  // namespace engine::detail
