/*
 * Turns a text of input events, one per line, into a list ordered by frame. parse cuts off
 * comments, splits a line into words and checks them, and gives up at the first bad line with its
 * number in error and no script. load only reads the file and passes the text on. error is not
 * touched on success, so callers must go by the returned optional.
 */
#include "engine/runtime/InputScript.h"

#include "engine/services/FileUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

template <class T> bool parseNumber(const std::string& word, T& out) {
    const char* end = word.data() + word.size();
    // The whole word has to be used up, so "12x" fails and is not read as 12. from_chars ignores
    // the locale, takes no leading plus sign and reports a number too large for the type through
    // ec.
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::optional<InputEvent::Kind> kindOf(const std::string& word) {
    using K = InputEvent::Kind;
    static const std::pair<const char*, K> names[] = {
        {"down", K::Down},
        {"move", K::Move},
        {"up", K::Up},
        {"back", K::Back},
        {"background", K::Background},
        {"foreground", K::Foreground},
        {"screenshot", K::Screenshot},
        {"contextloss", K::ContextLoss},
        {"relaunch", K::Relaunch},
    };
    for (auto& [name, kind] : names)
        if (word == name) return kind;
    return std::nullopt;
}

} // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        // Cut before splitting, so "10 back # note" leaves two words. A screenshot name can
        // therefore hold neither a hash sign nor a space.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        // Blank and comment lines are skipped but still counted, so the number in an error matches
        // the text.
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        InputEvent ev;
        if (!parseNumber(w[0], ev.frame) || ev.frame < 0)
            return fail("frame number expected, got '" + w[0] + "'");
        if (w.size() < 2) return fail("event expected after the frame number");
        auto kind = kindOf(w[1]);
        if (!kind) return fail("unknown event '" + w[1] + "'");
        ev.kind = *kind;
        using K = InputEvent::Kind;
        if (ev.kind == K::Down || ev.kind == K::Move || ev.kind == K::Up) {
            // The count includes frame and event, as in "12 down 0 320 480".
            if (w.size() != 5) return fail(w[1] + " needs: finger x y");
            if (!parseNumber(w[2], ev.finger) || ev.finger < 0) return fail("bad finger '" + w[2] + "'");
            // from_chars accepts "inf" and "nan" as floating-point numbers, hence the extra test
            // for finite values.
            if (!parseNumber(w[3], ev.point.x) || !parseNumber(w[4], ev.point.y) ||
                !std::isfinite(ev.point.x) || !std::isfinite(ev.point.y))
                return fail("bad coordinates");
        } else if (ev.kind == K::Screenshot) {
            if (w.size() != 3) return fail("screenshot needs one file name");
            ev.path = w[2];
        } else if (w.size() != 2) {
            return fail(w[1] + " takes no arguments");
        }
        script.events.push_back(std::move(ev));
    }
    // Lines may be written in any frame order. The sort is stable, so a down and an up on the same
    // frame stay in the order they were written.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    auto text = FileUtils::readFile(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return parse(*text, error);
}

} // namespace engine
