#include "host/listening/table_reading.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "host/listening/spoken_text.h"

namespace hoofbeat {

namespace {

// A run of text in a row, parted from the next by two blanks or more; its
// columns are 0-based and inclusive.
struct Cell {
    int first, last;
    std::string text;
};

bool isDrawn(const std::string& text) { return text.find_first_not_of("*-=+") == std::string::npos; }

// The words of a cell without the drawn lines between them ("1st ---").
std::string withoutDrawn(const std::string& text) {
    std::string words;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        if (!isDrawn(word)) words += (words.empty() ? "" : " ") + word;
        at = end + 1;
    }
    return words;
}

std::vector<Cell> cellsOf(const std::string& line) {
    std::vector<Cell> cells;
    for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos; at = line.find_first_not_of(' ', at)) {
        std::size_t end = line.find("  ", at);
        if (end == std::string::npos) end = trimmedRight(line).size();
        std::string text = withoutDrawn(line.substr(at, end - at));
        // The board's "#  7" is one cell.
        if (!cells.empty() && cells.back().text == "#") {
            cells.back().text += "  " + text;
            cells.back().last = static_cast<int>(end) - 1;
        } else if (!text.empty()) {
            cells.push_back({static_cast<int>(at), static_cast<int>(end) - 1, std::move(text)});
        }
        at = end;
    }
    return cells;
}

bool isHeadings(const std::vector<Cell>& cells) {
    return cells.size() >= 2 && std::all_of(cells.begin(), cells.end(), [](const Cell& cell) {
               return std::none_of(cell.text.begin(), cell.text.end(),
                                   [](unsigned char ch) { return std::isdigit(ch) != 0; });
           });
}

bool isStarRule(const std::string& line) {
    return line.find('*') != std::string::npos && line.find_first_not_of(" *") == std::string::npos;
}

// Where an amount of money begins in a cell.
std::size_t moneyAt(const std::string& text) { return text.find('$'); }

// The heading nearest the cell: amounts stand under their heading, a little
// to either side.
std::size_t columnOf(const std::vector<Cell>& headings, const Cell& cell) {
    auto distance = [&](const Cell& heading) {
        return std::max({0, heading.first - cell.last, cell.first - heading.last});
    };
    std::size_t best = 0;
    for (std::size_t k = 1; k < headings.size(); ++k) {
        if (distance(headings[k]) < distance(headings[best])) best = k;
    }
    return best;
}

std::string lowered(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The table's headings: the nearest row above with words only and a rule of
// stars under it, over rows that each show an amount.
std::optional<std::vector<Cell>> headingsAbove(const TextScreen& text, int row) {
    for (int above = row - 1; above >= 2; --above) {
        const std::string line = rowText(text, above);
        if (trimmed(line).empty()) continue;
        if (isStarRule(line)) {
            std::vector<Cell> headings = cellsOf(rowText(text, above - 1));
            if (isHeadings(headings)) return headings;
            return std::nullopt;
        }
        if (line.find('$') == std::string::npos) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> tableRowWithColumns(const TextScreen& text, int row) {
    const std::string line = rowText(text, row);
    if (line.find('$') == std::string::npos) return std::nullopt;
    const std::optional<std::vector<Cell>> headings = headingsAbove(text, row);
    if (!headings) return std::nullopt;

    // Each column's cells, joined; an amount's label is the words before it.
    std::vector<std::string> columns(headings->size());
    for (const Cell& cell : cellsOf(line)) {
        std::string& column = columns[columnOf(*headings, cell)];
        column += (column.empty() ? "" : " ") + cell.text;
    }
    std::vector<std::string> keys, labels, amounts, names;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (columns[k].empty()) continue;
        const std::size_t money = moneyAt(columns[k]);
        if (money == std::string::npos) {
            keys.push_back(columns[k]);
            continue;
        }
        labels.push_back(trimmed(columns[k].substr(0, money)));
        amounts.push_back(columns[k].substr(money));
        names.push_back(lowered((*headings)[k].text));
    }
    const bool sharedLabel =
        std::all_of(labels.begin(), labels.end(), [&](const std::string& label) { return label == labels.front(); });
    std::string words;
    for (const std::string& key : keys) words += (words.empty() ? "" : ", ") + key;
    if (sharedLabel && !labels.front().empty()) words += (words.empty() ? "" : ", ") + labels.front();
    if (!words.empty()) words += ": ";
    for (std::size_t k = 0; k < amounts.size(); ++k) {
        if (k > 0) words += ", ";
        words += names[k] + " ";
        if (!sharedLabel && !labels[k].empty()) words += labels[k] + " ";
        words += amounts[k];
    }
    return words;
}

}  // namespace hoofbeat
