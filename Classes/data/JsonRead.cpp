/*
 * Reads conf tables from JSON files and converts their loosely typed values to plain ints, floats
 * and text. readTable() loads a document, finds its root array and hands each object in it to a
 * builder as a ConfRecord, whose getters pass members through the converters. Bad input does not
 * stop a load: a file without usable content is logged and leaves the table empty, a stray element
 * is skipped, and a value of the wrong type reads as a default.
 */
#include "JsonRead.h"

#include "Saturate.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <json/reader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace JsonRead {
namespace {

constexpr int64_t kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kIntMax = std::numeric_limits<int>::max();

// Only ever sets the flag, so the caller must start it at false. A null `clamped` means the caller
// does not need to know.
int saturate(int64_t v, bool* clamped) {
    const int held = saturateToInt(v);
    if (clamped && held != v) *clamped = true;
    return held;
}

// Static, so member() can return a reference to it that outlives the call.
const Json::Value& nullValue() {
    static const Json::Value null;
    return null;
}

const Json::Value& emptyObject() {
    static const Json::Value object(Json::objectValue);
    return object;
}

const char* kindName(const Json::Value& v) {
    switch (v.type()) {
    case Json::nullValue:
        return "null";
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return "number";
    case Json::stringValue:
        return "string";
    case Json::booleanValue:
        return "boolean";
    case Json::arrayValue:
        return "array";
    case Json::objectValue:
        return "object";
    }
    return "?";
}

} // namespace

// Strings, arrays, objects and null read as 0 without setting `clamped`; even the text "12" gives
// 0.
int toInt(const Json::Value& value, bool* clamped) {
    switch (value.type()) {
    case Json::intValue:
        return saturate(value.asLargestInt(), clamped);
    case Json::uintValue: {
        uint64_t u = value.asLargestUInt();
        // Anything above the int range becomes one past its top before the signed cast, which a
        // huge unsigned value would not survive. 3000000000 turns into 2147483648, which is then
        // held at 2147483647 and flagged.
        return saturate(u > static_cast<uint64_t>(kIntMax) ? kIntMax + 1 : static_cast<int64_t>(u), clamped);
    }
    case Json::realValue: {
        double d = value.asDouble();
        if (std::isnan(d)) return 0;
        // Casting a double outside the int range is undefined, so this is tested first. The bounds
        // lie one further out because the cast drops the fraction: 2147483647.9 still fits and
        // reads as 2147483647.
        if (d <= static_cast<double>(kIntMin) - 1.0 || d >= static_cast<double>(kIntMax) + 1.0)
            return saturate(d < 0 ? kIntMin - 1 : kIntMax + 1, clamped);
        return static_cast<int>(d); // truncates toward zero
    }
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        return 0;
    }
}

float toFloat(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: {
        double d = value.asDouble();
        // Tested before the clamp, which would let NaN through.
        if (std::isnan(d)) return 0.0f;
        constexpr double kMax = std::numeric_limits<float>::max();
        // Infinity and doubles too large for a float end at the largest finite float, with no flag
        // to tell the caller.
        return static_cast<float>(std::clamp(d, -kMax, kMax));
    }
    case Json::booleanValue:
        return value.asBool() ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

// Numbers are not turned into text: 12 reads as an empty string, just like a missing member.
std::string toText(const Json::Value& value) {
    switch (value.type()) {
    case Json::stringValue:
        return value.asString();
    case Json::booleanValue:
        return value.asBool() ? "true" : "false";
    default:
        return {};
    }
}

// Empty when the file is missing or does not parse; both cases are logged here, so callers need
// not log again.
std::optional<Json::Value> loadDocument(const std::string& fileName) {
    auto data = engine::FileUtils::instance().getStringFromFile(fileName);
    if (!data) {
        ENGINE_LOGW("conf file %s is missing: its table stays empty", fileName.c_str());
        return std::nullopt;
    }
    // The text ends at the first zero byte; a byte-order mark from an editor is not content.
    std::string_view text(data->c_str(), std::strlen(data->c_str()));
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    Json::CharReaderBuilder builder; // default mode: comments allowed and collected
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // Stays false when the reader throws, so an exception takes the same path as an ordinary parse
    // error.
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception& e) {
        // The reader throws instead of failing on nesting beyond its depth limit.
        errors = e.what();
    }
    if (!parsed) {
        ENGINE_LOGW("conf file %s is not valid JSON, its table stays empty: %s", fileName.c_str(),
                    errors.c_str());
        return std::nullopt;
    }
    return root;
}

