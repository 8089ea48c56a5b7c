#include "host/paper/printout_pdf.h"

#include <hpdf.h>

#include <memory>

namespace hoofbeat {

namespace {

struct Sheet {
    float width, height;  // points
};

Sheet sheetOf(Paper paper) { return paper == Paper::Letter ? Sheet{612, 792} : Sheet{595.276F, 841.89F}; }

// Courier's characters are 0.6 of its size wide: 80 at 10.5 points fill 6.3
// inches, leaving a margin on either side of A4 and of Letter.
constexpr float fontSize = 10.5F;
constexpr float linePitch = 12;  // six lines an inch, as a printer feeds
constexpr float topMargin = 60;
constexpr float bottomMargin = 48;
constexpr float footerBaseline = 30;
constexpr float footerGrey = 0.4F;
constexpr float markRed = 0.75F;

struct Failure {
    HPDF_STATUS error = HPDF_OK;
};

// libharu reports a failure here and returns an error from the call.
void noteFailure(HPDF_STATUS error, HPDF_STATUS /*detail*/, void* data) { static_cast<Failure*>(data)->error = error; }

struct PdfDeleter {
    void operator()(HPDF_Doc pdf) const { HPDF_Free(pdf); }
};

void showLine(HPDF_Page page, float x, float y, const std::string& text) {
    HPDF_Page_BeginText(page);
    HPDF_Page_MoveTextPos(page, x, y);
    HPDF_Page_ShowText(page, text.c_str());
    HPDF_Page_EndText(page);
}

}  // namespace

int linesPerSheet(Paper paper) {
    return static_cast<int>((sheetOf(paper).height - topMargin - bottomMargin) / linePitch) + 1;
}

std::vector<unsigned char> printoutPdf(const Printout& printout, Paper paper, std::string& problem) {
    Failure failure;
    const std::unique_ptr<HPDF_Doc_Rec, PdfDeleter> pdf(HPDF_New(noteFailure, &failure));
    if (!pdf) {
        problem = "cannot make a PDF";
        return {};
    }
    if (HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL) != HPDF_OK) {
        // A library built without zlib writes the pages as they are.
        HPDF_ResetError(pdf.get());
        failure.error = HPDF_OK;
    }
    HPDF_SetInfoAttr(pdf.get(), HPDF_INFO_CREATOR, "HOOFBEAT");
    HPDF_SetInfoAttr(pdf.get(), HPDF_INFO_TITLE, ("HOOFBEAT " + printout.name).c_str());
    // Latin-1 lines, as the game prints them, are the same bytes in WinAnsi.
    const HPDF_Font courier = HPDF_GetFont(pdf.get(), "Courier", "WinAnsiEncoding");

    const Sheet sheet = sheetOf(paper);
    const float left = (sheet.width - columnsPerLine * 0.6F * fontSize) / 2;
    const std::vector<PrintoutPage> sheets = sheetsOf(printout, linesPerSheet(paper));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const HPDF_Page page = HPDF_AddPage(pdf.get());
        HPDF_Page_SetWidth(page, sheet.width);
        HPDF_Page_SetHeight(page, sheet.height);
        HPDF_Page_SetFontAndSize(page, courier, fontSize);
        float y = sheet.height - topMargin;
        for (const std::string& line : sheets[i].lines) {
            const bool mark = line == printerFailedMark;
            if (mark) HPDF_Page_SetRGBFill(page, markRed, 0, 0);
            showLine(page, left, y, line);
            if (mark) HPDF_Page_SetRGBFill(page, 0, 0, 0);
            y -= linePitch;
        }
        HPDF_Page_SetGrayFill(page, footerGrey);
        showLine(page, left, footerBaseline,
                 footerOf(printout, static_cast<int>(i) + 1, static_cast<int>(sheets.size())));
    }

    if (failure.error != HPDF_OK || HPDF_SaveToStream(pdf.get()) != HPDF_OK) {
        problem = "cannot make a PDF (libharu error " + std::to_string(failure.error) + ")";
        return {};
    }
    std::vector<unsigned char> bytes(HPDF_GetStreamSize(pdf.get()));
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(pdf.get());
    const HPDF_STATUS read = HPDF_ReadFromStream(pdf.get(), bytes.data(), &size);
    if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size != bytes.size()) {
        problem = "cannot make a PDF: its stream did not read back";
        return {};
    }
    return bytes;
}

}  // namespace hoofbeat
