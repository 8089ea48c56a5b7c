#include "host/listening/spoken_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace hoofbeat {

namespace {

bool isLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Where a run of blanks, of digits or of letters starting at `at` ends.
std::size_t spacesEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}
std::size_t digitsEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}
std::size_t lettersEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && isLetter(text[at])) ++at;
    return at;
}

// A letter in parentheses, "(p)", at `at`.
bool letterInParenthesesAt(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '(' && isLetter(text[at + 1]) && text[at + 2] == ')';
}

// The end of a choice, "(p)rint", at `at`: a letter in parentheses and the rest of its word.
std::optional<std::size_t> choiceEnd(std::string_view text, std::size_t at) {
    if (!letterInParenthesesAt(text, at)) return std::nullopt;
    const std::size_t end = lettersEnd(text, at + 3);
    if (end == at + 3) return std::nullopt;
    return end;
}

// What a form of words read at a position says instead, and where it ends.
struct Reading {
    std::size_t end;
    std::string words;
};

// The text read left to right: where read finds its form, the words it gives;
// elsewhere the text as it is.
template <typename Read>
std::string readEach(std::string_view text, Read read) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (std::optional<Reading> reading = read(text, at)) {
            out += reading->words;
            at = reading->end;
        } else {
            out += text[at++];
        }
    }
    return out;
}

// A number without its leading zeros: "007" is said "7".
std::string_view numberWithoutLeadingZeros(std::string_view digits) {
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
}

int twoDigits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// Titles spread out letter by letter ("E N J O Y") are read as words, with
// one blank after each.
std::string closedUp(const std::string& line) {
    const std::size_t n = line.size();
    auto letterAt = [&](std::size_t k) { return k < n && isLetter(line[k]) && (k + 1 == n || line[k + 1] == ' '); };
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

// Drawn lines inside a row ("---------", "+++") and box borders ("*") are not
// words: a speech synthesizer reads "--------- 2" as "minus 2" and every "*"
// as "asterisk". A loss shown as "$-2.00" becomes "minus $2.00".
std::string withoutDrawnLines(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t end = i;
        while (end < line.size() && line[end] == line[i]) ++end;
        const std::size_t run = end - i;
        const bool drawn = line[i] == '*' || (run >= 2 && (line[i] == '-' || line[i] == '=')) ||
                           (run >= 3 && std::string_view("+^~_").find(line[i]) != std::string_view::npos);
        if (drawn) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            while (end < line.size() && line[end] == ' ') ++end;
            if (!out.empty() && end < line.size()) out += "  ";
        } else if (line.compare(i, 2, "$-") == 0) {
            out += "minus $";
            end = i + 2;
        } else {
            out.append(line, i, run);
        }
        i = end;
    }
    return out;
}

// "(w)in /(p)lace /(s)how" is "w for win, p for place, s for show", "(y/n)"
// is "y or n", "(c) = cga" is "c for cga", "(p)rint" is "print": a
// synthesizer spells out a letter in parentheses and says every slash.
std::string choicesInWords(const std::string& line) {
    // Two choices or more, each after the last and a slash.
    std::string out = readEach(line, [](std::string_view text, std::size_t at) -> std::optional<Reading> {
        std::optional<std::size_t> end = choiceEnd(text, at);
        std::string words;
        std::size_t choices = 0, listEnd = at;
        for (std::size_t from = at; end; end = choiceEnd(text, from)) {
            if (choices++ > 0) words += ", ";
            words += text[from + 1] + std::string(" for ") + text[from + 1];
            words += text.substr(from + 3, *end - from - 3);
            listEnd = *end;
            const std::size_t slash = spacesEnd(text, listEnd);
            if (slash == text.size() || text[slash] != '/') break;
            from = spacesEnd(text, slash + 1);
        }
        if (choices < 2) return std::nullopt;
        return Reading{listEnd, words};
    });
    out = readEach(out, [](std::string_view text, std::size_t at) -> std::optional<Reading> {
        if (at + 4 >= text.size() || text[at] != '(' || !isLetter(text[at + 1]) || text[at + 2] != '/' ||
            !isLetter(text[at + 3]) || text[at + 4] != ')') {
            return std::nullopt;
        }
        return Reading{at + 5, text[at + 1] + std::string(" or ") + text[at + 3]};
    });
    out = readEach(out, [](std::string_view text, std::size_t at) -> std::optional<Reading> {
        if (!letterInParenthesesAt(text, at)) return std::nullopt;
        const std::size_t equals = spacesEnd(text, at + 3);
        if (equals == text.size() || text[equals] != '=') return std::nullopt;
        return Reading{spacesEnd(text, equals + 1), text[at + 1] + std::string(" for ")};
    });
    return readEach(out, [](std::string_view text, std::size_t at) -> std::optional<Reading> {
        if (!letterInParenthesesAt(text, at)) return std::nullopt;
        return Reading{at + 3, std::string(1, text[at + 1])};
    });
}

// "( 1 - 10 )" is "(1 to 10)", not "1 minus 10".
std::string rangesInWords(const std::string& line) {
    return readEach(line, [](std::string_view text, std::size_t at) -> std::optional<Reading> {
        if (text[at] != '(') return std::nullopt;
        const std::size_t first = spacesEnd(text, at + 1), firstEnd = digitsEnd(text, first);
        if (firstEnd == first) return std::nullopt;
        const std::size_t dash = spacesEnd(text, firstEnd);
        if (dash == text.size() || text[dash] != '-') return std::nullopt;
        const std::size_t second = spacesEnd(text, dash + 1), secondEnd = digitsEnd(text, second);
        if (secondEnd == second) return std::nullopt;
        const std::size_t close = spacesEnd(text, secondEnd);
        if (close == text.size() || text[close] != ')') return std::nullopt;
        std::string words = "(";
        words += text.substr(first, firstEnd - first);
        words += " to ";
        words += text.substr(second, secondEnd - second);
        return Reading{close + 1, words + ")"};
    });
}

