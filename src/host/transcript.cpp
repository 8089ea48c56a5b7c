#include "host/transcript.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace hoofbeat {

namespace {

std::string trimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string trimmed(std::string text) {
    text = trimmedRight(std::move(text));
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

bool hasLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char ch) { return std::isalpha(ch) != 0; });
}

// A word, not a typed letter such as a bet's kind.
bool hasWord(std::string_view text) {
    int run = 0;
    for (unsigned char ch : text) {
        run = std::isalpha(ch) != 0 ? run + 1 : 0;
        if (run == 3) return true;
    }
    return false;
}

struct TextRun {
    std::size_t start, end;
};

// The runs of text of a row, parted by two blanks or more.
std::vector<TextRun> textRuns(std::string_view line) {
    std::vector<TextRun> runs;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
        std::size_t end = line.find("  ", at);
        if (end == std::string_view::npos) end = trimmedRight(std::string(line)).size();
        runs.push_back({at, end});
        at = end;
    }
    return runs;
}

// Titles spread out letter by letter ("E N J O Y") are read as words, with
// one blank after each.
std::string closedUp(const std::string& line) {
    const std::size_t n = line.size();
    auto letterAt = [&](std::size_t k) {
        return k < n && std::isalpha(static_cast<unsigned char>(line[k])) != 0 && (k + 1 == n || line[k + 1] == ' ');
    };
    std::string out;
    bool spread = false, afterSpread = false;
    for (std::size_t i = 0; i < n;) {
        std::size_t end = i;
        if ((i == 0 || line[i - 1] == ' ') && letterAt(i)) {
            while (letterAt(end) && letterAt(end + 2)) end += 2;
        }
        if (end >= i + 4) {
            for (std::size_t k = i; k <= end; k += 2) out += line[k];
            i = end + 1;
            spread = afterSpread = true;
        } else if (line[i] == ' ' && afterSpread) {
            while (i < n && line[i] == ' ') ++i;
            out += ' ';
            afterSpread = false;
        } else {
            out += line[i++];
            afterSpread = false;
        }
    }
    return spread ? out : line;
}

// Borders and underlines: rows of rule characters say nothing to a listener.
bool isRule(std::string_view text) { return text.find_first_not_of(" *-=+^_~") == std::string_view::npos; }

// The part of the cursor's row before the cursor.
std::string beforeCursor(const TextScreen& text) {
    const int column = std::min(text.column, textColumns + 1);
    return trimmedRight(rowText(text, text.row).substr(0, static_cast<std::size_t>(column - 1)));
}

// Drawn lines inside a row ("---------", "+++") are not words: a speech
// synthesizer reads "--------- 2" as "minus 2". A loss shown as "$-2.00" is
// read as "minus $2.00", which every synthesizer says.
std::string withoutDrawnLines(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t end = i;
        while (end < line.size() && line[end] == line[i]) ++end;
        if (end - i >= 3 && std::string_view("-*=+^~_").find(line[i]) != std::string_view::npos) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            while (end < line.size() && line[end] == ' ') ++end;
            if (!out.empty() && end < line.size()) out += "  ";
        } else if (line.compare(i, 2, "$-") == 0) {
            out += "minus $";
            end = i + 2;
        } else {
            out.append(line, i, end - i);
        }
        i = end;
    }
    return out;
}

// Odds stand as "11  :  4" and "9:4"; a synthesizer reads the colon as a
// pause or as "colon", a player says "11 to 4". The board's "#  2" is "number 2".
std::string numbersInWords(const std::string& line) {
    std::string out = line;
    for (std::size_t hash = out.find('#'); hash != std::string::npos; hash = out.find('#', hash + 1)) {
        std::size_t digit = out.find_first_not_of(' ', hash + 1);
        if (digit != std::string::npos && std::isdigit(static_cast<unsigned char>(out[digit])) != 0) {
            out.replace(hash, digit - hash, "number ");
        }
    }
    for (std::size_t colon = out.find(':'); colon != std::string::npos; colon = out.find(':', colon + 1)) {
        std::size_t left = colon, right = colon + 1;
        while (left > 0 && out[left - 1] == ' ') --left;
        while (right < out.size() && out[right] == ' ') ++right;
        const auto digit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
        if (left == 0 || right == out.size() || !digit(out[left - 1]) || !digit(out[right])) continue;
        out.replace(left, right - left, " to ");
        colon = left + 2;
    }
    return out;
}

// A row or a question as it is told.
std::string readable(const std::string& line) {
    return numbersInWords(closedUp(withoutDrawnLines(trimmedRight(line))));
}

// The heading above a form field: the words of the nearest row above that
// stand over the cursor's column.
std::string headingAbove(const TextScreen& text) {
    const auto column = static_cast<std::size_t>(std::min(text.column, textColumns) - 1);
    for (int row = text.row - 1; row >= 1; --row) {
        const std::string line = rowText(text, row);
        if (isRule(line)) continue;
        for (const TextRun& run : textRuns(line)) {
            const std::string words = line.substr(run.start, run.end - run.start);
            if (run.start <= column && column < run.end && hasWord(words)) return words;
        }
    }
    return {};
}

// Screen bytes are Latin-1; control bytes never reach the output.
std::string utf8(std::string_view text) {
    std::string out;
    for (unsigned char ch : text) {
        if (ch < 0x20 || ch == 0x7f) {
            out += ' ';
        } else if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else {
            out += static_cast<char>(0xc0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3f));
        }
    }
    return out;
}

