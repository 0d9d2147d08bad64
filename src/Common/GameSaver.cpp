#include "Common/GameSaver.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Common/DataSignals.h"
#include "Common/GlobalData.h"
#include "engine/store/KeyValueStore.h"

namespace {

void store(std::string_view key, const std::string& text, SkipFlush skipFlush) {
    auto& kv = engine::KeyValueStore::instance();
    kv.setString(key, text);
    if (skipFlush == SkipFlush::No) kv.flush();
}

}  // namespace

void GameSaver::save(std::string_view key, const Value& value, SkipFlush skipFlush) {
    store(key, textOf(value), skipFlush);
}

void GameSaver::saveInt(std::string_view key, const Value& v, Upload, SkipFlush f) { save(key, v, f); }
void GameSaver::saveFloat(std::string_view key, const Value& v, Upload, SkipFlush f) { save(key, v, f); }
void GameSaver::saveString(std::string_view key, const Value& v, Upload, SkipFlush f) { save(key, v, f); }
void GameSaver::saveXMLBool(std::string_view key, const Value& v, Upload, SkipFlush f) { save(key, v, f); }

std::string GameSaver::textOf(const Value& value) {
    if (value.isNothing()) return {};
    if (value.isBool()) return value.isTrue() ? "true" : "false";
    if (value.isText()) return value.text();
    double d = value.number();
    char buf[64];
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e18) {
        if (d == 0) d = 0;  // no "-0"
        snprintf(buf, sizeof buf, "%.0f", d);
    } else {
        snprintf(buf, sizeof buf, "%.14g", d);
    }
    return buf;
}

namespace {
constexpr double kMaxWhole = 9007199254740992.0;  // 2^53
}  // namespace

std::optional<double> GameSaver::numberOf(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double d = 0;
    // General format only: no hexadecimal, no surrounding spaces.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    // Stored and restored texts come from outside (a damaged store, the
    // score server's record): a number beyond what the value type carries
    // as a whole number is brought to that bound, so that taking it as an
    // integer (Value::integer) is never a cast out of range.
    return std::clamp(d, -kMaxWhole, kMaxWhole);
}

std::optional<bool> GameSaver::boolOf(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

void GameSaver::mirror(std::string_view key, const std::string& text) {
    const Value& id = GlobalData.get("FacebookID");
    // The score server's client sends nothing while uploads are switched
    // off in Config.
    if (!id.isNothing()) DataSignals::singleKeyUpload.raise(id.describe(), std::string(key), text);
}

void GameSaver::saveBool(std::string_view key, const Value& value, Upload upload, SkipFlush skipFlush) {
    std::string text = textOf(value);
    // Mirrored before the store is written.
    if (upload == Upload::Yes) mirror(key, text);
    store(key, text, skipFlush);
}

std::optional<std::string> GameSaver::readString(std::string_view key) {
    auto text = engine::KeyValueStore::instance().getString(key);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::optional<bool> GameSaver::readBool(std::string_view key) {
    auto text = readString(key);
    return text ? boolOf(*text) : std::nullopt;
}

std::optional<double> GameSaver::readInt(std::string_view key) {
    auto text = readString(key);
    return text ? numberOf(*text) : std::nullopt;
}

std::optional<double> GameSaver::readFloat(std::string_view key) { return readInt(key); }

void GameSaver::flush() { engine::KeyValueStore::instance().flush(); }
