/*
 * Draws a printout on a Windows printer with GDI, and checks beforehand that a named printer can
 * be opened. sendToPrinter turns inches into the printer's dots, works out how many lines its page
 * takes, lets sheetsOf split the printout to that length and draws each sheet with its footer. The
 * calls nest: StartDocW, then StartPage and EndPage for a sheet, then EndDoc, or AbortDoc once a
 * page has failed.
 */
#include <windows.h>

#include <algorithm>

#include "host/paper/printout_pdf.h"
#include "host/paper/system_printer.h"
#include "machine/wide_text.h"

namespace hoofbeat {

namespace {

// The sheets as the PDF has them, in inches of the printer's own page.
constexpr double lineInches = 1.0 / 6;
constexpr double lineWidthInches = 6.3;
constexpr double marginInches = 0.75;

// The game's printer lines are Latin-1, whose bytes are their own code points.
std::wstring latin1(const std::string& text) {
    std::wstring out;
    // Without the step through unsigned char, a signed char of 0xE9 would widen to 0xFFE9 instead
    // of 0x00E9.
    for (char c : text) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

void drawLine(HDC dc, int x, int y, const std::string& text) {
    const std::wstring line = latin1(text);
    TextOutW(dc, x, y, line.c_str(), static_cast<int>(line.size()));
}

}  // namespace

std::string printerQueueProblem(const std::string& queue) {
    // OpenPrinterW takes a pointer to non-const characters, so name is not const here.
    std::wstring name = wideText(queue);
    HANDLE printer = nullptr;
    if (OpenPrinterW(name.data(), &printer, nullptr) == 0) return "there is no such printer";
    ClosePrinter(printer);
    return {};
}

std::string sendToPrinter(const std::string& queue, const Printout& printout, const std::string& /*pdfPath*/) {
    const std::wstring name = wideText(queue);
    HDC dc = CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
    if (dc == nullptr) return "there is no such printer";
    const std::wstring title = L"HOOFBEAT " + latin1(printout.name);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    if (StartDocW(dc, &document) <= 0) {
        DeleteDC(dc);
        return "the printer did not take the printout";
    }
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    const int pageHeight = GetDeviceCaps(dc, VERTRES);
    const int pitch = static_cast<int>(dpiY * lineInches);
    const int left = std::max(0, (GetDeviceCaps(dc, HORZRES) - static_cast<int>(dpiX * lineWidthInches)) / 2);
    const int top = static_cast<int>(dpiY * marginInches);
    // At 600 dpi the pitch is 100 dots and top 450, so a page 6400 dots high takes (6400 - 900) /
    // 100 = 55 lines. The two max calls keep a tiny page from giving no lines or a division by
    // zero.
    const int lines = std::max(1, (pageHeight - 2 * top) / std::max(pitch, 1));
    // A negative height sets the size of the characters without their internal leading; 7/8 of the
    // pitch leaves a gap between lines. The width is set too, so that 80 columns fill the line
    // width: 47 dots each at 600 dpi.
    HFONT courier = CreateFontW(-pitch * 7 / 8, static_cast<int>(dpiX * lineWidthInches / columnsPerLine), 0, 0,
                                FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    const std::vector<PrintoutPage> sheets = sheetsOf(printout, lines);
    bool ok = true;
    for (std::size_t i = 0; ok && i < sheets.size(); ++i) {
        ok = StartPage(dc) > 0;
        if (!ok) break;
        HGDIOBJ before = SelectObject(dc, courier);
        int y = top;
        for (const std::string& line : sheets[i].lines) {
            drawLine(dc, left, y, line);
            y += pitch;
        }
        drawLine(dc, left, pageHeight - top / 2 - pitch,
                 footerOf(printout, static_cast<int>(i) + 1, static_cast<int>(sheets.size())));
        // A font must not be deleted while a device context holds it, so the former object goes
        // back before DeleteObject.
        SelectObject(dc, before);
        ok = EndPage(dc) > 0;
    }
    if (ok) {
        ok = EndDoc(dc) > 0;
    } else {
        AbortDoc(dc);
    }
    DeleteObject(courier);
    DeleteDC(dc);
    return ok ? std::string() : "the printer stopped in the middle of the printout";
}

}  // namespace hoofbeat