// The row a question is read from: the cursor's for a line; 0 when there is none.
int questionRow(const TextScreen& text, InputKind kind) {
    if (kind == InputKind::Line) return text.row;
    // The lowest row above the cursor that has words, passing the lines under
    // a question that explain its keys ("(c) = ...").
    for (int row = text.row; row >= 1; --row) {
        const std::string line = trimmed(row == text.row ? beforeCursor(text) : rowText(text, row));
        if (!line.empty() && !isRule(line) && line.front() != '(') return row;
    }
    return 0;
}

std::string questionText(const TextScreen& text, InputKind kind) {
    if (kind == InputKind::Key) {
        const int row = questionRow(text, kind);
        return row == 0 ? "(press a key)" : readable(rowText(text, row));
    }
    // A form's field has no prompt of its own: its heading asks.
    std::string prompt = beforeCursor(text);
    if (!hasLetter(prompt)) {
        const std::string heading = headingAbove(text);
        if (!heading.empty()) return heading + ":";
    }
    return prompt.empty() ? "(type a line and press Enter)" : readable(prompt);
}

}  // namespace

void Transcript::writeLine(std::string_view text) {
    closeLine();
    out_ << utf8(text) << '\n';
}

void Transcript::flushIfLive() {
    if (live_) out_.flush();
}

void Transcript::closeLine() {
    if (lineOpen_) out_ << '\n';
    lineOpen_ = false;
}

void Transcript::writeEntry() {
    closeLine();
    out_ << utf8(question_);
    if (!answer_.empty()) out_ << ' ' << utf8(answer_);
    lineOpen_ = true;
}

void Transcript::tellPrintout() {
    const int pages = pagesEjected_ + (linesOnPage_ > 0 ? 1 : 0);
    if (pages == 0 && !printerFailed_) return;
    std::string line = "printed: " + (printout_.empty() ? std::string("printout") : printout_) + ", " +
                       std::to_string(pages) + (pages == 1 ? " page" : " pages");
    if (printerFailed_) line += " (the printer failed)";
    writeLine(line);
    pagesEjected_ = linesOnPage_ = 0;
    printerFailed_ = false;
}

void Transcript::tellChangedRows(const TextScreen& text, int skippedRow) {
    for (int row = 1; row <= textRows; ++row) {
        if (row == skippedRow ||
            text.cells[static_cast<std::size_t>(row - 1)] == told_[static_cast<std::size_t>(row - 1)]) {
            continue;
        }
        const std::string line = rowText(text, row);
        if (!isRule(line)) writeLine(readable(line));
    }
    rememberRows(text);
}

void Transcript::rememberRows(const TextScreen& text) { told_ = text.cells; }

void Transcript::waiting(const ScreenView& screen, InputKind kind) {
    tellPrintout();
    tellChangedRows(screen.text, questionRow(screen.text, kind));
    question_ = questionText(screen.text, kind);
    answer_.clear();
    if (kind == InputKind::Line) {
        typing_ = true;
        writeEntry();
    } else {
        writeLine(question_);
    }
    flushIfLive();
}

void Transcript::paused(const ScreenView& screen) {
    // On the graphics screen the race is called instead.
    if (screen.mode != ScreenMode::Text) {
        rememberRows(screen.text);
        return;
    }
    tellPrintout();
    tellChangedRows(screen.text, 0);
    flushIfLive();
}

void Transcript::keyTaken(const ScreenView& screen, unsigned char key) {
    if (!typing_ || key != '\r') return;
    // The typed line has been told as it was echoed.
    typing_ = false;
    closeLine();
    rememberRows(screen.text);
    flushIfLive();
}

void Transcript::echoed(std::string_view text) {
    if (!lineOpen_) writeEntry();
    if (answer_.empty()) out_ << ' ';
    out_ << utf8(text);
    answer_ += text;
    flushIfLive();
}

void Transcript::erased() {
    if (answer_.empty()) return;
    answer_.pop_back();
    writeEntry();  // the line as it now stands, on a line of its own
    flushIfLive();
}

void Transcript::beeped() {
    writeLine("(beep)");
    if (typing_) writeEntry();
    flushIfLive();
}

void Transcript::printoutBegun(std::string_view name) { printout_ = name; }

void Transcript::printed(bool ok) {
    if (ok) ++linesOnPage_;
    printerFailed_ = printerFailed_ || !ok;
}

void Transcript::pageEjected(bool ok) {
    if (ok) {
        ++pagesEjected_;
        linesOnPage_ = 0;
    }
    printerFailed_ = printerFailed_ || !ok;
}

void Transcript::raceBegun(const RaceTrack& track) {
    call_ = startRaceCall(track);
    writeLine(raceIntroduction(track));
    flushIfLive();
}

void Transcript::courseStep(double time, std::span<const std::array<double, 3>> lanes, bool inStretch) {
    for (const std::string& line : callCourseStep(call_, time, lanes, inStretch)) writeLine(line);
    flushIfLive();
}

void Transcript::raceFinished(const std::array<int, 3>& firstThree, std::string_view photoMessage) {
    writeLine(finishCall(firstThree));
    if (!photoMessage.empty()) writeLine(trimmed(readable(std::string(photoMessage))));
    flushIfLive();
}

void Transcript::ended(const ScreenView& screen) {
    if (screen.mode == ScreenMode::Text) {
        tellPrintout();
        tellChangedRows(screen.text, 0);
    }
    closeLine();
    out_.flush();
}

}  // namespace hoofbeat
