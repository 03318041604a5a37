#pragma once
// XML property lists (sprite sheets, particle files) read into a small value tree.
// Parsing and look-ups are pure and may run on any thread; load() goes through
// FileUtils::instance() and is main-thread only.
#include "engine/base/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class PlistValue {
  public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Date, Data };
    // Keys stay in the order the file gives them.
    using Dict = std::vector<std::pair<std::string, PlistValue>>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict(Dict entries);
    static PlistValue makeArray(Array items);
    static PlistValue makeString(std::string text);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBool(bool value);
    // A date is kept as the text the file holds (ISO 8601).
    static PlistValue makeDate(std::string text);
    // Raw bytes, already decoded from base64.
    static PlistValue makeData(std::string bytes);

    Type type() const { return m_type; }
    bool isNone() const { return m_type == Type::None; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }

    // Entry of a dict, or nullptr when this is no dict or the key is missing.
    const PlistValue* find(std::string_view key) const;
    // Entry of a dict, or a None value when missing; chains safely: v["a"]["b"].
    const PlistValue& operator[](std::string_view key) const;
    // Item of an array, or a None value when out of range.
    const PlistValue& operator[](size_t index) const;
    // Entries of a dict / items of an array (empty for other types).
    const Dict& dict() const;
    const Array& array() const;
    // Number of entries or items; 0 for scalars.
    size_t size() const;

    // Scalars convert sensibly (integer 3 → "3", string "2.5" → 2.5, "true"/"YES" → true);
    // containers, None and text that does not parse yield the default.
    std::string asString(const std::string& defaultValue = {}) const;
    int asInt(int defaultValue = 0) const;
    float asFloat(float defaultValue = 0) const;
    double asDouble(double defaultValue = 0) const;
    bool asBool(bool defaultValue = false) const;
    // Bytes of a data entry (empty for others).
    const std::string& bytes() const;

    // "{x,y}", "{w,h}", "{{x,y},{w,h}}" strings.
    Vec2 asVec2(Vec2 defaultValue = {}) const;
    Size asSize(Size defaultValue = {}) const;
    Rect asRect(Rect defaultValue = {}) const;

  private:
    std::optional<double> number() const;

    Type m_type = Type::None;
    bool m_bool = false;
    int64_t m_int = 0;
    double m_real = 0;
    std::string m_text; // string, date text or data bytes
    Dict m_dict;
    Array m_array;
};

// "{1.5, -2}" → Vec2; nullopt unless the text is exactly two numbers in braces.
std::optional<Vec2> parseVec2(std::string_view text);
std::optional<Size> parseSize(std::string_view text);
// "{{x,y},{w,h}}" → Rect.
std::optional<Rect> parseRect(std::string_view text);

// Base64 text to bytes; whitespace is skipped, nullopt when the text is not base64.
std::optional<std::string> decodeBase64(std::string_view text);

class PropertyList {
  public:
    // Parses XML text; `source` names it in the warning logged when the text is malformed.
    static std::optional<PlistValue> parse(std::string_view xml, std::string_view source = "<text>");
    // Reads a resource through the search paths; nullopt (with one warning) when missing or malformed.
    static std::optional<PlistValue> load(const std::string& name);
};

} // namespace engine
