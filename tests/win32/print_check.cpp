// The Windows print path, driven into metafiles under wine, where there is
// no printer: for each case of print.tsv the explanation is laid out on A4
// pages, one enhanced metafile a page, by the same code that prints. Each
// page's text records are read back in order, and the first page is played
// into pixels.
//   zelvane_win_print_check.exe CASES_DIR [PAGES_DIR]
// With PAGES_DIR, each case's first page is saved there as a bitmap, to look at.
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "case_table.h"
#include "explain.h"
#include "explain_print.h"
#include "lead_text.h"
#include "wide_text.h"

namespace {

using namespace zelvane;
using win32::WideFromUtf8;

// Tallies across every case and the long-word check; main returns the failure count capped at 99,
// which keeps 100 for a missing argument or an unreadable table.
int checks = 0, failures = 0;

// Counts one check and prints a FAIL line with the case name when it fails; it returns the outcome
// so CheckCase can stop early when the page count is already wrong.
bool Check(bool ok, const std::string& name, const std::string& what) {
    ++checks;
    if (!ok) {
        ++failures;
        std::printf("FAIL %s: %s\n", name.c_str(), what.c_str());
    }
    return ok;
}

// Each page a metafile in memory, A4 in hundredths of a millimetre.
class Metafiles : public win32::Pages {
public:
    ~Metafiles() override {
        for (const HENHMETAFILE page : pages) {
            DeleteEnhMetaFile(page);
        }
    }
    // The frame rectangle is A4 in 0.01 mm units (210 by 297 mm); a null file name keeps the
    // metafile in memory and a null reference DC takes the screen's.
    HDC Begin() override {
        const RECT a4{0, 0, 21000, 29700};
        dc_ = CreateEnhMetaFileW(nullptr, nullptr, &a4, nullptr);
        return dc_;
    }
    // Closes the page only if Begin produced a DC, then clears dc_ so a second End without Begin
    // returns false; only pages that closed are kept, so pages.size() counts finished pages.
    bool End() override {
        const HENHMETAFILE page = dc_ ? CloseEnhMetaFile(dc_) : nullptr;
        dc_ = nullptr;
        if (page) {
            pages.push_back(page);
        }
        return page != nullptr;
    }
    // Pages in the order they were ended; the destructor deletes each of them.
    std::vector<HENHMETAFILE> pages;

private:
    HDC dc_ = nullptr;
};

// What a page's records hold: its text in the order it is drawn, and how
// many records draw something other than text.
struct Records {
    std::wstring text;
    int drawings = 0;
};

// Callback for EnumEnhMetaFile: data carries the Records of the page being read, and each call
// looks at one record.
int CALLBACK Read(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& records = *reinterpret_cast<Records*>(data);
    switch (record->iType) {
        case EMR_EXTTEXTOUTW: {
            const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            // The characters sit offString bytes from the start of the record, nChars UTF-16 units
            // long; they are appended with no separator, so a page's text is its text records
            // joined in drawing order.
            const auto* units = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                                 text->emrtext.offString);
            records.text.append(units, text->emrtext.nChars);
            break;
        }
        // Lines, curves, paths and bitmaps count as drawings; state, font and text records do not.
        case EMR_POLYGON: case EMR_POLYGON16: case EMR_POLYLINE: case EMR_POLYLINE16: case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16: case EMR_POLYLINETO:
        case EMR_POLYLINETO16: case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYLINE16: case EMR_POLYDRAW: case EMR_POLYDRAW16: case EMR_ELLIPSE: case EMR_ARC:
        case EMR_ARCTO: case EMR_LINETO: case EMR_STROKEPATH: case EMR_FILLPATH: case EMR_STROKEANDFILLPATH:
        case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_STRETCHDIBITS: case EMR_ALPHABLEND: case EMR_SETDIBITSTODEVICE:
            ++records.drawings;
            break;
        default:
            break;
    }
    // Nonzero keeps the enumeration going to the last record.
    return 1;
}

// The first page played onto white pixels at 96 dpi: whether every pixel
// is a grey (the print colours), and how many are dark.
struct Played {
    bool grey = true;
    int dark = 0;
};

Played Play(HENHMETAFILE page, const std::wstring& save) {
    Played played;
    // A4 at 96 dpi: 210 / 25.4 × 96 ≈ 793.7 and 297 / 25.4 × 96 ≈ 1122.5 pixels.
    const int width = 794, height = 1123;
    BITMAPINFO info{};
    // A negative height makes the bitmap top-down, so row 0 is the top of the page, and the saved
    // file uses this same header; with 32 bits and BI_RGB each pixel reads as 0x00RRGGBB.
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(dc, page, &all);
    // Flushes GDI's batch so the pixels in the DIB section memory are final before they are read.
    GdiFlush();
    const auto* pixel = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
        const int r = (pixel[i] >> 16) & 0xFF, g = (pixel[i] >> 8) & 0xFF, b = pixel[i] & 0xFF;
        // Grey means no two channels differ by more than 24: (200,190,180) passes, while
        // (200,170,200) fails on |r − g| = 30; one failing pixel makes the whole page fail.
        played.grey = played.grey && std::abs(r - g) <= 24 && std::abs(g - b) <= 24 && std::abs(r - b) <= 24;
        // Dark means a channel average below 160: (128,128,128) counts, (170,160,150) averages
        // exactly 160 and does not.
        played.dark += (r + g + b) / 3 < 160;
    }
    if (!save.empty()) {
        // 794 × 1123 × 4 = 3,566,648 bytes of pixels; they start after the 14-byte file header and
        // the 40-byte info header, at offset 54.
        const DWORD bytes = static_cast<DWORD>(width) * height * 4;
        BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info.bmiHeader + bytes), 0, 0,
                              static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info.bmiHeader)};
        // When the file cannot be opened nothing is saved, and the pixel checks still count.
        if (FILE* out = _wfopen(save.c_str(), L"wb")) {
            std::fwrite(&file, sizeof file, 1, out);
            std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
            std::fwrite(bits, bytes, 1, out);
            std::fclose(out);
        }
    }
    // The original bitmap goes back into the DC before the DC and the DIB are deleted.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return played;
}

