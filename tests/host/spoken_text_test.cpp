#include "host/listening/spoken_text.h"

#include <gtest/gtest.h>

namespace hoofbeat {
namespace {

// Each row as the screen shows it and as a synthesizer should get it.
TEST(SpokenText, TheScreensSymbolsInWords) {
    struct Case {
        const char* shown;
        const char* spoken;
    };
    const Case cases[] = {
        // Spread titles as words, drawn lines and borders left out.
        {"                E N J O Y    T H E    G A M E   !", "                ENJOY THE GAME !"},
        {"---------------------- R A C E   N U M B E R      1   -----", "RACE NUMBER 1"},
        {"* HIT ENTER WHEN FINISHED.   *", "HIT ENTER WHEN FINISHED."},
        {"  TRACK MADE     +++  x ==== y", "  TRACK MADE  x  y"},
        // Money, a loss, small amounts.
        {"1st ---   #  2     $2.70  NET THIS RACE ----      $-22.46",
         "1st  number 2     2 dollars 70  NET THIS RACE  minus 22 dollars 46"},
        {"$ 2   min. bet = $2   $1.00   $0.40   $3.05   $0.01   $16.01",
         "2 dollars   min. bet = 2 dollars   1 dollar   40 cents   3 dollars 5 cents   1 cent   16 dollars 1 cent"},
        // Choice letters.
        {"type of bet (w)in /(p)lace /(s)how", "type of bet w for win, p for place, s for show"},
        {"   PRESS  (p)  to (p)rint out listing", "   PRESS  p  to print out listing"},
        {"DO YOU WANT TO GO ON ?  (y/n)", "DO YOU WANT TO GO ON ?  y or n"},
        {"              (c) = cga, ega, zenith or all-purpose", "              c for cga, ega, zenith or all-purpose"},
        {"HOW MANY RACES ? ( 1 - 10 ) ---------", "HOW MANY RACES ? (1 to 10)"},
        // Distances, odds, dates (two-digit years from 69 on are of the 1900s).
        {"DISTANCE =  7/8  mile", "DISTANCE =  seven eighths of a mile"},
        {"DISTANCE =  1 and 1/8  mile", "DISTANCE =  one and one eighth miles"},
        {"DISTANCE =  1  mile", "DISTANCE =  1  mile"},
        {" 1             twin wife            11  :  4", " 1             twin wife            11 to 4"},
        {"9:4  01-01-00  12-31-69  02-29-68  13-01-00",
         "9 to 4  January 1, 2000  December 31, 1969  February 29, 2068  13-01-00"},
    };
    for (const Case& c : cases) EXPECT_EQ(spokenText(c.shown), c.spoken) << c.shown;
}

// Each form reads only what is wholly its own and leaves the rest as shown.
TEST(SpokenText, AFormCutShortStaysAsShown) {
    struct Case {
        const char* shown;
        const char* spoken;
    };
    const Case cases[] = {
        {"(p)rint / (v)iew /x", "p for print, v for view /x"},
        {"(p)rint /", "print /"},
        {"(a)b/(c)d / (e)f", "a for ab, c for cd, e for ef"},
        {"$1.234 $ 007 $0.00 $0", "1 dollar 234 7 dollars 0 dollars 0 dollars"},
        {"a01-01-00 01-01-00_ 01-01-00-12-31-99", "a01-01-00 01-01-00_ January 1, 2000-December 31, 1999"},
        {"12/8 9 and 8/8 2 and 3/8miles 1/8 mile",
         "1two eighths 9 and 8/8 two and three eighthsmiles one eighth of a mile"},
        {"(a/b) (ab) (a)=x ( 3-4) (3 - ) (x)", "a or b (ab) a for x (3 to 4) (3 - ) x"},
        // More dollars than a long holds are still said, digit for digit.
        {"$99999999999999999999999.50", "99999999999999999999999 dollars 50"},
    };
    for (const Case& c : cases) EXPECT_EQ(spokenText(c.shown), c.spoken) << c.shown;
}

TEST(SpokenText, AChoiceKeyMeansItsWordOnTheScreenOrItsAnswer) {
    using Meanings = std::map<char, std::string>;
    EXPECT_EQ(choiceMeanings("  DO YOU WANT IT ?  (y/n)", ""), (Meanings{{'y', "yes"}, {'n', "no"}}));
    EXPECT_EQ(choiceMeanings("  WHICH DISPLAY ?   (c or h)", "(c) = cga\n(h) = hercules\n"),
              (Meanings{{'c', "colour"}, {'h', "hercules"}}));
    EXPECT_EQ(choiceMeanings("   PRESS  (v)  to (v)iew listing",
                             "   PRESS  (p)  to (p)rint out listing\n   PRESS  (v)  to (v)iew listing\n"),
              (Meanings{{'p', "print"}, {'v', "view"}}));
}

}  // namespace
}  // namespace hoofbeat
