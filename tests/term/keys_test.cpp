// The terminal's bytes for typed keys, turned into the game's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/term/term_keys.h"

namespace hoofbeat {
namespace {

struct Case {
    std::vector<std::string> reads;  // the bytes as they arrive, read by read
    std::string keys;
    bool quit = false;
};

TEST(TermKeys, BytesBecomeTheKeysTheWindowGivesForTheSameTyping) {
    const std::vector<Case> cases = {
        {{"y7 ab"}, "y7 ab"},
        {{"\r"}, "\r"},                                    // Enter as CR
        {{"\n"}, "\r"},                                    // or as LF (Ctrl-J)
        {{"1\r\n2\n\n"}, "1\r2\r\r"},                      // a pasted line end is one Enter
        {{"1\r", "\n2"}, "1\r2"},                          // even when split between reads
        {{"\x7f\b"}, "\b\b"},                              // Backspace as DEL or BS
        {{"\xC3\xA9\xC3\x9F"}, "\xE9\xDF"},                // UTF-8 to Latin-1
        {{"x\xC3", "\xA9y"}, "x\xE9y"},                    // a character split between reads
        {{"\xE2\x82\xAC!"}, std::string("\0!", 2)},        // no character of the PC's: a key no question takes
        {{"\xC3\r"}, "\r"},                                // a character cut short
        {{"\x1b[A\x1b[15~\x1bOP"}, std::string(3, '\0')},  // cursor and function keys: keys without a character
        {{"a\x1b", "[", "1;5", "C", "b"}, std::string("a\0b", 3)},  // a sequence split between reads
        {{"\x1bOM"}, "\r"},                                         // the keypad's Enter
        {{"\x1bq"}, "q"},                                           // Alt and a key
        {{"\t\x01\x1a"}, "\t\x01\x1a"},        // Tab and Ctrl with a letter, as the window gives them
        {{"\x1b\x1b"}, "\x1b"},                // Escape, then an escape byte still open
        {{"\x1c\x1f"}, std::string(2, '\0')},  // other control keys
        {{"ab\x03"
          "cd"},
         "ab",
         true},  // Ctrl-C ends the game
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reads));
        TermKeyReader reader;
        TermKeys all;
        for (const std::string& bytes : c.reads) {
            const TermKeys got = reader.read(bytes);
            all.keys += got.keys;
            all.quit = all.quit || got.quit;
        }
        EXPECT_EQ(all.keys, c.keys);
        EXPECT_FALSE(reader.escapePending() && c.reads.back() != "\x1b\x1b");
        EXPECT_EQ(all.quit, c.quit);
    }
}

// Between a bracketed paste's marks every byte is text, kept whole: the
// marks are no keys, Ctrl-C is no interrupt, and reads that hold any of it
// say so, however the paste is split between reads.
TEST(TermKeys, ABracketedPasteIsTextWithoutItsMarks) {
    const struct {
        std::vector<std::string> reads;
        std::string keys;
        std::vector<bool> pasted;  // each read's
    } cases[] = {
        {{"\x1b[200~Ann\r2\x03\x1b[201~"}, "Ann\r2\x03", {true}},
        {{"x\x1b[20", "0~ab", "cd\x1b[2", "01~y"}, "xabcdy", {false, true, true, true}},
        {{"\x1b[200~a", "\x1b[201~", "b"}, "ab", {true, true, false}},
        {{"\x1b[202~z"}, std::string("\0z", 2), {false}},  // another key's sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reads));
        TermKeyReader reader;
        std::string keys;
        std::vector<bool> pasted;
        for (const std::string& bytes : c.reads) {
            const TermKeys got = reader.read(bytes);
            EXPECT_FALSE(got.quit);
            keys += got.keys;
            pasted.push_back(got.pasted);
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(pasted, c.pasted);
    }
}

TEST(TermKeys, AnEscapeByteNothingFollowsIsTheEscapeKey) {
    TermKeyReader reader;
    EXPECT_EQ(reader.read("a\x1b").keys, "a");
    ASSERT_TRUE(reader.escapePending());
    EXPECT_EQ(reader.endEscape().keys, "\x1b");
    EXPECT_FALSE(reader.escapePending());
    EXPECT_EQ(reader.read("[A").keys, "[A");  // what follows later is typed text
    EXPECT_EQ(reader.endEscape().keys, "");
}

}  // namespace
}  // namespace hoofbeat