// "$3.51" is "3 dollars 51", "$2.00" "2 dollars", "$0.40" "40 cents", "$3.05" "3 dollars 5 cents".
std::string moneyInWords(const std::string& line) {
    return readEach(line, [](std::string_view text, std::size_t at) -> std::optional<Reading> {
        if (text[at] != '$') return std::nullopt;
        const std::size_t first = spacesEnd(text, at + 1), last = digitsEnd(text, first);
        if (last == first) return std::nullopt;
        // The dollars as their digits say them, however many there are.
        const std::string_view dollars = numberWithoutLeadingZeros(text.substr(first, last - first));
        const bool hasCents =
            last + 2 < text.size() && text[last] == '.' && isDigit(text[last + 1]) && isDigit(text[last + 2]);
        const int cents = hasCents ? twoDigits(text, last + 1) : 0;
        const std::size_t end = hasCents ? last + 3 : last;
        if (dollars == "0" && cents > 0) return Reading{end, std::to_string(cents) + (cents == 1 ? " cent" : " cents")};
        std::string words(dollars);
        words += dollars == "1" ? " dollar" : " dollars";
        // "20 dollars 7" would be heard as 20.70.
        if (cents > 0) words += " " + std::to_string(cents) + (cents == 1 ? " cent" : cents < 10 ? " cents" : "");
        return Reading{end, words};
    });
}

// Champion records keep the date as "12-25-26"; two-digit years from 69 on
// are of the 1900s, as POSIX reads them.
std::string datesInWords(const std::string& line) {
    static constexpr std::array<const char*, 12> months{"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};
    return readEach(line, [](std::string_view text, std::size_t at) -> std::optional<Reading> {
        // A date stands alone: no letter, digit or underscore touches it.
        const auto wordChar = [](char ch) { return isLetter(ch) || isDigit(ch) || ch == '_'; };
        if (at + 8 > text.size() || (at > 0 && wordChar(text[at - 1])) ||
            (at + 8 < text.size() && wordChar(text[at + 8]))) {
            return std::nullopt;
        }
        for (std::size_t k = 0; k < 8; ++k) {
            if (k % 3 == 2 ? text[at + k] != '-' : !isDigit(text[at + k])) return std::nullopt;
        }
        const int month = twoDigits(text, at), day = twoDigits(text, at + 3), year = twoDigits(text, at + 6);
        if (month < 1 || month > 12 || day < 1 || day > 31) return Reading{at + 8, std::string(text.substr(at, 8))};
        return Reading{at + 8, std::string(months[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(day) +
                                   ", " + std::to_string(year + (year >= 69 ? 1900 : 2000))};
    });
}

// The distances are counted in eighths of a mile: "7/8  mile" is "seven
// eighths of a mile", "1 and 1/8  mile" "one and one eighth miles".
std::string fractionsInWords(const std::string& line) {
    static constexpr std::array<const char*, 9> numbers{"one", "two",   "three", "four", "five",
                                                        "six", "seven", "eight", "nine"};
    return readEach(line, [](std::string_view text, std::size_t at) -> std::optional<Reading> {
        const auto eighthsAt = [&](std::size_t k) {
            return k + 2 < text.size() && text[k] >= '1' && text[k] <= '7' && text[k + 1] == '/' && text[k + 2] == '8';
        };
        const bool whole = text[at] >= '1' && text[at] <= '9' && text.substr(at + 1, 5) == " and " && eighthsAt(at + 6);
        const std::size_t fraction = whole ? at + 6 : at;
        if (!eighthsAt(fraction)) return std::nullopt;
        std::size_t end = fraction + 3;
        const std::size_t unit = spacesEnd(text, end);
        const bool mile = unit > end && text.substr(unit, 4) == "mile";
        if (mile) end = unit + 4;
        const int count = text[fraction] - '0';
        std::string words =
            std::string(numbers[static_cast<std::size_t>(count - 1)]) + (count == 1 ? " eighth" : " eighths");
        if (whole) {
            words = numbers[static_cast<std::size_t>(text[at] - '1')] + (" and " + words);
            return Reading{end, mile ? words + " miles" : words};
        }
        return Reading{end, mile ? words + " of a mile" : words};
    });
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

}  // namespace

std::string trimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string trimmed(std::string text) {
    text = trimmedRight(std::move(text));
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

bool isRule(std::string_view text) { return text.find_first_not_of(" *-=+^_~") == std::string_view::npos; }

std::string spokenText(const std::string& line) {
    std::string text = choicesInWords(closedUp(withoutDrawnLines(trimmedRight(line))));
    text = numbersInWords(fractionsInWords(datesInWords(moneyInWords(rangesInWords(text)))));
    return trimmedRight(text);
}

std::map<char, std::string> choiceMeanings(std::string_view question, std::string_view screenRows) {
    std::map<char, std::string> meanings;
    if (question.find("(y/n)") != std::string_view::npos) meanings = {{'y', "yes"}, {'n', "no"}};
    // The colour adapters and the Hercules monochrome one.
    if (question.find("(c or h)") != std::string_view::npos) meanings = {{'c', "colour"}, {'h', "hercules"}};
    for (std::size_t at = 0; at < screenRows.size();) {
        const std::optional<std::size_t> end = choiceEnd(screenRows, at);
        if (!end) {
            ++at;
            continue;
        }
        meanings.try_emplace(screenRows[at + 1],
                             screenRows[at + 1] + std::string(screenRows.substr(at + 3, *end - at - 3)));
        at = *end;
    }
    return meanings;
}

}  // namespace hoofbeat
