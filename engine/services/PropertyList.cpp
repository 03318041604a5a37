/*
 * Turns an XML property list into a tree of PlistValue and reads typed values back out of it.
 * load() fetches the text and hands it to parse(), where pugixml builds a document and Reader
 * walks it recursively; one bad element met on the way rejects the whole list with a logged
 * warning. The getters are lenient instead: a missing key, an index past the end or an unsuitable
 * type gives an empty value or the caller's default. Points, sizes and rectangles stay plain
 * strings in the tree and are parsed by BraceReader each time they are asked for.
 */
#include "engine/services/PropertyList.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <pugixml.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Shared result for failed lookups. Being static, it can be returned by reference, and lookups on
// it fail the same way, so a chain such as v["a"][3]["b"] needs no checks between steps.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Strict parse of the whole text: " +5 " gives 5, while "", "12abc" and a value out of range for T
// give nullopt.
template <typename T> std::optional<T> parseNumber(std::string_view s) {
    s = trim(s);
    // from_chars accepts a leading '-' but not a '+', so the plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

// Whitespace is allowed anywhere (files wrap long data); '=' ends the data.
std::optional<std::string> decodeBase64(std::string_view text) {
    std::string out;
    // Only the low `count` bits are still to be written. Older bits are shifted out of the top,
    // which is harmless for an unsigned type.
    uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int d = base64Digit(c);
        // Once '=' was seen only more '=' or whitespace may follow; the number of '=' is not
        // checked.
        if (d < 0 || padded) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(d);
        count += 6;
        // Each digit adds 6 bits and a byte leaves as soon as 8 are there. For "TWE=" the count
        // goes 6, 12 (writes 'M', 4 left), 10 (writes 'a', 2 left); those last 2 bits are padding
        // and are dropped.
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // A lone trailing sextet cannot carry a byte.
    if (count >= 6) return std::nullopt;
    return out;
}

namespace {

// A tiny cursor for "{a,b}" and "{{a,b},{c,d}}".
struct BraceReader {
    std::string_view s;
    void skipSpace() {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
    }
    bool expect(char c) {
        skipSpace();
        if (s.empty() || s.front() != c) return false;
        s.remove_prefix(1);
        return true;
    }
    // Takes the longest run of characters that can occur in a number and lets parseNumber judge
    // it, so "1-2" is cut out whole and then rejected. An empty run fails too.
    std::optional<float> number() {
        skipSpace();
        size_t n = 0;
        while (n < s.size() && std::strchr("+-.0123456789eE", s[n]))
            ++n;
        auto v = parseNumber<float>(s.substr(0, n));
        s.remove_prefix(n);
        return v;
    }
    std::optional<std::pair<float, float>> pair() {
        if (!expect('{')) return std::nullopt;
        auto a = number();
        if (!a || !expect(',')) return std::nullopt;
        auto b = number();
        if (!b || !expect('}')) return std::nullopt;
        return std::pair{*a, *b};
    }
    bool atEnd() {
        skipSpace();
        return s.empty();
    }
};

// Recursive walk from XML nodes to values. An empty optional means failure and travels up through
// every level, while the reason is left in the caller's error string.
class Reader {
  public:
    explicit Reader(std::string& error) : m_error(error) {}

    std::optional<PlistValue> value(const pugi::xml_node& node, int depth) {
        // Bounds the recursion, so a deeply nested file fails with a message instead of exhausting
        // the stack. The root has depth 0, so depth 256 is still accepted.
        if (depth > kMaxDepth) return fail("nested too deeply");
        std::string_view name = node.name();
        // The text is empty when the element has none: <string/> is a valid empty string, but
        // <integer/> fails as a bad integer.
        std::string_view text = node.child_value();
        if (name == "dict") return dict(node, depth);
        if (name == "array") return array(node, depth);
        if (name == "string") return PlistValue::makeString(std::string(text));
        if (name == "integer") {
            if (auto v = parseNumber<int64_t>(text)) return PlistValue::makeInteger(*v);
            return fail("bad integer \"" + std::string(text) + "\"");
        }
        if (name == "real") {
            if (auto v = parseNumber<double>(text)) return PlistValue::makeReal(*v);
            return fail("bad real \"" + std::string(text) + "\"");
        }
        if (name == "true") return PlistValue::makeBool(true);
        if (name == "false") return PlistValue::makeBool(false);
        if (name == "date") return PlistValue::makeDate(std::string(trim(text)));
        if (name == "data") {
            if (auto bytes = decodeBase64(text)) return PlistValue::makeData(std::move(*bytes));
            return fail("bad base64 data");
        }
        return fail("unknown element <" + std::string(name) + ">");
    }

  private:
    static constexpr int kMaxDepth = 256;

    // Returns nullopt_t so that one call serves as the return value for any optional type. The
    // first reason is kept if one is already set.
    std::nullopt_t fail(std::string why) {
        if (m_error.empty()) m_error = std::move(why);
        return std::nullopt;
    }

    std::optional<PlistValue> dict(const pugi::xml_node& node, int depth) {
        PlistValue::Dict entries;
        // Doubles as the state of the walk: empty means a <key> must come next, set means the next
        // element is its value.
        std::optional<std::string> key;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Text between elements is skipped. This matters for a <dict> holding only spaces,
            // which the parse flags keep as a text node.
            if (child.type() != pugi::node_element) continue;
            if (!key) {
                if (std::strcmp(child.name(), "key") != 0)
                    return fail("<" + std::string(child.name()) + "> where a <key> was expected");
                key = child.child_value();
                continue;
            }
            auto v = value(child, depth + 1);
            if (!v) return std::nullopt;
            // Entries stay in file order and a repeated key is stored again; find() then returns
            // the first one.
            entries.emplace_back(std::move(*key), std::move(*v));
            // Moving the string out leaves the optional set, so without the reset the next <key>
            // would be read as a value.
            key.reset();
        }
        if (key) return fail("key \"" + *key + "\" has no value");
        return PlistValue::makeDict(std::move(entries));
    }

    std::optional<PlistValue> array(const pugi::xml_node& node, int depth) {
        PlistValue::Array items;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            auto v = value(child, depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
        return PlistValue::makeArray(std::move(items));
    }

    std::string& m_error;
};

} // namespace

// Like the other makers, fills only the field that belongs to the type. The containers of other
// types stay empty, which lets find(), dict() and array() work without checking m_type.
PlistValue PlistValue::makeDict(Dict entries) {
    PlistValue v;
    v.m_type = Type::Dict;
    v.m_dict = std::move(entries);
    return v;
}

PlistValue PlistValue::makeArray(Array items) {
    PlistValue v;
    v.m_type = Type::Array;
    v.m_array = std::move(items);
    return v;
}

PlistValue PlistValue::makeString(std::string text) {
    PlistValue v;
    v.m_type = Type::String;
    v.m_text = std::move(text);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t value) {
    PlistValue v;
    v.m_type = Type::Integer;
    v.m_int = value;
    return v;
}

PlistValue PlistValue::makeReal(double value) {
    PlistValue v;
    v.m_type = Type::Real;
    v.m_real = value;
    return v;
}

PlistValue PlistValue::makeBool(bool value) {
    PlistValue v;
    v.m_type = Type::Bool;
    v.m_bool = value;
    return v;
}

// Dates are kept as text and not checked; they share m_text with strings and data, and only m_type
// tells the three apart.
PlistValue PlistValue::makeDate(std::string text) {
    PlistValue v = makeString(std::move(text));
    v.m_type = Type::Date;
    return v;
}

PlistValue PlistValue::makeData(std::string bytes) {
    PlistValue v = makeString(std::move(bytes));
    v.m_type = Type::Data;
    return v;
}

// Linear search, null when the key is absent or this is not a dict. The pointer leads into this
// value's own entries, so it must not outlive them.
const PlistValue* PlistValue::find(std::string_view key) const {
    for (const auto& [k, v] : m_dict)
        if (k == key) return &v;
    return nullptr;
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? *v : noneValue();
}

const PlistValue& PlistValue::operator[](size_t index) const {
    return index < m_array.size() ? m_array[index] : noneValue();
}

const PlistValue::Dict& PlistValue::dict() const {
    return m_dict;
}
const PlistValue::Array& PlistValue::array() const {
    return m_array;
}

// Counts entries or items only; strings and data report 0, not their length.
size_t PlistValue::size() const {
    if (m_type == Type::Dict) return m_dict.size();
    if (m_type == Type::Array) return m_array.size();
    return 0;
}

// The common numeric view behind asInt, asDouble and asBool. A string counts if all of it is a
// number, so " 2.5 " gives 2.5 and "2.5px" nothing; dates, data and containers have none.
std::optional<double> PlistValue::number() const {
    switch (m_type) {
    case Type::Integer:
        return static_cast<double>(m_int);
    case Type::Real:
        return m_real;
    case Type::Bool:
        return m_bool ? 1.0 : 0.0;
    case Type::String:
        return parseNumber<double>(m_text);
    default:
        return std::nullopt;
    }
}

// Data and containers give the default, since raw bytes are not text; bytes() returns those.
std::string PlistValue::asString(const std::string& defaultValue) const {
    switch (m_type) {
    case Type::String:
    case Type::Date:
        return m_text;
    case Type::Integer:
        return std::to_string(m_int);
    case Type::Real: {
        char buf[32];
        // Without a format, to_chars writes the shortest text that reads back as the same double:
        // 0.5 gives "0.5". It adds no terminator, hence the string built from `buf` to `end`.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, m_real);
        return ec == std::errc() ? std::string(buf, end) : defaultValue;
    }
    case Type::Bool:
        return m_bool ? "true" : "false";
    default:
        return defaultValue;
    }
}

int PlistValue::asInt(int defaultValue) const {
    // Saturates rather than wraps: 3000000000 becomes 2147483647.
    if (m_type == Type::Integer) return static_cast<int>(std::clamp<int64_t>(m_int, INT_MIN, INT_MAX));
    auto n = number();
    // Infinity and NaN can get this far, because from_chars reads "inf" and "nan".
    if (!n || !std::isfinite(*n)) return defaultValue;
    // Fractions drop toward zero, so 2.9 gives 2 and -2.9 gives -2. The clamp must precede the
    // cast, as converting a double outside the range of int is undefined.
    return static_cast<int>(std::clamp(std::trunc(*n), double(INT_MIN), double(INT_MAX)));
}

float PlistValue::asFloat(float defaultValue) const {
    return static_cast<float>(asDouble(defaultValue));
}

double PlistValue::asDouble(double defaultValue) const {
    return number().value_or(defaultValue);
}

// The words are matched exactly, case included. Other strings fall through to the numeric view:
// "1" is true, "0" is false and "maybe" gives the default.
bool PlistValue::asBool(bool defaultValue) const {
    if (m_type == Type::String) {
        std::string_view t = trim(m_text);
        if (t == "true" || t == "YES" || t == "yes") return true;
        if (t == "false" || t == "NO" || t == "no") return false;
    }
    auto n = number();
    return n ? *n != 0 : defaultValue;
}

// Returns a reference, so other types need an empty string that outlives the call.
const std::string& PlistValue::bytes() const {
    static const std::string empty;
    return m_type == Type::Data ? m_text : empty;
}

Vec2 PlistValue::asVec2(Vec2 defaultValue) const {
    return m_type == Type::String ? parseVec2(m_text).value_or(defaultValue) : defaultValue;
}

Size PlistValue::asSize(Size defaultValue) const {
    return m_type == Type::String ? parseSize(m_text).value_or(defaultValue) : defaultValue;
}

Rect PlistValue::asRect(Rect defaultValue) const {
    return m_type == Type::String ? parseRect(m_text).value_or(defaultValue) : defaultValue;
}

std::optional<Vec2> parseVec2(std::string_view text) {
    BraceReader r{text};
    auto p = r.pair();
    // The end check rejects trailing text: "{1,2}" passes, "{1,2}x" does not.
    if (!p || !r.atEnd()) return std::nullopt;
    return Vec2(p->first, p->second);
}

std::optional<Size> parseSize(std::string_view text) {
    auto v = parseVec2(text);
    if (!v) return std::nullopt;
    return Size(v->x, v->y);
}

// Reads "{{x,y},{w,h}}": the outer braces are matched here, each inner pair by pair().
// "{{1,2},{3,4}}" gives origin 1,2 and size 3,4.
std::optional<Rect> parseRect(std::string_view text) {
    BraceReader r{text};
    if (!r.expect('{')) return std::nullopt;
    auto origin = r.pair();
    if (!origin || !r.expect(',')) return std::nullopt;
    auto size = r.pair();
    if (!size || !r.expect('}') || !r.atEnd()) return std::nullopt;
    return Rect(origin->first, origin->second, size->first, size->second);
}

// `source` only names the list in the warning. The result holds its own copies of all text, so it
// may outlive both `xml` and the document.
std::optional<PlistValue> PropertyList::parse(std::string_view xml, std::string_view source) {
    pugi::xml_document doc;
    // Keep a string made only of spaces: it is the value, not layout.
    auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    // Filled either here or by Reader, which holds a reference to it, so the single warning below
    // covers every kind of failure.
    std::string error;
    std::optional<PlistValue> value;
    if (!result) {
        error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    } else {
        pugi::xml_node root = doc.document_element();
        // The value sits inside <plist>; a bare value element is taken as it is.
        if (std::strcmp(root.name(), "plist") == 0)
            root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        // Reached with a null node when <plist> has no child element. If it has several, the first
        // is the value and the rest are ignored.
        if (!root)
            error = "no value in the property list";
        else
            value = Reader(error).value(root, 0);
    }
    if (!value) {
        ENGINE_LOGW("property list %.*s is malformed: %s", int(source.size()), source.data(), error.c_str());
        return std::nullopt;
    }
    return value;
}

// Logs its own warning only when the text could not be read; for malformed text parse() has
// already logged one.
std::optional<PlistValue> PropertyList::load(const std::string& name) {
    auto text = FileUtils::instance().getStringFromFile(name);
    if (!text) {
        ENGINE_LOGW("property list %s not found or unreadable", name.c_str());
        return std::nullopt;
    }
    return parse(*text, name);
}

} // namespace engine
