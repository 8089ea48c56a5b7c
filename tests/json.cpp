/*
 * Reads one JSON text into a Json tree by recursive descent. parseJson starts a Reader at the
 * first character, and value picks a branch by the next non-blank character, calling itself for
 * array items and object fields. The helpers share one position that only moves forward, so a
 * failed read is not retried but passed up as false.
 */
#include "json.h"

#include <cstdlib>

namespace hoofbeat::test {

namespace {

struct Reader {
    std::string_view text;
    std::size_t at = 0;

    void blanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
    }
    // Blanks before ch are skipped even when ch does not match; the mismatching character itself
    // stays unread for the next attempt.
    bool take(char ch) {
        blanks();
        if (at < text.size() && text[at] == ch) {
            ++at;
            return true;
        }
        return false;
    }
    // Appends to out without clearing it, so callers pass an empty string. A text that ends before
    // the closing quote gives false.
    bool string(std::string& out) {
        if (!take('"')) return false;
        while (at < text.size() && text[at] != '"') {
            char ch = text[at++];
            if (ch != '\\') {
                out += ch;
                continue;
            }
            if (at >= text.size()) return false;
            char escape = text[at++];
            switch (escape) {
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (at + 4 > text.size()) return false;
                    unsigned code =
                        static_cast<unsigned>(std::strtoul(std::string(text.substr(at, 4)).c_str(), nullptr, 16));
                    at += 4;
                    out += static_cast<char>(code & 0xff);  // the trace only writes codes up to 0xff
                    break;
                }
                default:
                    // A quote, backslash or slash after a backslash stands for itself.
                    out += escape;
                    break;
            }
        }
        return take('"');
    }
    bool value(Json& out) {
        blanks();
        if (at >= text.size()) return false;
        char ch = text[at];
        if (ch == '"') {
            std::string s;
            if (!string(s)) return false;
            out.value = std::move(s);
            return true;
        }
        if (ch == '[') {
            ++at;
            Json::Array items;
            // The empty array is taken here because the loop below demands a value first. For the
            // same reason [1,] fails: after the comma, value meets the bracket and finds no
            // number.
            if (take(']')) {
                out.value = std::move(items);
                return true;
            }
            do {
                Json item;
                if (!value(item)) return false;
                items.push_back(std::move(item));
            } while (take(','));
            out.value = std::move(items);
            return take(']');
        }
        if (ch == '{') {
            ++at;
            Json::Object fields;
            if (take('}')) {
                out.value = std::move(fields);
                return true;
            }
            do {
                std::string key;
                blanks();
                if (!string(key) || !take(':')) return false;
                Json item;
                if (!value(item)) return false;
                // A repeated key keeps its last value.
                fields[key] = std::move(item);
            } while (take(','));
            out.value = std::move(fields);
            return take('}');
        }
        if (text.substr(at, 4) == "true") {
            at += 4;
            out.value = true;
            return true;
        }
        if (text.substr(at, 5) == "false") {
            at += 5;
            out.value = false;
            return true;
        }
        if (text.substr(at, 4) == "null") {
            at += 4;
            out.value = nullptr;
            return true;
        }
        // strtod needs a terminated string, which a string_view does not promise, hence the copy.
        // For "12.5," end stops at the comma and the position moves on by 4.
        std::string number(text.substr(at));
        char* end = nullptr;
        double v = std::strtod(number.c_str(), &end);
        if (end == number.c_str()) return false;
        at += static_cast<std::size_t>(end - number.c_str());
        out.value = v;
        return true;
    }
};

}  // namespace

bool parseJson(std::string_view text, Json& out) {
    Reader reader{text};
    if (!reader.value(out)) return false;
    reader.blanks();
    // Only blanks may follow the value, so "1 2" is refused.
    return reader.at == text.size();
}

}  // namespace hoofbeat::test