// The fallback to an empty object keeps member() valid, since the library's find() rejects other
// kinds of value. `index` is the position in the array and serves the log messages.
ConfRecord::ConfRecord(const Json::Value& element, std::string_view fileName, int index)
    : m_value(element.isObject() ? element : emptyObject()), m_file(fileName), m_index(index) {
    if (!element.isObject())
        ENGINE_LOGW("%s: record %d is a %s, not an object; it reads as a record of defaults", m_file.c_str(),
                    index, kindName(element));
}

// A lookup that adds nothing to the record. A missing key and an explicit null look the same to
// every getter.
const Json::Value& ConfRecord::member(const char* key) const {
    const Json::Value* found = m_value.find(key, key + std::strlen(key));
    return found ? *found : nullValue();
}

bool ConfRecord::has(const char* key) const {
    return !member(key).isNull();
}

int ConfRecord::getInt(const char* key) const {
    bool clamped = false;
    int v = toInt(member(key), &clamped);
    if (clamped)
        ENGINE_LOGW("%s: record %d, \"%s\" is beyond the integer range; read as %d", m_file.c_str(), m_index,
                    key, v);
    return v;
}

std::string ConfRecord::getText(const char* key) const {
    return toText(member(key));
}

std::string ConfRecord::getLocalised(const char* chineseKey, const char* englishKey, int lanType) const {
    // Language 3 takes the English key and all others the Chinese one. An empty text does not fall
    // back to the other language.
    return getText(lanType == 3 ? englishKey : chineseKey);
}

// An absent or null member leaves `out` alone, so callers set their default first. A member of the
// wrong type still overwrites it: with `out` at 6, a text value makes it 0.
void ConfRecord::readOptional(const char* key, int& out) const {
    if (has(key)) out = getInt(key);
}

void ConfRecord::readOptional(const char* key, float& out) const {
    if (has(key)) out = toFloat(member(key));
}

// Empty optional for an absent, null or non-array member, but an empty vector for []. Elements
// keep their positions because unreadable ones become 0: [3, "x", true] gives 3, 0, 1.
std::optional<std::vector<int>> ConfRecord::getIntArray(const char* key) const {
    const Json::Value& list = member(key);
    if (list.isNull()) return std::nullopt;
    if (!list.isArray()) {
        ENGINE_LOGW("%s: record %d, \"%s\" is a %s, not an array; ignored", m_file.c_str(), m_index, key,
                    kindName(list));
        return std::nullopt;
    }
    std::vector<int> out;
    out.reserve(list.size());
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        // Fresh for each element; otherwise one clamped value would raise a warning for all that
        // follow.
        bool clamped = false;
        out.push_back(toInt(list[i], &clamped));
        if (clamped)
            ENGINE_LOGW("%s: record %d, \"%s\"[%u] is beyond the integer range; read as %d", m_file.c_str(),
                        m_index, key, i, out.back());
    }
    return out;
}

bool readTable(const std::string& fileName, const char* rootKey,
               const std::function<void(const ConfRecord&)>& build) {
    auto root = loadDocument(fileName);
    if (!root) return false;
    // The root must be known to be an object before find(), which throws on an array or a plain
    // value. `list` points into `root`, so `root` has to live until the loop ends.
    const Json::Value* list =
        root->isObject() ? root->find(rootKey, rootKey + std::strlen(rootKey)) : nullptr;
    if (!list || !list->isArray()) {
        ENGINE_LOGW("conf file %s has no \"%s\" array: its table stays empty", fileName.c_str(), rootKey);
        return false;
    }
    for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
        const Json::Value& element = (*list)[i];
        // A stray number or text would otherwise become a phantom record with ID 0.
        if (!element.isObject()) {
            ENGINE_LOGW("%s: record %u is a %s, not an object; skipped", fileName.c_str(), i,
                        kindName(element));
            continue;
        }
        // The record is a temporary, so `build` must copy what it keeps. Skipped elements still
        // count in the index, which therefore matches the position in the file.
        build(ConfRecord(element, fileName, static_cast<int>(i)));
    }
    // Also true for an empty array or one whose elements were all skipped: it reports that the
    // table was found, not that it holds records.
    return true;
}

} // namespace JsonRead
