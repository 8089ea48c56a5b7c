#include "host/start/key_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace hoofbeat {
namespace {

TEST(KeyDecoding, TypedTextBecomesLatin1Keys) {
    struct Case {
        const char* utf8;
        std::string keys;
    };
    const Case cases[] = {
        {"a", "a"},
        {"Z", "Z"},
        {" ", " "},
        {"~", "~"},
        {"ab7", "ab7"},
        {"\xC3\xA9", "\xE9"},                        // é
        {"\xC2\xA0", "\xA0"},                        // no-break space
        {"\xC3\xBF", "\xFF"},                        // ÿ
        {"\xE2\x82\xAC", std::string(1, '\0')},      // the euro sign is not Latin-1: a key all the same
        {"\xF0\x9F\x90\x8E", std::string(1, '\0')},  // nor is a horse
        {"\xD1\x84\xD1\x8B", std::string(2, '\0')},  // two Cyrillic letters, two key presses
        {"\xED\xA0\x80", ""},                        // a surrogate is no character
        {"\xC2\x85", ""},                            // a C1 control character
        {"x\xC3"
         "y",
         "xy"},          // a broken sequence is dropped
        {"\xA9z", "z"},  // a stray continuation byte too
        {"\xC3\xA9\xE2\x82\xAC"
         "a",
         std::string("\xE9\0a", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(latin1Keys(c.utf8), c.keys);
    }
}

}  // namespace
}  // namespace hoofbeat
