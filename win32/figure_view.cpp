/*
 * Hosts a figure in a child window that keeps a cached picture, a 32-bit top-down DIB section
 * filled by DrawInto through a Canvas, either in Paint on the window's thread or ahead of time on
 * a background thread started by Prepare. stale_ marks the picture as out of date after Show,
 * Select or a resize, and Paint redraws it when stale before copying the update rectangle to the
 * screen. Show, Select, Render, Prepare, Paint and WM_DESTROY all call Join first, so at most one
 * drawing thread runs and it is finished before the shown data or the pixels change hands. Clicks
 * and keys only report steps through onSelect.
 */
#include "figure_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "control_ids.h"
#include "figure_canvas.h"
#include "wide_text.h"
#include "window_procedure.h"

namespace zelvane::win32 {
FigureView* FigureView::Create(HWND parent, int id) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    // The class is registered once per process; a failed registration leaves the flag false, so
    // the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &FigureView::Procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_HAND);
        windowClass.lpszClassName = kFigureClass;
        registered = RegisterClassExW(&windowClass) != 0;
        if (!registered) {
            return nullptr;
        }
    }
    const HWND window = CreateWindowExW(0, kFigureClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    // The FigureView is read back from the window's user data; null when the window could not be
    // made.
    return window ? reinterpret_cast<FigureView*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

// Resets the selection and takes the figure's text alternative as the window text; the picture is
// redrawn at the next paint.
void FigureView::Show(const explain::Document* document, const explain::Figure* figure) {
    Join();
    document_ = document;
    figure_ = figure;
    selected_ = explain::kNoStep;
    SetWindowTextW(window_, figure ? WideFromUtf8(figure->alt).c_str() : L"");
    stale_ = true;
    InvalidateRect(window_, nullptr, FALSE);
}

// Selecting the current step again costs nothing; otherwise the picture goes stale.
void FigureView::Select(std::size_t step) {
    if (step != selected_) {
        Join();
        selected_ = step;
        stale_ = true;
        InvalidateRect(window_, nullptr, FALSE);
    }
}

LRESULT CALLBACK FigureView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchToObject<FigureView>(
        window, message, wParam, lParam, [](HWND made) { return new FigureView(made); },
        [](FigureView* self, UINT m, WPARAM w, LPARAM l) { return self->Handle(m, w, l); });
}

LRESULT FigureView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the picture covers the whole control
        case WM_SIZE:
            // Only marks the picture stale; the new size is drawn when the window is painted.
            stale_ = true;
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window_, nullptr, FALSE);  // the focus frame
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog manager to pass arrow keys and characters to this control instead of
            // using them for navigation.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(window_);
            if (!figure_) {
                return 0;
            }
            RECT client{};
            GetClientRect(window_, &client);
            // The pixel's middle, in figure units, as the figure is placed.
            const Placement placement = PlaceFigure(*figure_, client.right, client.bottom);
            // Example: a click on pixel (10, 20) with scale 2 and no offset lands at figure point
            // (5.25, 10.25).
            const explain::Point at = placement.ToFigure(GET_X_LPARAM(lParam) + 0.5, GET_Y_LPARAM(lParam) + 0.5);
            const std::size_t step = explain::StepAt(*figure_, at);
            // The click does not select by itself; the owner is expected to answer onSelect,
            // typically by calling Select.
            if (step != explain::kNoStep && onSelect) {
                onSelect(step);
            }
            return 0;
        }
        case WM_KEYDOWN:
            Walk(wParam);
            return 0;
        case WM_CHAR:
            if (wParam == 0x03 && onCopy) {  // Ctrl+C
                onCopy();
            }
            return 0;
        case WM_DESTROY:
            // The drawing thread writes into the DIB's bits, so it must finish before the bitmap
            // is deleted.
            Join();
            if (picture_) {
                DeleteObject(picture_);
                picture_ = nullptr;
            }
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

// The arrow keys walk through the division, a step at a time: Right and
// Down forwards, Left and Up back; Home and End go to the first and the
// last step. The first key of a walk starts at the first step.
void FigureView::Walk(WPARAM key) {
    if (!document_ || document_->steps.empty() || !onSelect) {
        return;
    }
    // Example with five steps: from 4, Right gives min(4, 5) = 4, unchanged, so onSelect is not
    // called; from no selection, Left gives 0.
    const std::size_t last = document_->steps.size() - 1;
    const bool none = selected_ == explain::kNoStep;
    std::size_t step = selected_;
    switch (key) {
        case VK_RIGHT:
        case VK_DOWN:
            step = none ? 0 : std::min(last, selected_ + 1);
            break;
        case VK_LEFT:
        case VK_UP:
            step = none || selected_ == 0 ? 0 : selected_ - 1;
            break;
        case VK_HOME:
            step = 0;
            break;
        case VK_END:
            step = last;
            break;
        default:
            return;
    }
    if (step != selected_) {
        onSelect(step);
    }
}

