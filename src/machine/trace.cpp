/*
 * Builds one-line JSON records of the game's screen, notes and race steps and writes them to the
 * platform's trace stream. The field builders return text that starts with a comma, because
 * writeTraceLine puts it straight after the time and the event name. traceEvent tests for a stream
 * first, so nothing is written without one.
 */
#include "machine/trace.h"

#include <cstdio>
#include <ostream>

#include "machine/platform.h"

namespace hoofbeat {

namespace {

// Prints six decimals, then drops zeros until three decimals are left: 0.5 goes from 0.500000 to
// 0.500, while 0.1234 stops at its 4.
std::string number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text = buffer;
    // Trim trailing zeros but keep at least millisecond precision.
    while (text.size() > 1 && text.back() == '0' && text[text.size() - 4] != '.') text.pop_back();
    return text;
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch < 0x20 || ch >= 0x7f) {
            // Bytes above ASCII are shown as the Latin-1 characters of the same code.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", ch);
            out += buffer;
        } else {
            out += static_cast<char>(ch);
        }
    }
    out += '"';
}

}  // namespace

const char* modeName(const Platform& p) {
    if (p.mode == ScreenMode::Text) return "text";
    return p.displayType == 'h' ? "h" : "c";
}

std::string jsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

std::string screenFields(const Platform& p) {
    std::string out = ",\"screen\":[";
    // Each row takes 80 cells, two quotes and a comma, so this is 25 * 83 + 64 = 2139 bytes;
    // escapes can need more, and the string then grows.
    out.reserve(static_cast<std::size_t>(textRows) * (textColumns + 3) + 64);
    for (int row = 1; row <= textRows; ++row) {
        if (row > 1) out += ',';
        const auto& cells = p.text.cells[static_cast<std::size_t>(row - 1)];
        appendJsonString(out, std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size()));
    }
    // A pending wrap leaves the cursor at column 81, which is no cell, so 80 is reported.
    int column = p.text.column > textColumns ? textColumns : p.text.column;
    out += "],\"cursor\":[" + std::to_string(p.text.row) + "," + std::to_string(column) + "]";
    out += ",\"mode\":\"" + std::string(modeName(p)) + "\"";
    return out;
}

std::string notesField(const std::vector<MusicNote>& notes) {
    std::string out = ",\"notes\":[";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i > 0) out += ',';
        out += "[" + number(notes[i].hz) + "," + number(notes[i].sound) + "," + number(notes[i].length) + "]";
    }
    return out + "]";
}

bool tracing(const Platform& p) { return p.trace != nullptr; }

// The stream is used without a test, so callers check tracing first. ev goes out as it is and must
// need no escaping.
void writeTraceLine(Platform& p, std::string_view ev, std::string_view fields) {
    *p.trace << "{\"t\":" << number(p.backend.now()) << ",\"ev\":\"" << ev << "\"" << fields << "}\n";
}

void traceEvent(Platform& p, std::string_view ev) {
    if (tracing(p)) writeTraceLine(p, ev, {});
}

void traceCourseStep(Platform& p, int step, std::span<const std::array<double, 3>> lanes) {
    traceEvent(p, "course", [&] {
        std::string fields = ",\"step\":" + std::to_string(step) + ",\"lanes\":[";
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            if (i > 0) fields += ',';
            fields += "[" + number(lanes[i][0]) + "," + number(lanes[i][1]) + "," + number(lanes[i][2]) + "]";
        }
        return fields + "]";
    });
}

}  // namespace hoofbeat