void CheckCase(const cases::CaseTable& table, const cases::CaseTable::Row& row, const std::wstring& folder) {
    const std::string name = "print.tsv: " + table.Cell(row, "case");
    // Each byte of the cell becomes one code point, which gives the right text only for ASCII
    // cells.
    const auto u32 = [](const std::string& s) { return std::u32string(s.begin(), s.end()); };
    const explain::Document document = explain::Explain(
        CalculatedFraction{u32(table.Cell(row, "numerator")), u32(table.Cell(row, "denominator"))});
    const bool all = table.Cell(row, "steps") == "all";
    Metafiles pages;
    const HDC screen = GetDC(nullptr);
    // Pages are laid out at the screen's vertical dpi, the same device the metafiles take as
    // reference.
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int count = win32::PrintPages(pages, win32::A4(dpi), document, explain::kNoStep, all);
    const int least = std::stoi(table.Cell(row, "least")), most = std::stoi(table.Cell(row, "most"));
    // The page count must equal the number of metafiles made and lie within [least, most]; if it
    // does not, the checks that follow are skipped, since they read the first page.
    if (!Check(count == static_cast<int>(pages.pages.size()) && count >= least && count <= most, name,
               std::to_string(count) + " pages (" + std::to_string(pages.pages.size()) + " metafiles)")) {
        return;
    }
    // One Records per page; whole joins every page's text so that a step is found whichever page
    // it landed on.
    std::vector<Records> records(pages.pages.size());
    std::wstring whole;
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
        EnumEnhMetaFile(nullptr, pages.pages[i], &Read, &records[i], nullptr);
        whole += records[i].text;
    }
    const auto has = [&](const std::wstring& text, const std::string& part) {
        return text.find(WideFromUtf8(part)) != std::wstring::npos;
    };
    Check(has(records.front().text, document.title), name, "the first page has no title");
    Check(has(records.front().text, document.blocks.front().text), name, "the first page has no notation");
    // With 100 steps and "steps" not "all", this is min(100, kPrintedSteps) rows; with "all",
    // every step.
    const std::size_t printed = all ? document.steps.size() : std::min(document.steps.size(), explain::kPrintedSteps);
    Check(has(whole, explain::StepText(document, 0)) && has(whole, explain::StepText(document, printed - 1)), name,
          "the first or the last printed step is missing");
    // Unless every step is printed, the step just past the last printed one must not appear.
    Check(printed == document.steps.size() || !has(whole, explain::StepText(document, printed)), name,
          "a step past the first printed");
    // Empty when no step is left out, in which case no closing line is expected.
    const std::string rest = explain::UnprintedSteps(document, printed);
    Check(rest.empty() || has(whole, rest), name, "no line on how many steps are left out");
    // The figure: drawn on the first page, in greys only.
    Check(records.front().drawings >= 20, name,
          "the first page draws " + std::to_string(records.front().drawings) + " shapes");
    // The file number is the row's 0-based position in table.rows, so the third row saves
    // page-2.bmp; this relies on row being an element of that vector.
    const Played played = Play(pages.pages.front(), folder.empty() ? folder
                                                                   : folder + L"\\page-" +
                                                                         std::to_wstring(&row - table.rows.data()) +
                                                                         L".bmp");
    Check(played.grey, name, "the first page has colours");
    // More than 2000 dark pixels out of 794 × 1123 = 891,662.
    Check(played.dark > 2000, name, "the first page has " + std::to_string(played.dark) + " dark pixels");
}

// A word wider than its line (a long period, zoomed in or in a narrow
// column) breaks between its characters instead of running past the line.
void CheckLongWordsBreak() {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = win32::ViewFont(12, 96);
    const win32::LeadText text{L"1/97 = 0,(0103092783\u20260206185567)", {}};
    // The height the text takes when laid out in a rectangle `width` pixels wide.
    const auto height = [&](int width) {
        return win32::LayOutLeadText(dc, text, {font, font}, RECT{0, 0, width, 0}, true, explain::kNoStep, false);
    };
    const int line = height(10000);
    // At 10000 pixels the text fits on one line, so height(60) / line counts lines; integer
    // division above 2 means at least three, and std::max keeps the message from dividing by zero.
    Check(line > 0 && height(60) / line > 2, "a long word",
          std::to_string(height(60) / std::max(line, 1)) + " lines in 60 pixels");
    DeleteObject(font);
    DeleteDC(dc);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CASES_DIR\n", argv[0]);
        return 100;
    }
    // UTF-8 console output so the case names in FAIL lines print as written.
    SetConsoleOutputCP(CP_UTF8);
    cases::CaseTable table;
    try {
        table = cases::CaseTable::Load(std::string(argv[1]) + "\\print.tsv");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 100;
    }
    // Runs once, before any case, and adds to the same tallies.
    CheckLongWordsBreak();
    for (const cases::CaseTable::Row& row : table.rows) {
        CheckCase(table, row, argc > 2 ? WideFromUtf8(argv[2]) : std::wstring());
    }
    std::printf("print: %d checks, %d failed\n", checks, failures);
    return std::min(failures, 99);
}
