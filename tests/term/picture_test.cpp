// The screens as terminal characters: text as its own characters, graphics
// in braille, blocks or ASCII with the font's characters kept sharp.
#include <gtest/gtest.h>

#include "backends/term/term_picture.h"

namespace hoofbeat {
namespace {

TEST(TermPicture, TextCellsShowAsTheirUnicodeCharacters) {
    TextScreen text;
    clearText(text);
    const unsigned char written[] = {'A', 0xDB, 0xC4, 0x01, 0x00, 0x82, 0x7F, ' '};
    const char32_t shown[] = {U'A', U'\u2588', U'\u2500', U'\u263A', U' ', U'\u00E9', U'\u2302', U' '};
    for (int i = 0; i < 8; ++i) text.cells[24][static_cast<std::size_t>(72 + i)] = written[i];
    const TermPicture picture = textPicture(text, false, TermCharacters::Unicode);
    ASSERT_EQ(picture.columns, 80);
    ASSERT_EQ(picture.rows, 25);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(picture.at(25, 73 + i), shown[i]) << i;
    EXPECT_EQ(picture.at(1, 1), U' ');
    EXPECT_FALSE(picture.cursor);
}

TEST(TermPicture, TheCursorShowsWhileALineIsTypedAndWaitsInColumn80) {
    TextScreen text;
    clearText(text);
    moveCursor(text, 7, 12);
    EXPECT_EQ(textPicture(text, true, TermCharacters::Unicode).cursor, (std::array<int, 2>{7, 12}));
    text.column = 81;
    EXPECT_EQ(textPicture(text, true, TermCharacters::Unicode).cursor, (std::array<int, 2>{7, 80}));
    EXPECT_FALSE(textPicture(text, false, TermCharacters::Unicode).cursor);
}

TEST(TermPicture, CellsThatAreExactlyAGlyphPrintAsTheCharacter) {
    for (char displayType : {'c', 'h'}) {
        SCOPED_TRACE(displayType);
        GraphicsScreen screen = makeGraphicsScreen(displayType);
        TextScreen text;
        clearText(text);
        // Printed text, on both displays down to row 25, which the
        // monochrome screen cuts two lines short.
        for (int row : {1, 23, 25}) {
            moveCursor(text, row, 40);
            putCharacter(text, 'F');
            drawTextCell(screen, row, 40, 'F');
        }
        // A glyph that comes from an image put back, with nothing printed there.
        drawTextCell(screen, 10, 5, '7');
        putImage(screen,
                 captureImage(screen, 4 * screen.cellWidth, 9 * screen.cellHeight, 5 * screen.cellWidth - 1,
                              10 * screen.cellHeight - 1),
                 8 * screen.cellWidth, 9 * screen.cellHeight);
        // A printed character with a pixel of a horse over it.
        moveCursor(text, 12, 3);
        putCharacter(text, 'S');
        drawTextCell(screen, 12, 3, 'S');
        setPixel(screen, 2 * screen.cellWidth, 11 * screen.cellHeight, true);

        const TermPicture picture = graphicsPicture(screen, text, 1, TermCharacters::Unicode);
        EXPECT_TRUE(picture.graphics);
        for (int row : {1, 23, 25}) EXPECT_EQ(picture.at(row, 40), U'F') << row;
        EXPECT_EQ(picture.at(10, 5), U'7');
        EXPECT_EQ(picture.at(10, 9), U'7');
        EXPECT_GE(picture.at(12, 3), U'\u2800');
        EXPECT_LE(picture.at(12, 3), U'\u28FF');
        EXPECT_EQ(picture.at(2, 2), U' ');
    }
}

struct DotCase {
    char displayType;
    int scale;
    int x, y;         // the one lit pixel
    int row, column;  // the terminal cell that shows it
    char32_t shown;
};

TEST(TermPicture, EachPixelLightsTheBrailleDotOverIt) {
    const DotCase cases[] = {
        // Colour: a cell of 8x8 pixels is 2x4 dots of 4x2 pixels.
        {'c', 1, 0, 0, 1, 1, U'\u2801'},
        {'c', 1, 3, 1, 1, 1, U'\u2801'},
        {'c', 1, 4, 0, 1, 1, U'\u2808'},
        {'c', 1, 0, 2, 1, 1, U'\u2802'},
        {'c', 1, 1, 5, 1, 1, U'\u2804'},
        {'c', 1, 7, 7, 1, 1, U'\u2880'},
        {'c', 1, 0, 6, 1, 1, U'\u2840'},
        {'c', 1, 639, 199, 25, 80, U'\u2880'},
        // Monochrome: 9x14 pixels, dots of 4 or 5 by 3 or 4 pixels.
        {'h', 1, 3, 2, 1, 1, U'\u2801'},
        {'h', 1, 4, 3, 1, 1, U'\u2810'},
        {'h', 1, 8, 13, 1, 1, U'\u2880'},
        {'h', 1, 9, 14, 2, 2, U'\u2801'},
        {'h', 1, 719, 347, 25, 80, U'\u2880'},
        // Twice the cells: 160x50 characters, dots of 2x1 pixels in colour.
        {'c', 2, 0, 0, 1, 1, U'\u2801'},
        {'c', 2, 2, 3, 1, 1, U'\u2880'},
        {'c', 2, 4, 0, 1, 2, U'\u2801'},
        {'c', 2, 639, 199, 50, 160, U'\u2880'},
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayType << " x" << c.scale << " pixel " << c.x << "," << c.y);
        GraphicsScreen screen = makeGraphicsScreen(c.displayType);
        setPixel(screen, c.x, c.y, true);
        TextScreen text;
        clearText(text);
        const TermPicture picture = graphicsPicture(screen, text, c.scale, TermCharacters::Unicode);
        ASSERT_EQ(picture.columns, 80 * c.scale);
        ASSERT_EQ(picture.rows, 25 * c.scale);
        int lit = 0;
        for (char32_t cell : picture.cells) lit += cell != U' ';
        EXPECT_EQ(lit, 1);
        EXPECT_EQ(picture.at(c.row, c.column), c.shown);
    }
}

void print(GraphicsScreen& screen, TextScreen& text, int row, int column, const std::string& words) {
    moveCursor(text, row, column);
    for (char ch : words) {
        putCharacter(text, static_cast<unsigned char>(ch));
        drawTextCell(screen, row, column++, static_cast<unsigned char>(ch));
    }
}

std::u32string rowOf(const TermPicture& picture, int row) {
    return {picture.cells.begin() + (row - 1) * picture.columns, picture.cells.begin() + row * picture.columns};
}

// At twice the cells a line of words reads as it is written, centred on
// the cells it covered, in their upper row; a rail of underscores and the
// horses stay dots.
TEST(TermPicture, AtTwiceTheScaleLinesOfWordsAreWrittenAsCharacters) {
    for (TermCharacters characters : {TermCharacters::Unicode, TermCharacters::Ascii}) {
        for (char displayType : {'c', 'h'}) {
            SCOPED_TRACE(testing::Message() << displayType << " " << static_cast<int>(characters));
            GraphicsScreen screen = makeGraphicsScreen(displayType);
            TextScreen text;
            clearText(text);
            print(screen, text, 23, 11, "S       1/8");
            print(screen, text, 24, 12, "DISTANCE  =  1  MILE    TRACK");
            for (int column = 1; column <= 80; ++column) drawTextCell(screen, 20, column, '_');
            setPixel(screen, 0, 0, true);

            const TermPicture picture = graphicsPicture(screen, text, 2, characters);
            std::u32string labels(160, U' ');
            labels.replace(20, 1, U"S");
            labels.replace(37, 3, U"1/8");
            std::u32string distance(160, U' ');
            distance.replace(32, 20, U"DISTANCE  =  1  MILE");
            distance.replace(72, 5, U"TRACK");
            EXPECT_EQ(rowOf(picture, 45), labels);
            EXPECT_EQ(rowOf(picture, 46), std::u32string(160, U' '));
            EXPECT_EQ(rowOf(picture, 47), distance);
            EXPECT_EQ(rowOf(picture, 48), std::u32string(160, U' '));
            // The rail keeps its whole length.
            EXPECT_EQ(rowOf(picture, 40).find(U' '), std::u32string::npos);
            EXPECT_NE(picture.at(1, 1), U' ');
        }
    }
}

TEST(TermPicture, InAsciiEveryCharacterHasItsNearestAndBoxLinesJoin) {
    const std::pair<unsigned char, char32_t> cases[] = {
        {'A', U'A'},  {'~', U'~'},  {0x00, U' '}, {0x82, U'e'}, {0x99, U'O'}, {0xA4, U'n'}, {0xB3, U'|'},
        {0xBA, U'|'}, {0xC4, U'-'}, {0xCD, U'='}, {0xC9, U'+'}, {0xD9, U'+'}, {0xDB, U'#'}, {0xFF, U' '},
    };
    for (auto [ch, shown] : cases) EXPECT_EQ(terminalCharacter(ch, TermCharacters::Ascii), shown) << int(ch);
    for (int ch = 0; ch < 256; ++ch) {
        const char32_t ascii = terminalCharacter(static_cast<unsigned char>(ch), TermCharacters::Ascii);
        EXPECT_TRUE(ascii >= U' ' && ascii < 0x7f) << ch;
        // A Linux console's font has every character of the PC's.
        EXPECT_EQ(terminalCharacter(static_cast<unsigned char>(ch), TermCharacters::Blocks),
                  terminalCharacter(static_cast<unsigned char>(ch), TermCharacters::Unicode));
    }
}

// Without braille a character is 2x2 dots: of 4x4 pixels in a colour cell.
TEST(TermPicture, WithoutBrailleTheDotsAreBlocksOrAscii) {
    struct Case {
        std::vector<std::array<int, 2>> pixels;
        char32_t block;
        char32_t ascii;
    };
    const Case cases[] = {
        {{{0, 0}}, U'\u2580', U'`'},         {{{7, 0}}, U'\u2580', U'\''},
        {{{3, 4}}, U'\u2584', U','},         {{{4, 7}}, U'\u2584', U'.'},
        {{{0, 0}, {4, 0}}, U'\u2580', U'"'}, {{{0, 0}, {0, 7}}, U'\u258C', U'|'},
        {{{7, 0}, {0, 7}}, U'\u2592', U'/'}, {{{0, 0}, {0, 7}, {7, 7}}, U'\u2588', U'L'},
    };
    for (const Case& c : cases) {
        GraphicsScreen screen = makeGraphicsScreen('c');
        for (auto [x, y] : c.pixels) setPixel(screen, x + 8, y + 8, true);
        TextScreen text;
        clearText(text);
        const TermPicture blocks = graphicsPicture(screen, text, 1, TermCharacters::Blocks);
        const TermPicture ascii = graphicsPicture(screen, text, 1, TermCharacters::Ascii);
        EXPECT_EQ(blocks.at(2, 2), c.block) << c.pixels.size();
        EXPECT_EQ(ascii.at(2, 2), c.ascii) << c.pixels.size();
        EXPECT_EQ(ascii.at(1, 1), U' ');
    }
}

}  // namespace
}  // namespace hoofbeat
