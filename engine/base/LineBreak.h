#pragma once
// Breaks UTF-8 text into lines no wider than a width, as a box of text needs: Chinese, Japanese
// and full-width marks may break after any character, other scripts only between words; a word
// wider than the line is split by character. Pure, so any measure (a font, a test's) can drive it.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The width of a run of text in the caller's units.
using TextMeasure = std::function<int(std::string_view)>;

// The lines of `utf8` (its own '\n' kept as breaks) so that each measures at most `maxWidth`
// where that can be done at all; a single character wider than the line gets a line of its own.
std::vector<std::string> breakLines(std::string_view utf8, int maxWidth, const TextMeasure& measure);

// One character of `utf8` from byte `at`: its code point and byte length. A broken byte is one
// character of its own (U+FFFD), so bad text still breaks and draws somewhere.
std::pair<char32_t, size_t> nextCharacter(std::string_view utf8, size_t at);

// True for code points that may end a line on their own (CJK ideographs, kana, full-width forms).
bool breaksAnywhere(char32_t codePoint);

} // namespace engine
