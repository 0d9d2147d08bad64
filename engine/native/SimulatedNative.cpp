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

struct CallbackRule {
    enum class Target { Argument, EntryPoint, CallbackOf };
    Target target = Target::Argument;
    std::string name;                 // the entry point, or the "Class.method" of CallbackOf
    std::optional<int> argIndex;      // Android: which argument
    std::optional<std::string> argName;  // iOS: which named value
    int afterFrames = 1;
    std::string text;
};

struct Answer {
    bool ok = true;
    NativeValue result;
    std::vector<CallbackRule> callbacks;
};

struct Pending {
    int framesLeft = 1;
    NativeCallback callback;  // empty when the target is an entry point
    std::string entryPoint;
    std::string text;
    std::string origin;  // the call that scheduled it, for warnings
};

std::optional<NativeValue> valueFromJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return NativeValue();
        case json::value_t::boolean: return NativeValue(j.get<bool>());
        case json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return NativeValue(static_cast<int>(u));
            return NativeValue(j.get<double>());
        }
        case json::value_t::number_integer: {
            auto i = j.get<std::int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return NativeValue(static_cast<int>(i));
            return NativeValue(j.get<double>());
        }
        case json::value_t::number_float: return NativeValue(j.get<double>());
        case json::value_t::string: return NativeValue(j.get<std::string>());
        default: return std::nullopt;
    }
}

class SimulatedNative final : public NativeBackend {
public:
    SimulatedNative(const json& settings, std::string_view source) : source_(source) {
        if (!settings.is_object()) {
            warn("", "the settings must be a JSON object");
            return;
        }
        auto calls = settings.find("calls");
        if (calls == settings.end()) return;
        if (!calls->is_object()) {
            warn("", "\"calls\" must be an object of \"Class.method\" keys");
            return;
        }
        for (const auto& [key, answer] : calls->items()) setAnswer(key, answer);
    }

    void setAnswer(std::string_view keyIn, const json& j) override {
        std::string key(keyIn);
        if (key.find('.') == std::string::npos || key.front() == '.' || key.back() == '.') {
            warn(key, "the key must read \"Class.method\"");
            return;
        }
        if (auto a = parseAnswer(key, j)) answers_.insert_or_assign(key, std::move(*a));
    }

    NativeResult call(NativeCall c) override {
        const std::string key = c.key();
        calls_.push_back(c);
        if (const NativeCallback* cb = firstCallback(c)) latest_[key] = *cb;

        auto it = answers_.find(key);
        if (it == answers_.end()) return {};
        const Answer& a = it->second;
        for (const auto& rule : a.callbacks) schedule(rule, c);
        return {a.ok, a.result};
    }

    void poll() override {
        std::vector<Pending> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (--it->framesLeft <= 0) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& p : due) deliver(p);
    }

    std::size_t pendingCallbacks() const override { return pending_.size(); }
    std::vector<NativeCall>* calls() override { return &calls_; }

private:
    void warn(const std::string& key, const std::string& what) const {
        if (key.empty()) log::warn("%s: %s", source_.c_str(), what.c_str());
        else log::warn("%s: \"%s\": %s; the entry is ignored", source_.c_str(), key.c_str(), what.c_str());
    }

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

    std::optional<CallbackRule> parseCallback(const std::string& key, const json& j) const {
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
        if (auto f = j.find("afterFrames"); f != j.end()) {
            if (!f->is_number_integer() || f->get<std::int64_t>() < 0 || f->get<std::int64_t>() > 1000000) {
                warn(key, "\"afterFrames\" must be a whole number from 0 to 1000000");
                return std::nullopt;
            }
            s.afterFrames = std::max(1, static_cast<int>(f->get<std::int64_t>()));
        }
        auto ep = j.find("entryPoint");
        auto of = j.find("callbackOf");
        auto arg = j.find("argument");
        int targets = (ep != j.end()) + (of != j.end()) + (arg != j.end());
        if (targets > 1) {
            warn(key, "a callback has one of \"entryPoint\", \"callbackOf\" and \"argument\"");
            return std::nullopt;
        }
        if (ep != j.end()) {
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

    void schedule(const CallbackRule& s, const NativeCall& c) {
        Pending p;
        p.framesLeft = s.afterFrames;
        p.text = s.text;
        p.origin = c.key();
        switch (s.target) {
            case CallbackRule::Target::EntryPoint: p.entryPoint = s.name; break;
            case CallbackRule::Target::CallbackOf: {
                auto it = latest_.find(s.name);
                if (it == latest_.end()) {
                    log::warn("%s: \"%s\" calls back the callback of %s, which was never given one",
                              source_.c_str(), p.origin.c_str(), s.name.c_str());
                    return;
                }
                p.callback = it->second;
                break;
            }
            case CallbackRule::Target::Argument: {
                const NativeCallback* cb = argumentCallback(s, c);
                if (!cb) {
                    log::warn("%s: \"%s\" was called without the callback its answer calls back",
                              source_.c_str(), p.origin.c_str());
                    return;
                }
                p.callback = *cb;
                break;
            }
        }
        pending_.push_back(std::move(p));
    }

    void deliver(const Pending& p) const {
        if (!p.entryPoint.empty()) {
            if (!native::invokeEntryPoint(p.entryPoint, p.text))
                log::warn("%s: \"%s\" calls the entry point '%s', which the game has not registered",
                          source_.c_str(), p.origin.c_str(), p.entryPoint.c_str());
            return;
        }
        if (!p.callback) return;
        try {
            p.callback(p.text);
        } catch (const std::exception& e) {
            log::error("native callback of %s failed: %s", p.origin.c_str(), e.what());
        }
    }

    std::string source_;
    std::map<std::string, Answer, std::less<>> answers_;
    std::map<std::string, NativeCallback> latest_;  // the last callback given to each call
    std::vector<Pending> pending_;
    std::vector<NativeCall> calls_;
};

}  // namespace

std::unique_ptr<NativeBackend> makeSimulatedNative(const nlohmann::json& settings,
                                                   std::string_view source) {
    return std::make_unique<SimulatedNative>(settings, source);
}

}  // namespace engine::detail
