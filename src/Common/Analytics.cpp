/*
 * Passes game events to the native analytics class as whole numbers. Each reporting method leaves
 * at once off Android, converts its values with wholeNumber and calls send only when every value
 * it needs came through, so an event is dropped rather than sent with a made-up figure. Emptying
 * the old local file is separate from this and works on every platform.
 */
#include "Common/Analytics.h"

#include "Common/RunGlobals.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "engine/sys/Files.h"

namespace {

const char* const kAnalyticsFile = "OrbalonAnalytics.txt";

// The whole number the native method takes; nothing (logged) for a value
// that is no number.
std::optional<int> wholeNumber(const Value& v, const char* what) {
    // A missing value is dropped silently; only a value of the wrong type is worth a log line.
    if (v.isNothing()) return std::nullopt;
    if (!v.isNumber()) {
        Log::w("analytics: %s '%s' is not a number; not sent", what, v.describe().c_str());
        return std::nullopt;
    }
    return v.toInt();
}

// The signature must list the types of args in the same order: "(II)V" goes with two whole
// numbers.
void send(const char* method, const char* signature, std::vector<engine::NativeValue> args) {
    callAndroid(AndroidUmengHelperClass, method, signature, std::move(args));
}

}  // namespace

void Analytics::recStartLevel(const Value& level) {
    if (!isAndroid()) return;
    if (auto l = wholeNumber(level, "level")) send("recStartLevel", "(I)V", {*l});
}

void Analytics::recFinishLevel(const Value&, const Value& score) {
    if (!isAndroid()) return;
    auto l = wholeNumber(Value(gCurrentLevel), "current level");
    auto s = wholeNumber(score, "score");
    // A finish without a usable score is not sent at all, even though the level is known.
    if (l && s) send("recFinishLevel", "(II)V", {*l, *s});
}

void Analytics::recFailLevel(const Value& level) {
    if (!isAndroid()) return;
    if (auto l = wholeNumber(level, "level")) send("recFailLevel", "(I)V", {*l});
}

void Analytics::recEventValue(const Value& name, const Value& value) {
    if (!isAndroid()) return;
    // Checked first because the name also labels the value in wholeNumber's log line.
    if (!name.isText() || name.text().empty()) return;
    if (auto v = wholeNumber(value, name.text().c_str())) send("umEvent", "(Ljava/lang/String;I)V", {name.text(), *v});
}

void Analytics::emptyAnalyticsFile() {
    std::string path = engine::files::getWritablePath() + kAnalyticsFile;
    // The check keeps a fresh install from gaining an empty file.
    if (engine::files::isFileExist(path)) engine::files::writeStringToFile(path, "");
}
