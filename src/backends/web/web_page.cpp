/*
 * Carries each call of the page namespace into JavaScript. A C++ wrapper flattens its arguments to
 * numbers and to pointers with byte counts, and its js counterpart turns those back into
 * JavaScript values for Module.page, which must exist before the first call. Text comes back
 * through a buffer that the wrapper owns. The two functions declared with EM_ASYNC_JS suspend the
 * C++ stack under Asyncify until the page's promise settles; the others run straight through.
 */
#include "backends/web/web_page.h"

#include <emscripten.h>

namespace hoofbeat::page {

namespace {

// clang-format off
EM_JS(double, jsFixedTimeOfDay, (), { return Module.page.fixedTime(); });
// stringToUTF8 writes at most size bytes, closing zero included, and returns the count without
// that zero: a 16-byte buffer carries up to 15 bytes of text, and "2027-01-04" returns 10.
EM_JS(int, jsFixedDate, (char* buffer, int size), { return stringToUTF8(Module.page.fixedDate(), buffer, size); });
EM_JS(double, jsClockSpeed, (), { return Module.page.speed(); });
EM_JS(double, jsAudioTime, (), { return Module.page.audioTime(); });
EM_JS(double, jsSampleRate, (), { return Module.page.sampleRate(); });
// The pixels and cells arrive as views of the program's memory, not copies, so they can be relied
// on only during the call. lit must hold width * height bytes, one a pixel. The cells stay raw
// bytes because decoding them as UTF-8 would merge or replace those above 127.
EM_JS(void, jsShow, (const std::uint8_t* lit, int width, int height, std::uint32_t ink, int cursorX, int cursorY,
                     int cursorWidth, int cursorHeight, const char* text, int textSize, int graphics), {
    Module.page.show(HEAPU8.subarray(lit, lit + width * height), width, height, ink,
                     cursorWidth > 0 ? {x: cursorX, y: cursorY, width: cursorWidth, height: cursorHeight} : null,
                     HEAPU8.subarray(text, text + textSize), graphics ? 'graphics' : 'text');
});
EM_JS(void, jsNote, (double start, double end, double hz), { Module.page.note(start, end, hz); });
// The three texts become JavaScript strings before the await, but buffer is filled after it, so it
// must stay in place throughout the wait, as a local of the suspended caller does.
EM_ASYNC_JS(int, jsNextKey, (const char* typed, int typedSize, const char* choices, int choicesSize,
                             const char* question, int questionSize, char* buffer, int size), {
    const key = await Module.page.nextKey(UTF8ToString(typed, typedSize), UTF8ToString(choices, choicesSize),
                                          UTF8ToString(question, questionSize));
    return stringToUTF8(key, buffer, size);
});
EM_ASYNC_JS(void, jsYieldTurn, (), { await Module.page.yieldTurn(); });
EM_JS(void, jsWaited, (double asked, double late), { Module.page.waited(asked, late); });
// The size goes along because a string_view need not end in a zero byte.
EM_JS(void, jsFailure, (const char* message, int size), {
    Module.page.failure(UTF8ToString(message, size));
});
EM_JS(void, jsPrintoutKept, (const char* name, int nameSize, const char* path, int pathSize, const char* problem,
                             int problemSize), {
    Module.page.printoutKept(UTF8ToString(name, nameSize), UTF8ToString(path, pathSize),
                             UTF8ToString(problem, problemSize));
});
EM_JS(void, jsTranscript, (const char* text, int size), { Module.page.transcript(UTF8ToString(text, size)); });
// clang-format on

}  // namespace

double fixedTimeOfDay() { return jsFixedTimeOfDay(); }

std::string fixedDate() {
    char text[16];
    return std::string(text, static_cast<std::size_t>(jsFixedDate(text, sizeof text)));
}

double clockSpeed() { return jsClockSpeed(); }

double audioTime() { return jsAudioTime(); }

double sampleRate() { return jsSampleRate(); }

void show(const ScreenPicture& picture, const std::string& textCells, bool graphics) {
    // With no cursor, an empty rectangle crosses over, and jsShow hands the page null for a width
    // of 0.
    const PixelRect cursor = picture.cursor.value_or(PixelRect{});
    jsShow(picture.lit.data(), picture.width, picture.height, picture.ink, cursor.x, cursor.y, cursor.width,
           cursor.height, textCells.data(), static_cast<int>(textCells.size()), graphics ? 1 : 0);
}

void note(double start, double end, double hz) { jsNote(start, end, hz); }

std::string nextKey(std::string_view typedLine, std::string_view choices, std::string_view question) {
    char text[16];  // one character of UTF-8, or a control key
    const int size = jsNextKey(typedLine.data(), static_cast<int>(typedLine.size()), choices.data(),
                               static_cast<int>(choices.size()), question.data(), static_cast<int>(question.size()),
                               text, sizeof text);
    return std::string(text, static_cast<std::size_t>(size));
}

void yieldTurn() { jsYieldTurn(); }

void waited(double asked, double late) { jsWaited(asked, late); }

void failure(std::string_view message) { jsFailure(message.data(), static_cast<int>(message.size())); }

void printoutKept(std::string_view name, std::string_view path, std::string_view problem) {
    jsPrintoutKept(name.data(), static_cast<int>(name.size()), path.data(), static_cast<int>(path.size()),
                   problem.data(), static_cast<int>(problem.size()));
}

void transcript(std::string_view text) { jsTranscript(text.data(), static_cast<int>(text.size())); }

}  // namespace hoofbeat::page
