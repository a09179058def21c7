/*
 * Lays an explanation document out on pages and prints it. PaperOf or A4 gives the box the text
 * may fill, and PrintPages walks the document's blocks through a Layout, which fills one page
 * after another through the abstract Pages (Begin and End), measuring each part before drawing it.
 * PrinterPages is the Pages of a printer's device context. PrintWithDialog asks how many steps to
 * print when the core wants that asked, shows the print dialog, then wraps PrintPages in StartDocW
 * and EndDoc (or AbortDoc), reporting any failure in a message box.
 */
#include "explain_print.h"

#include <objbase.h>  // what the print dialog's declarations need and WIN32_LEAN_AND_MEAN leaves out
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "figure_canvas.h"
#include "form_description.h"
#include "lead_text.h"
#include "wide_text.h"

namespace zelvane::win32 {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Tenths of a millimetre in a device's units.
int Tenths(int tenths, int dpi) { return MulDiv(tenths, dpi, 254); }

// A4 is 210 by 297 mm with a 20 mm margin; at 600 dpi, Tenths(2100, 600) = MulDiv(2100, 600, 254)
// = 4961 device units.
constexpr int kA4Width = 2100, kA4Height = 2970, kMargin = 200;  // tenths of a millimetre

// The fonts of a page, at its resolution.
struct PageFonts {
    // Every font is made at the page's vertical resolution; fixed stays null until PrintPages fits
    // it to the document's longest fixed-pitch line.
    explicit PageFonts(int dpi)
        : title(ViewFont(14, dpi, true)),
          heading(ViewFont(10, dpi, true)),
          raisedHeading(ViewFont(7, dpi, true)),
          body(ViewFont(10, dpi)),
          raisedBody(ViewFont(7, dpi)),
          notation(ViewFont(12, dpi, true)),
          raisedNotation(ViewFont(8, dpi, true)) {}
    // Deletes each handle that exists, skipping null ones such as a fixed font that was never set.
    ~PageFonts() {
        for (HFONT font : {title, heading, raisedHeading, body, raisedBody, notation, raisedNotation, fixed}) {
            if (font) {
                DeleteObject(font);
            }
        }
    }
    // Not copyable, so each font handle is deleted exactly once.
    PageFonts(const PageFonts&) = delete;
    PageFonts& operator=(const PageFonts&) = delete;

