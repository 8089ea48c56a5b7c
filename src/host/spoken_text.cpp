#include "host/spoken_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <regex>

namespace hoofbeat {

namespace {

bool isLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

// Every match of pattern in text replaced by what make gives for it.
std::string replacedEach(const std::string& text, const std::regex& pattern,
                         const std::function<std::string(const std::smatch&)>& make) {
    std::string out;
    auto rest = text.cbegin();
    for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
        out.append(rest, (*match)[0].first);
        out += make(*match);
        rest = (*match)[0].second;
    }
    out.append(rest, text.cend());
    return out;
}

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
    static const std::regex list(R"((?:\([a-zA-Z]\)[a-zA-Z]+ */ *)+\([a-zA-Z]\)[a-zA-Z]+)");
    static const std::regex choice(R"(\(([a-zA-Z])\)([a-zA-Z]+))");
    static const std::regex either(R"(\(([a-zA-Z])/([a-zA-Z])\))");
    static const std::regex stands(R"(\(([a-zA-Z])\) *= *)");
    static const std::regex letter(R"(\(([a-zA-Z])\))");
    std::string out = replacedEach(line, list, [&](const std::smatch& whole) {
        const std::string text = whole.str();
        std::string words;
        for (std::sregex_iterator each(text.begin(), text.end(), choice), end; each != end; ++each) {
            if (!words.empty()) words += ", ";
            words += (*each)[1].str() + " for " + (*each)[1].str() + (*each)[2].str();
        }
        return words;
    });
    out = std::regex_replace(out, either, "$1 or $2");
    out = std::regex_replace(out, stands, "$1 for ");
    return std::regex_replace(out, letter, "$1");
}

// "( 1 - 10 )" is "(1 to 10)", not "1 minus 10".
std::string rangesInWords(const std::string& line) {
    static const std::regex range(R"(\( *(\d+) *- *(\d+) *\))");
    return std::regex_replace(line, range, "($1 to $2)");
}

// "$3.51" is "3 dollars 51", "$2.00" "2 dollars", "$0.40" "40 cents", "$3.05" "3 dollars 5 cents".
std::string moneyInWords(const std::string& line) {
    static const std::regex money(R"(\$ *(\d+)(?:\.(\d\d))?)");
    return replacedEach(line, money, [](const std::smatch& m) {
        const long dollars = std::stol(m[1].str());
        const int cents = m[2].matched ? std::stoi(m[2].str()) : 0;
        if (dollars == 0 && cents > 0) return std::to_string(cents) + (cents == 1 ? " cent" : " cents");
        std::string words = std::to_string(dollars) + (dollars == 1 ? " dollar" : " dollars");
        // "20 dollars 7" would be heard as 20.70.
        if (cents > 0) words += " " + std::to_string(cents) + (cents < 10 ? " cents" : "");
        return words;
    });
}

// Champion records keep the date as "12-25-26"; two-digit years from 69 on
// are of the 1900s, as POSIX reads them.
std::string datesInWords(const std::string& line) {
    static const std::regex date(R"(\b(\d\d)-(\d\d)-(\d\d)\b)");
    static constexpr std::array<const char*, 12> months{"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};
    return replacedEach(line, date, [](const std::smatch& m) {
        const int month = std::stoi(m[1].str()), day = std::stoi(m[2].str()), year = std::stoi(m[3].str());
        if (month < 1 || month > 12 || day < 1 || day > 31) return m.str();
        return std::string(months[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(day) + ", " +
               std::to_string(year + (year >= 69 ? 1900 : 2000));
    });
}

// The distances are counted in eighths of a mile: "7/8  mile" is "seven
// eighths of a mile", "1 and 1/8  mile" "one and one eighth miles".
std::string fractionsInWords(const std::string& line) {
    static const std::regex eighths(R"((?:([1-9]) and )?([1-7])/8( +mile)?)");
    static constexpr std::array<const char*, 9> numbers{"one", "two",   "three", "four", "five",
                                                        "six", "seven", "eight", "nine"};
    return replacedEach(line, eighths, [](const std::smatch& m) {
        const int count = std::stoi(m[2].str());
        std::string words =
            std::string(numbers[static_cast<std::size_t>(count - 1)]) + (count == 1 ? " eighth" : " eighths");
        const bool mile = m[3].matched;
        if (m[1].matched) {
            words = numbers[static_cast<std::size_t>(std::stoi(m[1].str()) - 1)] + (" and " + words);
            return mile ? words + " miles" : words;
        }
        return mile ? words + " of a mile" : words;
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
    static const std::regex choice(R"(\(([a-zA-Z])\)([a-zA-Z]+))");
    const std::string rows(screenRows);
    for (std::sregex_iterator each(rows.begin(), rows.end(), choice), end; each != end; ++each) {
        meanings.try_emplace((*each)[1].str()[0], (*each)[1].str() + (*each)[2].str());
    }
    return meanings;
}

}  // namespace hoofbeat
