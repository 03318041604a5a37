/*
 * Cuts each paragraph into units (runs of spaces, words, single wide characters) and fills lines
 * with them greedily, measuring the whole candidate line each time. splitUnits() decodes and
 * classes the text, LineFiller holds the line being built and pushes finished ones to the shared
 * output, and breakLines() runs a new filler for each paragraph between '\n's. finishLine() must
 * follow the last add(), or the line still being built is lost.
 */
#include "engine/base/LineBreak.h"

namespace engine {

namespace {

// Marks that must not open a line: they go down together with the character before them.
bool closesText(char32_t c) {
    constexpr std::u32string_view marks = U"，。！？、；：）」』》〉”’…,.!?;:)";
    return marks.find(c) != std::u32string_view::npos;
}

enum class Kind { Space, Word, Wide };
struct Unit {
    std::string text;
    Kind kind;
    // Judged by the unit's first character, so a "!" right after a wide character closes, while
    // "hello!" does not.
    bool closing = false;
};

std::vector<Unit> splitUnits(std::string_view paragraph) {
    std::vector<Unit> units;
    for (size_t at = 0; at < paragraph.size();) {
        const auto [code, length] = nextCharacter(paragraph, at);
        const std::string_view piece = paragraph.substr(at, length);
        at += length;
        const Kind kind = code == U' ' || code == U'\t' ? Kind::Space
                          : breaksAnywhere(code)        ? Kind::Wide
                                                        : Kind::Word;
        // Neighbouring spaces or word characters grow one unit, while a wide character stands
        // alone: "ab 中文" becomes "ab", " ", "中", "文".
        if (kind != Kind::Wide && !units.empty() && units.back().kind == kind) {
            units.back().text += piece;
            continue;
        }
        units.push_back({std::string(piece), kind, closesText(code)});
    }
    return units;
}

// Keeps references to the measure and the output, so both must outlive the filler.
class LineFiller {
  public:
    LineFiller(int maxWidth, const TextMeasure& measure, std::vector<std::string>& out)
        : m_max(maxWidth), m_measure(measure), m_out(out) {}

    // A space waits in m_space until a word follows on the same line, so a line break drops it and
    // leading spaces vanish. At one unit a character and width 5, "ab cd ef" gives "ab cd" and
    // "ef".
    void add(const Unit& unit) {
        if (unit.kind == Kind::Space) {
            if (!m_units.empty()) m_space = unit.text;
            return;
        }
        if (fits(joined() + m_space + unit.text)) return append(unit);
        // At two units a character and width 4, "中文。" gives "中" and "文。". The size check keeps the
        // line left behind from being empty.
        if (unit.closing && m_units.size() > 1 && m_units.back().kind == Kind::Wide) {
            // Carry the last character down so the mark does not start the line.
            Unit carried = m_units.back();
            m_units.pop_back();
            finishLine();
            append(carried);
            if (fits(joined() + unit.text)) return append(unit);
        }
        if (!m_units.empty()) finishLine();
        if (fits(unit.text)) return append(unit);
        splitByCharacter(unit);
    }

    void finishLine() {
        m_out.push_back(joined());
        m_units.clear();
        m_space.clear();
    }

  private:
    bool fits(const std::string& text) const { return m_measure(text) <= m_max; }
    std::string joined() const {
        std::string line;
        for (const Unit& u : m_units)
            line += u.text;
        return line;
    }
    void append(const Unit& unit) {
        if (!m_units.empty() && !m_space.empty()) m_units.push_back({m_space, Kind::Space});
        m_space.clear();
        m_units.push_back(unit);
    }
    // Starts on an empty line and leaves the last piece unfinished, so following text can join it.
    // A first character is taken even when it is too wide, which keeps the loop moving.
    void splitByCharacter(const Unit& word) {
        for (size_t at = 0; at < word.text.size();) {
            const size_t length = nextCharacter(word.text, at).second;
            Unit piece{word.text.substr(at, length), Kind::Word};
            at += length;
            if (!m_units.empty() && !fits(joined() + piece.text)) finishLine();
            // Pieces of one word join without a space.
            if (!m_units.empty())
                m_units.back().text += piece.text;
            else
                m_units.push_back(piece);
        }
    }

    int m_max;
    const TextMeasure& m_measure;
    std::vector<std::string>& m_out;
    std::vector<Unit> m_units;
    std::string m_space; // the space waiting between the line and its next word
};

} // namespace

bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::vector<std::string> breakLines(std::string_view utf8, int maxWidth, const TextMeasure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        LineFiller filler(maxWidth, measure, lines);
        for (const Unit& unit :
             splitUnits(utf8.substr(start, end == std::string_view::npos ? end : end - start)))
            filler.add(unit);
        // Runs for an empty paragraph too: "a\n\nb" gives three lines, and empty text gives one
        // empty line.
        filler.finishLine();
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// `at` must be below text.size(), as the lead byte is read unchecked.
std::pair<char32_t, size_t> nextCharacter(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // Also catches a sequence cut off by the end of the text. Length 1 lets the caller go on at
    // the very next byte.
    if (length == 0 || at + length > text.size()) return {0xFFFD, 1};
    // The mask keeps the lead byte's own bits: 5, 4 or 3 of them for lengths 2, 3 and 4. For E4 B8
    // AD the code runs 4, 0x138, 0x4E2D.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
        code = code << 6 | (next & 0x3F);
    }
    return {code, length};
}

} // namespace engine