    HFONT title, heading, raisedHeading, body, raisedBody, notation, raisedNotation;
    HFONT fixed = nullptr;
};

HFONT FixedFont(int tenthsOfPoints, int dpi) {
    LOGFONTW font{};
    // A negative height asks for the character height; 10 points at 600 dpi is MulDiv(100, 600,
    // 720) = 83 units.
    font.lfHeight = -MulDiv(tenthsOfPoints, dpi, 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = static_cast<BYTE>(form::kFontCharset);
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(font.lfFaceName, kFixedFace, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

int LineHeight(HDC dc, HFONT font) {
    // The previous font is selected back so measuring leaves the device context's selection as it
    // was.
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    // The line advance includes the font's external leading.
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int TextWidth(HDC dc, HFONT font, const std::wstring& text) {
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    return size.cx;
}

// The pages as they fill: the page begun, and how far down it is filled.
class Layout {
public:
    // The fonts live as long as the layout, so every page is drawn with the same handles.
    Layout(Pages& pages, const Paper& paper) : pages_(pages), paper_(paper), fonts_(paper.dpiY) {}

    bool Start() {
        dc_ = pages_.Begin();
        y_ = paper_.text.top;
        // The first page counts as soon as it is begun; false when StartPage fails.
        count_ = dc_ ? 1 : 0;
        return dc_ != nullptr;
    }
    // Ends the last page: false when a page failed.
    bool Finish() { return dc_ && pages_.End(); }
    int Count() const { return count_; }
    HDC Dc() const { return dc_; }
    PageFonts& Fonts() { return fonts_; }
    int Width() const { return paper_.text.right - paper_.text.left; }

    // Room for `height` more: on this page, or at the top of the next. A
    // part taller than a page starts one.
    bool Room(int height) {
        // A part at the top of a page is always placed, even if taller than the page, so no part
        // can loop forever looking for room.
        if (y_ + height <= paper_.text.bottom || y_ == paper_.text.top) {
            return true;
        }
        if (!pages_.End()) {
            // A failed EndPage leaves no device context, so Finish then returns false.
            dc_ = nullptr;
            return false;
        }
        dc_ = pages_.Begin();
        y_ = paper_.text.top;
        ++count_;
        return dc_ != nullptr;
    }

    // A paragraph, wrapped at the text's width, with its raised runs.
    bool Paragraph(const LeadText& text, const LeadFonts& fonts, int spaceBefore) {
        const RECT box{paper_.text.left, 0, paper_.text.right, 0};
        // This first call, with its last argument false, is used only for the height of the
        // wrapped text in a zero-height box; the second call, with true, draws it at y_.
        const int height = LayOutLeadText(dc_, text, fonts, box, true, explain::kNoStep, false);
        // Space before a part is dropped at the top of a page.
        const int space = y_ == paper_.text.top ? 0 : spaceBefore;
        if (!Room(space + height)) {
            return false;
        }
        // Checked again after Room, which may have moved y_ to a fresh page's top.
        if (y_ != paper_.text.top) {
            y_ += space;
        }
        const RECT at{paper_.text.left, y_, paper_.text.right, y_ + height};
        LayOutLeadText(dc_, text, fonts, at, true, explain::kNoStep, true, kBlack);
        y_ += height;
        return true;
    }

    // A line as it is, not wrapped; the first of a block after some space.
    bool Line(const std::wstring& text, HFONT font, int spaceBefore = 0) {
        const int height = LineHeight(dc_, font);
        const int space = y_ == paper_.text.top ? 0 : spaceBefore;
        if (!Room(space + height)) {
            return false;
        }
        if (y_ != paper_.text.top) {
            y_ += space;
        }
        const HGDIOBJ previous = SelectObject(dc_, font);
        // Transparent, black, top-left aligned, so y_ is the top of the drawn line.
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, kBlack);
        SetTextAlign(dc_, TA_TOP | TA_LEFT);
        TextOutW(dc_, paper_.text.left, y_, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc_, previous);
        y_ += height;
        return true;
    }

    // The figure, about 9 cm wide and at most half the page high, drawn by
    // the screen's drawing calls in the print colours.
    bool Figure(const explain::Document& document, const explain::Figure& figure, int spaceBefore) {
        // A figure with no extent draws nothing but is not a failure.
        if (figure.width <= 0 || figure.height <= 0) {
            return true;
        }
        // For example, at 600 dpi 900 tenths give 2126 units; a 300 by 200 figure is then 1417
        // high, unless that passes half the text's height, when both sides shrink by the same
        // ratio.
        double width = std::min(Tenths(900, paper_.dpiX), Width());
        double height = width * figure.height / figure.width;
        const double most = (paper_.text.bottom - paper_.text.top) / 2.0;
        if (height > most) {
            width *= most / height;
            height = most;
        }
        if (!Room(spaceBefore + static_cast<int>(height))) {
            return false;
        }
        if (y_ != paper_.text.top) {
            y_ += spaceBefore;
        }
        // If no canvas can be made on the device context, the figure's room is still taken.
        if (const std::unique_ptr<Canvas> canvas = Canvas::OnDc(dc_)) {
            canvas->SetPrint(true);
            canvas->SetFace(FigureFace());
            // The scale maps figure units to device units, with the origin at the text's left edge
            // and the current height.
            canvas->Place({width / figure.width, static_cast<double>(paper_.text.left), static_cast<double>(y_)});
            DrawFigure(*canvas, document, figure, explain::kNoStep);
        }
        y_ += static_cast<int>(height);
        return true;
    }

private:
    Pages& pages_;
    const Paper& paper_;
    PageFonts fonts_;
    HDC dc_ = nullptr;
    int y_ = 0;
    int count_ = 0;
};

// The fixed-pitch lines' size: 10 points, or as much smaller, down to 6,
// as lets the longest of them fit the text's width.
HFONT FittedFixedFont(HDC dc, const explain::Document& document, int dpi, int width) {
    // The longest line is the one with the most UTF-16 units, not the widest as drawn.
    std::wstring longest;
    for (const explain::Block& block : document.blocks) {
        if (block.kind == explain::BlockKind::kLines || block.kind == explain::BlockKind::kNotebook) {
            for (const std::string& line : block.lines) {
                std::wstring wide = WideFromUtf8(line);
                if (wide.size() > longest.size()) {
                    longest = std::move(wide);
                }
            }
        }
    }
    // Tries 10, 9.5, 9 … points; at 6 points the font is returned whether or not it fits. The
    // caller owns the returned font.
    for (int tenths = 100;; tenths -= 5) {
        const HFONT font = FixedFont(tenths, dpi);
        if (tenths <= 60 || TextWidth(dc, font, longest) <= width) {
            return font;
        }
        DeleteObject(font);
    }
}

// The printer's pages, on the device context of a started document.
class PrinterPages : public Pages {
public:
    explicit PrinterPages(HDC dc) : dc_(dc) {}
    // StartPage and EndPage report success with a value above zero.
    HDC Begin() override { return StartPage(dc_) > 0 ? dc_ : nullptr; }
    bool End() override { return EndPage(dc_) > 0; }

private:
    HDC dc_;
};

// Asks whether to print the first steps (IDYES) or all (IDNO), with the
// core's question and answers; IDCANCEL to print nothing.
int AskSteps(HWND owner, const std::wstring& title, const explain::PrintQuestion& question) {
    const std::wstring ask = WideFromUtf8(question.question);
    const std::wstring few = WideFromUtf8(question.few);
    const std::wstring all = WideFromUtf8(question.all);
    using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
    // TaskDialogIndirect is looked up at run time in an already loaded comctl32; when it is
    // missing or its call fails, the message box is used instead.
    const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    const auto taskDialog = controls ? reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void*>(
                                           GetProcAddress(controls, "TaskDialogIndirect")))
                                     : nullptr;
    if (taskDialog) {
        const TASKDIALOG_BUTTON buttons[] = {{IDYES, few.c_str()}, {IDNO, all.c_str()}};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.hwndParent = owner;
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
        config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
        config.pszWindowTitle = title.c_str();
        config.pszContent = ask.c_str();
        config.cButtons = 2;
        config.pButtons = buttons;
        config.nDefaultButton = IDYES;
        int pressed = IDCANCEL;
        if (SUCCEEDED(taskDialog(&config, &pressed, nullptr, nullptr))) {
            // Any other way of closing the task dialog counts as IDCANCEL.
            return pressed == IDYES || pressed == IDNO ? pressed : IDCANCEL;
        }
    }
    // Without task dialogs, the question as it stands: yes, only the first.
    return MessageBoxW(owner, ask.c_str(), title.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
}

}  // namespace

Paper PaperOf(HDC printer) {
    Paper paper;
    // Resolutions are kept at least 1.
    paper.dpiX = std::max(1, GetDeviceCaps(printer, LOGPIXELSX));
    paper.dpiY = std::max(1, GetDeviceCaps(printer, LOGPIXELSY));
    const int printableWidth = GetDeviceCaps(printer, HORZRES), printableHeight = GetDeviceCaps(printer, VERTRES);
    int paperWidth = GetDeviceCaps(printer, PHYSICALWIDTH), paperHeight = GetDeviceCaps(printer, PHYSICALHEIGHT);
    const int offsetX = GetDeviceCaps(printer, PHYSICALOFFSETX), offsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
    // A printer that reports no physical size is taken as its printable area.
    if (paperWidth <= 0 || paperHeight <= 0) {
        paperWidth = printableWidth;
        paperHeight = printableHeight;
    }
    // A4's box on the paper, in the units of what the printer can print.
    const RECT box{Tenths(kMargin, paper.dpiX), Tenths(kMargin, paper.dpiY),
                   std::min(Tenths(kA4Width, paper.dpiX), paperWidth) - Tenths(kMargin, paper.dpiX),
                   std::min(Tenths(kA4Height, paper.dpiY), paperHeight) - Tenths(kMargin, paper.dpiY)};
    // The A4 box is shifted by the physical offsets into printable coordinates and clipped to the
    // printable area; at 600 dpi with offset 100, the left edge is 472 − 100 = 372.
    paper.text = {std::max<LONG>(0, box.left - offsetX), std::max<LONG>(0, box.top - offsetY),
                  std::min<LONG>(printableWidth, box.right - offsetX),
                  std::min<LONG>(printableHeight, box.bottom - offsetY)};
    return paper;
}

// A4 at `dpi` with no offsets: at 96 dpi the text box runs from 76 to 718 across and 76 to 1046
// down.
Paper A4(int dpi) {
    Paper paper;
    paper.dpiX = paper.dpiY = dpi;
    paper.text = {Tenths(kMargin, dpi), Tenths(kMargin, dpi), Tenths(kA4Width - kMargin, dpi),
                  Tenths(kA4Height - kMargin, dpi)};
    return paper;
}

// Returns the number of pages filled, or 0 when anything failed, including an empty text box,
// where no page is begun.
int PrintPages(Pages& pages, const Paper& paper, const explain::Document& document, std::size_t figure,
               bool allSteps) {
    Layout layout(pages, paper);
    if (paper.text.right <= paper.text.left || paper.text.bottom <= paper.text.top || !layout.Start()) {
        return 0;
    }
    PageFonts& fonts = layout.Fonts();
    // Set after Start because fitting measures on the page's device context.
    fonts.fixed = FittedFixedFont(layout.Dc(), document, paper.dpiY, layout.Width());
    const int space = Tenths(25, paper.dpiY);
    // The title opens the first page, so it takes no space before it.
    bool ok = layout.Paragraph(LeadText{WideFromUtf8(document.title), {}}, {fonts.title, fonts.title}, 0);
    bool figureDone = false;
    for (const explain::Block& block : document.blocks) {
        if (!ok) {
            break;
        }
        switch (block.kind) {
            case explain::BlockKind::kHeading:
                ok = layout.Paragraph(LeadTextOf(block), {fonts.heading, fonts.raisedHeading}, space * 2);
                break;
            case explain::BlockKind::kParagraph:
                ok = layout.Paragraph(LeadTextOf(block), {fonts.body, fonts.raisedBody}, space);
                break;
            case explain::BlockKind::kNotation:
                ok = layout.Paragraph(LeadTextOf(block), {fonts.notation, fonts.raisedNotation}, space);
                break;
            case explain::BlockKind::kLines:
            case explain::BlockKind::kNotebook:
                // Each line stands on its own; only the block's first gets space before it.
                for (std::size_t i = 0; ok && i < block.lines.size(); ++i) {
                    ok = layout.Line(WideFromUtf8(block.lines[i]), fonts.fixed, i == 0 ? space : 0);
                }
                break;
            case explain::BlockKind::kSteps: {
                // Without allSteps at most kPrintedSteps are printed, and UnprintedSteps may add a
                // note about the rest.
                const std::size_t count =
                    allSteps ? document.steps.size() : std::min(document.steps.size(), explain::kPrintedSteps);
                for (std::size_t i = 0; ok && i < count; ++i) {
                    ok = layout.Line(WideFromUtf8(explain::StepText(document, i)), fonts.body, i == 0 ? space : 0);
                }
                if (const std::string rest = explain::UnprintedSteps(document, count); ok && !rest.empty()) {
                    ok = layout.Paragraph(LeadText{WideFromUtf8(rest), {}}, {fonts.body, fonts.raisedBody}, space);
                }
                break;
            }
            case explain::BlockKind::kFigure: {
                // The figure the view shows (the halves' or the thirds'), once.
                const std::size_t index = figure < document.figures.size() ? figure : block.figure;
                if (!figureDone && index < document.figures.size()) {
                    ok = layout.Figure(document, document.figures[index], space);
                }
                figureDone = true;
                break;
            }
        }
    }
    // Finish runs first, so the last page is ended even after a failure; any failure still gives
    // 0.
    return layout.Finish() && ok ? layout.Count() : 0;
}

void PrintWithDialog(HWND owner, const explain::Document& document, std::size_t figure) {
    const std::wstring title = WideFromUtf8(document.title);
    // All steps are printed when the core does not ask.
    bool allSteps = true;
    if (const explain::PrintQuestion question = explain::AskBeforePrinting(document); question.ask) {
        const int answer = AskSteps(owner, title, question);
        if (answer == IDCANCEL) {
            return;
        }
        allSteps = answer == IDNO;
    }
    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // Asks for a device context back and offers no page ranges, selection or current page.
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nStartPage = START_PAGE_GENERAL;
    // Where there is no printer, the dialog says so itself. Its library is
    // loaded now, not at start.
    using PrintDialogFunction = HRESULT(WINAPI*)(PRINTDLGEXW*);
    const HMODULE dialogs = LoadLibraryW(L"comdlg32.dll");
    const auto printDialog = dialogs ? reinterpret_cast<PrintDialogFunction>(
                                           reinterpret_cast<void*>(GetProcAddress(dialogs, "PrintDlgExW")))
                                     : nullptr;
    // A missing PrintDlgExW counts as a failed dialog, so nothing is printed.
    const HRESULT shown = printDialog ? printDialog(&dialog) : E_NOTIMPL;
    const HDC dc = dialog.hDC;
    // The device mode and names are freed whatever the outcome; only the device context is used.
    if (dialog.hDevMode) {
        GlobalFree(dialog.hDevMode);
    }
    if (dialog.hDevNames) {
        GlobalFree(dialog.hDevNames);
    }
    // Cancel and Apply print nothing; the device context is still deleted.
    if (FAILED(shown) || dialog.dwResultAction != PD_RESULT_PRINT || !dc) {
        if (dc) {
            DeleteDC(dc);
        }
        return;
    }
    DOCINFOW job{};
    job.cbSize = sizeof job;
    const std::wstring name = WideFromUtf8(explain::PrintName(document));  // and a saved PDF's file name
    job.lpszDocName = name.c_str();
    bool printed = false;
    if (StartDocW(dc, &job) > 0) {
        PrinterPages pages(dc);
        printed = PrintPages(pages, PaperOf(dc), document, figure, allSteps) > 0;
        // EndDoc only after every page succeeded; otherwise the job is aborted and counted as
        // failed.
        printed = printed ? EndDoc(dc) > 0 : (AbortDoc(dc), false);
    }
    DeleteDC(dc);
    // Shown for any failure, including StartDocW refusing the job.
    if (!printed) {
        MessageBoxW(owner, WideFromUtf8(form::kPrintFailed).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    }
}

}  // namespace zelvane::win32
