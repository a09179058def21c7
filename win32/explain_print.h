// The explanation printed for a handout: laid out for A4 in black and
// white, page after page on a device context. The title, then the blocks
// in order: the notation, the figure the view shows (drawn by the same
// calls as on screen, in the print colours, about 9 cm wide), the summary,
// the sections with their headings in bold, the fixed-pitch lines and the
// notebook division, and the steps: the first kPrintedSteps of them, with
// the line saying how many more there are, or all of them.
#pragma once

#include <windows.h>

#include <cstddef>

#include "explain.h"

namespace zelvane::win32 {

// Where the pages go: each is begun on a device context and ended again.
// The printer's pages, or metafiles.
class Pages {
public:
    virtual ~Pages() = default;
    virtual HDC Begin() = 0;  // null: the page could not be begun
    virtual bool End() = 0;
};

// A page in a device's units: its resolution, and the box the text fills
// (A4 less margins of 2 cm, within what the device can print).
struct Paper {
    int dpiX = 96, dpiY = 96;
    RECT text{};
};

// The paper of a printer's device context, whose units start at the
// corner of what it can print.
Paper PaperOf(HDC printer);
// A4 at a resolution, its units starting at the paper's corner.
Paper A4(int dpi);

// Prints the document; `figure` is the index of the figure the view shows.
// Returns the number of pages, or 0 when a page could not be begun or ended.
int PrintPages(Pages& pages, const Paper& paper, const explain::Document& document, std::size_t figure,
               bool allSteps);

// The view's print command: for a long division, asks first whether to
// print the first steps or all of them; then the common Print dialog, then
// the pages, and a message when the printer does not take them.
void PrintWithDialog(HWND owner, const explain::Document& document, std::size_t figure);

}  // namespace zelvane::win32
