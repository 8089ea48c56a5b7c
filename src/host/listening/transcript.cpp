#include "host/listening/transcript.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "host/listening/racing_form_reading.h"
#include "host/listening/spoken_text.h"
#include "host/listening/table_reading.h"
#include "host/listening/winners_circle_reading.h"

namespace hoofbeat {

namespace {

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

// The part of the cursor's row before the cursor.
std::string beforeCursor(const TextScreen& text) {
    const int column = std::min(text.column, textColumns + 1);
    return trimmedRight(rowText(text, text.row).substr(0, static_cast<std::size_t>(column - 1)));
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

// A form's field has no prompt of its own: its heading asks. Empty for none.
std::string fieldHeading(const TextScreen& text, InputKind kind) {
    if (kind != InputKind::Line || hasLetter(beforeCursor(text))) return {};
    return headingAbove(text);
}

std::string questionText(const TextScreen& text, InputKind kind) {
    if (kind == InputKind::Key) {
        const int row = questionRow(text, kind);
        return row == 0 ? "(press a key)" : spokenText(rowText(text, row));
    }
    if (const std::string heading = fieldHeading(text, kind); !heading.empty()) return spokenText(heading) + ":";
    const std::string prompt = beforeCursor(text);
    return prompt.empty() ? "(type a line and press Enter)" : spokenText(prompt);
}

// "type of bet (w)in ..." asked again is "type?".
std::string briefField(const std::string& heading) {
    const std::string words = trimmed(heading);
    return words.substr(0, words.find(' ')) + "?";
}

// A box drawn beside a table (the race's box right of the horses' rows) is
// read after the table rather than piece by piece inside it: where a row
// ends in the box's border, the box begins at the first "*" after two blanks.
std::size_t asideStart(const std::string& row) {
    const std::string line = trimmedRight(row);
    if (line.empty() || line.back() != '*') return std::string::npos;
    for (std::size_t at = line.find("  *"); at != std::string::npos; at = line.find("  *", at + 1)) {
        if (line.find_first_not_of(' ') < at) return at + 2;
    }
    return std::string::npos;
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
    tellPrintoutLine(pages);
    // The printed form's field, once for all its copies.
    if (const std::vector<std::string> field = racingFormInWords(formLines_); !field.empty() && field != formTold_) {
        for (const std::string& line : field) writeLine(line);
        formTold_ = field;
    }
    formLines_.clear();
}

void Transcript::tellPrintoutLine(int pages) {
    const std::string name = printout_.empty() ? std::string("printout") : printout_;
    std::string line = pages == 0
                           ? "not printed: " + name
                           : "printed: " + name + ", " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
    if (printerFailed_) line += " (the printer failed)";
    writeLine(line);
    pagesEjected_ = linesOnPage_ = 0;
    printerFailed_ = false;
}

void Transcript::tellChoice() {
    if (choiceTaken_.empty()) return;
    writeLine(choiceTaken_);
    choiceTaken_.clear();
}

bool Transcript::tellChangedRows(const TextScreen& text, int skippedRow, bool atWait) {
    bool told = false;
    const bool circle = isWinnersCircle(text);
    std::vector<std::string> rows, asides;
    for (int row = 1; row <= textRows; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        if (row == skippedRow || text.cells[index] == told_[index] ||
            (circle && row >= circleFirstRow && row <= circleLastRow)) {
            continue;
        }
        std::string line = tableRowWithColumns(text, row).value_or(rowText(text, row));
        if (const std::size_t aside = asideStart(line); aside != std::string::npos) {
            asides.push_back(line.substr(aside));
            line.resize(aside);
        }
        rows.push_back(std::move(line));
    }
    rows.insert(rows.end(), asides.begin(), asides.end());
    for (const std::string& row : rows) {
        // Rules, and what is nothing but symbols left out, say nothing.
        if (const std::string spoken = spokenText(row); !isRule(row) && !trimmed(spoken).empty()) {
            writeLine(spoken);
            told = true;
        }
    }
    // The lists are read whole, once the screen has filled.
    if (circle && atWait &&
        !std::equal(text.cells.begin() + circleFirstRow - 1, text.cells.begin() + circleLastRow,
                    told_.begin() + circleFirstRow - 1)) {
        for (const std::string& line : winnersCircleLists(text)) writeLine(line);
        told = true;
    }
    rememberRows(text, atWait);
    return told;
}

void Transcript::rememberRows(const TextScreen& text, bool atWait) {
    if (!atWait && isWinnersCircle(text)) {
        std::copy(text.cells.begin(), text.cells.begin() + circleFirstRow - 1, told_.begin());
        std::copy(text.cells.begin() + circleLastRow, text.cells.end(), told_.begin() + circleLastRow);
        return;
    }
    told_ = text.cells;
}

void Transcript::waiting(const ScreenView& screen, InputKind kind) {
    tellChoice();
    const int row = questionRow(screen.text, kind);
    if (tellChangedRows(screen.text, row, true)) fieldsAsked_.clear();
    question_ = fullQuestion_ = questionText(screen.text, kind);
    if (const std::string heading = fieldHeading(screen.text, kind);
        !heading.empty() && !fieldsAsked_.insert(question_).second && !refused_) {
        question_ = briefField(spokenText(heading));
    }
    refused_ = false;
    answer_.clear();
    choices_.clear();
    if (kind == InputKind::Line) {
        typing_ = true;
        writeEntry();
    } else {
        writeLine(question_);
        std::string rows;
        for (int each = 1; each <= textRows; ++each) rows += rowText(screen.text, each) + "\n";
        if (row != 0) choices_ = choiceMeanings(rowText(screen.text, row), rows);
    }
    flushIfLive();
}

void Transcript::paused(const ScreenView& screen) {
    tellChoice();
    // On the graphics screen the race is called instead.
    if (screen.mode != ScreenMode::Text) {
        rememberRows(screen.text, true);
    } else {
        tellChangedRows(screen.text, 0, false);
    }
    flushIfLive();
}

void Transcript::keyTaken(const ScreenView& screen, unsigned char key) {
    if (!typing_) {
        // Told once the key is not refused with a beep.
        if (const auto meaning = choices_.find(static_cast<char>(key)); meaning != choices_.end()) {
            choiceTaken_ = std::string(1, static_cast<char>(key)) + ", " + meaning->second;
        }
        return;
    }
    if (key != '\r') return;
    // The typed line has been told as it was echoed.
    typing_ = false;
    closeLine();
    rememberRows(screen.text, true);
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
    choiceTaken_.clear();
    writeLine("(beep)");
    // A refused answer is asked again in full.
    question_ = fullQuestion_;
    refused_ = true;
    if (typing_) writeEntry();
    flushIfLive();
}

void Transcript::printoutBegun(std::string_view name) {
    printout_ = name;
    formLines_.clear();
}

void Transcript::printed(std::string_view text, bool ok) {
    if (ok) ++linesOnPage_;
    if (ok && printout_ == racingFormPrintout) formLines_.emplace_back(text);
    printerFailed_ = printerFailed_ || !ok;
}

void Transcript::pageEjected(bool ok) {
    if (ok) {
        ++pagesEjected_;
        linesOnPage_ = 0;
    }
    printerFailed_ = printerFailed_ || !ok;
}

void Transcript::printoutEnded() {
    tellChoice();
    tellPrintout();
    flushIfLive();
}

void Transcript::raceBegun(const RaceTrack& track) {
    tellChoice();
    call_ = startRaceCall(track);
    writeLine(raceIntroduction(track));
    flushIfLive();
}

void Transcript::courseStep(double /*time*/, std::span<const std::array<double, 3>> lanes, bool inStretch) {
    for (const std::string& line : callCourseStep(call_, lanes, inStretch)) writeLine(line);
    flushIfLive();
}

void Transcript::raceFinished(const std::array<int, 3>& firstThree, std::string_view photoMessage) {
    writeLine(finishCall(firstThree));
    if (!photoMessage.empty()) writeLine(trimmed(spokenText(std::string(photoMessage))));
    flushIfLive();
}

std::string Transcript::questionInFull() const {
    return utf8(answer_.empty() ? fullQuestion_ : fullQuestion_ + " " + answer_);
}

std::string Transcript::typedLine() const { return typing_ ? utf8(answer_) : std::string(); }

std::map<char, std::string> Transcript::choiceWords() const {
    std::map<char, std::string> words;
    for (const auto& [key, meaning] : choices_) words.emplace(key, utf8(meaning));
    return words;
}

void Transcript::ended(const ScreenView& screen) {
    tellChoice();
    tellPrintout();  // a printout the program ended in
    if (screen.mode == ScreenMode::Text) tellChangedRows(screen.text, 0, true);
    closeLine();
    out_.flush();
}

}  // namespace hoofbeat