namespace {

// Draws a figure into pixels: on the view's thread, or on one of its own.
void DrawInto(void* bits, int width, int height, const explain::Document* document, const explain::Figure* figure,
              std::size_t selected) {
    // Without a canvas the pixels are filled with one value, so the picture is never left with
    // stale contents.
    if (const std::unique_ptr<Canvas> canvas = Canvas::OnPixels(bits, width, height)) {
        // The face is looked up only on the first draw and shared after; the static's
        // initialization is safe from either thread.
        static const std::wstring face = FigureFace();
        canvas->SetFace(face);
        canvas->Clear(explain::Ink::kPaper);
        if (figure && document) {
            canvas->Place(PlaceFigure(*figure, width, height));
            DrawFigure(*canvas, *document, *figure, selected);
        }
    } else {
        // No GDI+: a blank figure (its text alternative is still its name).
        auto* pixel = static_cast<std::uint32_t*>(bits);
        std::fill(pixel, pixel + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    }
}

}  // namespace

// Pixels of the control's size for the picture.
bool FigureView::Fit(int width, int height) {
    // The existing DIB is reused when the size is unchanged.
    if (picture_ && width == width_ && height == height_) {
        return true;
    }
    if (picture_) {
        DeleteObject(picture_);
        picture_ = nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as GDI+ writes its rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    picture_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    // The requested size is recorded even if creation failed; picture_ stays null then, so Paint
    // renders again on the next paint.
    width_ = width;
    height_ = height;
    return picture_ != nullptr;
}

// Draws the figure anew into the control's pixels.
void FigureView::Render(int width, int height) {
    // Synchronous drawing on the window's thread; stale_ is cleared even if no DIB could be made,
    // so a failure is not retried until something marks the picture stale.
    Join();
    if (Fit(width, height)) {
        // GDI may batch its own operations on the DIB; flushing first keeps them from landing
        // after GDI+ writes to the bits.
        GdiFlush();
        DrawInto(bits_, width, height, document_, figure_, selected_);
    }
    stale_ = false;
}

void FigureView::Prepare() {
    // Assigning to a std::thread that is still joinable terminates the program, so the previous
    // thread is always joined before a new one is started.
    Join();
    RECT client{};
    GetClientRect(window_, &client);
    // Nothing is drawn ahead for a fresh picture, an empty client area, a hidden window or a DIB
    // that cannot be made.
    if (!stale_ || client.right <= 0 || client.bottom <= 0 || !(GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE) ||
        !Fit(client.right, client.bottom)) {
        return;
    }
    GdiFlush();
    try {
        // The thread gets copies of the pointers and size, so later changes to the members do not
        // reach it; stale_ is cleared only once the thread has started.
        drawing_ = std::thread(DrawInto, bits_, width_, height_, document_, figure_, selected_);
        stale_ = false;
    } catch (const std::system_error&) {
        // No thread to be had: the picture is drawn when it is painted.
    }
}

// Waits for the background drawing, if any, to finish.
void FigureView::Join() {
    if (drawing_.joinable()) {
        drawing_.join();
    }
}

void FigureView::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right > 0 && client.bottom > 0) {
        Join();
        // A stale picture, a missing DIB or a size change forces a synchronous render; otherwise
        // the one drawn ahead by Prepare is shown.
        if (stale_ || !picture_ || client.right != width_ || client.bottom != height_) {
            Render(client.right, client.bottom);
        }
        if (picture_) {
            const HDC memory = CreateCompatibleDC(dc);
            const HGDIOBJ previous = SelectObject(memory, picture_);
            // Only the update rectangle is copied, from the same position in the picture.
            BitBlt(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                   paint.rcPaint.bottom - paint.rcPaint.top, memory, paint.rcPaint.left, paint.rcPaint.top, SRCCOPY);
            SelectObject(memory, previous);
            DeleteDC(memory);
        }
        if (GetFocus() == window_) {
            RECT frame = client;
            // The focus frame sits one pixel inside the edge, over the picture.
            InflateRect(&frame, -1, -1);
            DrawFocusRect(dc, &frame);
        }
    }
    EndPaint(window_, &paint);
}

}  // namespace zelvane::win32
