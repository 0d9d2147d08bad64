#pragma once
// Typed access to the key-value store, where every value kept between runs
// lives as text under a text key.
//
// Text forms: true / false as "true" / "false"; a whole number as its digits
// ("-1" marks a missing time stamp); any other number with up to 14
// significant digits; a text as it is. A missing key and an empty text both
// read as nothing. Whatever the save's name, a value is written by its own
// kind: saveBool given -1 stores "-1".
//
// Every save takes two flags (JF below): whether to mirror the save to the
// score server, and whether to SKIP the flush. A save given neither mirrors
// and flushes. Only saveBool mirrors, and only while a social login exists:
// it raises DataSignals::singleKeyUpload, which the score server's client
// passes on; the store itself knows no server.

#include <optional>
#include <string>
#include <string_view>

#include "Lib/Value.h"

// The upload flag of a save: mirror it to the score server or not.
enum class Upload : bool { No = false, Yes = true };
// The last flag of a save. It says whether to SKIP the flush: No flushes the
// store after the save, Yes leaves the value pending until the next flush.
enum class SkipFlush : bool { No = false, Yes = true };

// The flags every caller passes. Note FLUSH_DATA is SkipFlush::No (false):
// the flag names the flush that is skipped, not the one that happens.
namespace JF {
inline constexpr Upload UPLOAD_DATA = Upload::Yes;
inline constexpr Upload NO_UPLOAD_DATA = Upload::No;
inline constexpr SkipFlush FLUSH_DATA = SkipFlush::No;
inline constexpr SkipFlush NO_FLUSH_DATA = SkipFlush::Yes;
}  // namespace JF

class GameSaver {
public:
    // The text of the value under the key, then the flush unless skipped.
    // Every save below is this; saveBool also mirrors.
    static void save(std::string_view key, const Value& value, SkipFlush skipFlush = JF::FLUSH_DATA);

    static void saveBool(std::string_view key, const Value& value, Upload upload = JF::UPLOAD_DATA,
                         SkipFlush skipFlush = JF::FLUSH_DATA);
    // The upload flag of these three is accepted and ignored.
    static void saveInt(std::string_view key, const Value& value, Upload upload = JF::UPLOAD_DATA,
                        SkipFlush skipFlush = JF::FLUSH_DATA);
    static void saveFloat(std::string_view key, const Value& value, Upload upload = JF::UPLOAD_DATA,
                          SkipFlush skipFlush = JF::FLUSH_DATA);
    static void saveString(std::string_view key, const Value& value, Upload upload = JF::UPLOAD_DATA,
                           SkipFlush skipFlush = JF::FLUSH_DATA);
    // saveBool that never mirrors (the old key layout's migration).
    static void saveXMLBool(std::string_view key, const Value& value, Upload upload = JF::NO_UPLOAD_DATA,
                            SkipFlush skipFlush = JF::FLUSH_DATA);

    // Exactly "true" or "false" (case-sensitive); anything else is nothing.
    static std::optional<bool> readBool(std::string_view key);
    // The decimal number the text spells, fraction and exponent included (a
    // fraction is kept); nothing when the text is no finite number.
    static std::optional<double> readInt(std::string_view key);
    static std::optional<double> readFloat(std::string_view key);
    static std::optional<std::string> readString(std::string_view key);
    // The old key layout's reads: the same store, the same results.
    static std::optional<bool> readXMLBool(std::string_view key) { return readBool(key); }
    static std::optional<double> readXMLInt(std::string_view key) { return readInt(key); }
    static std::optional<double> readXMLFloat(std::string_view key) { return readFloat(key); }
    static std::optional<std::string> readXMLString(std::string_view key) { return readString(key); }

    static void flush();

    // Asks for the single-key upload to the score server while a social
    // login exists (FacebookID of GlobalData); nothing without one.
    static void mirror(std::string_view key, const std::string& text);

    // The stored text of a value (nothing is the empty text).
    static std::string textOf(const Value& value);
    // The strict reads of a stored text, shared with the level record.
    static std::optional<double> numberOf(std::string_view text);
    static std::optional<bool> boolOf(std::string_view text);
};
