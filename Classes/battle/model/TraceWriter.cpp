/*
 * Turns board events into JSON lines and writes them to the trace stream. Each event's members are
 * first gathered in one string without braces, then wrapped together with the frame number and
 * event name. Both writers expect an open stream; the public overloads test for it before calling
 * them.
 */
#include "battle/model/TraceWriter.h"

#include <string>

namespace battle {
namespace {

// An empty `out` marks the first member, so the comma goes before each later one: cell 3 and then
// from 10 give "cell":3,"from":10.
void appendInt(std::string& out, const char* key, long value) {
    out += out.empty() ? "\"" : ",\"";
    out += key;
    out += "\":";
    out += std::to_string(value);
}

void appendFloat(std::string& out, const char* key, float value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", value);
    out += out.empty() ? "\"" : ",\"";
    out += key;
    out += "\":";
    out += number;
}

} // namespace

void TraceWriter::writeLine(long frame, std::string_view event, std::string_view fields) const {
    // The views need not end in a zero byte, so their lengths are passed along.
    std::fprintf(m_out, "{\"frame\":%ld,\"event\":\"%.*s\"%s%.*s}\n", frame, static_cast<int>(event.size()),
                 event.data(), fields.empty() ? "" : ",", static_cast<int>(fields.size()), fields.data());
    std::fflush(m_out);
}

// Only the members an event uses are written; sound names hold no characters JSON must escape.
void TraceWriter::writeBoard(long frame, const BoardEvent& e) const {
    // A member left out of the line holds its default. Kind is compared with kNoTile because 0 is
    // a real kind.
    std::string fields;
    if (e.cell >= 0) appendInt(fields, "cell", e.cell);
    if (e.from >= 0) appendInt(fields, "from", e.from);
    if (e.kind != kNoTile) appendInt(fields, "kind", e.kind);
    if (e.mode != 0) appendInt(fields, "mode", e.mode);
    if (e.acType != 0) appendInt(fields, "acType", e.acType);
    if (e.count != 0) appendInt(fields, "count", e.count);
    // Zero is a meaningful combo or power here, so these are written whatever their value.
    if (e.type == BoardEventType::RemovalPass || e.type == BoardEventType::Combo)
        appendInt(fields, "combo", e.combo);
    if (e.type == BoardEventType::RemovalPass) appendInt(fields, "power", e.power);
    if (e.delay != 0) appendFloat(fields, "delay", e.delay);
    if (e.duration != 0) appendFloat(fields, "duration", e.duration);
    if (e.distance != 0) appendFloat(fields, "distance", e.distance);
    if (e.angle != 0) appendInt(fields, "angle", e.angle);
    if (e.type == BoardEventType::HeroStrike) fields += e.skill ? ",\"skill\":true" : ",\"skill\":false";
    if (!e.sound.empty()) {
        fields += fields.empty() ? "\"sound\":\"" : ",\"sound\":\"";
        fields += e.sound;
        fields += "\"";
    }
    writeLine(frame, eventName(e.type), fields);
}

} // namespace battle
