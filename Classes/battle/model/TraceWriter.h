#pragma once
// `--trace`: one JSON line per game event with its frame number. Off by default, and then a
// write is one pointer test. Main thread only.
#include "battle/model/BoardTypes.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace battle {

class TraceWriter {
  public:
    TraceWriter() = default;
    // Writes to `out` (not owned, flushed per line so a crash keeps the trace); null turns it off.
    explicit TraceWriter(std::FILE* out) : m_out(out) {}

    bool enabled() const { return m_out != nullptr; }
    // A line of another model: `fields` are ready JSON members without braces, or empty.
    void write(long frame, std::string_view event, std::string_view fields) const {
        if (m_out) writeLine(frame, event, fields);
    }
    void write(long frame, const BoardEvent& event) const {
        if (m_out) writeBoard(frame, event);
    }
    void write(long frame, const std::vector<BoardEvent>& events) const {
        if (!m_out) return;
        for (const BoardEvent& event : events)
            writeBoard(frame, event);
    }

  private:
    void writeLine(long frame, std::string_view event, std::string_view fields) const;
    void writeBoard(long frame, const BoardEvent& event) const;
    std::FILE* m_out = nullptr;
};

} // namespace battle
