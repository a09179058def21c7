/*
 * Lays out and draws the lead texts that the explain view sets itself, and builds the fonts and
 * the screen-reader text for them. LeadTextOf turns a block into UTF-16 text with its raised
 * spans, and SpokenText gives the same block as plain text with "^" before each raised run.
 * LayOutLeadText cuts the text into pieces, measures each piece in its own font and places it on a
 * line. It then draws the pieces only when asked, so one call can just measure the height and a
 * later call can paint.
 */
#include "lead_text.h"

#include <algorithm>
#include <string_view>

#include "form_description.h"
#include "wide_text.h"

namespace zelvane::win32 {
namespace {

// A run of text between two neighbouring cuts, UTF-16 [from, to). It holds its font choice,
// whether it is the marked character, whether a line may break after it, its measured width and
// its place on a line.
struct Piece {
    std::size_t from, to;
    bool raised, marked, endsWord;
    int width = 0;
    int x = 0, line = 0;
};

}  // namespace

HFONT ViewFont(int points, int dpi, bool bold) {
    LOGFONTW font{};
    // A negative height asks for character height in logical units, for example 12 points at 96
    // dpi gives -16.
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = bold ? FW_BOLD : form::kFontWeight;
    font.lfCharSet = static_cast<BYTE>(form::kFontCharset);
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = CLEARTYPE_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    // Copies at most LF_FACESIZE - 1 units, so the zero-initialised last unit stays as the
    // terminator.
    WideFromUtf8(form::kFontFamily).copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

LeadText LeadTextOf(const explain::Block& block) {
    LeadText lead;
    lead.text = WideFromUtf8(block.text);
    for (const explain::Span& span : block.raised) {
        const std::string_view text = block.text;
        // Each span's byte offsets become the length of the text before them, measured with
        // explain::Utf16Units, so they index lead.text.
        lead.raised.emplace_back(explain::Utf16Units(text.substr(0, span.from)),
                                 explain::Utf16Units(text.substr(0, span.to)));
    }
    return lead;
}

std::wstring SpokenText(const explain::Block& block) {
    std::string spoken;
    std::size_t at = 0;
    for (const explain::Span& span : block.raised) {
        // Spans are taken in their stored order, each starting at or after the one before, for
        // example "x2" with a raised span at 1 gives "x^2".
        spoken.append(block.text, at, span.from - at);
        spoken += '^';
        at = span.from;
    }
    spoken.append(block.text, at);
    return WideFromUtf8(spoken);
}

int LayOutLeadText(HDC dc, const LeadText& lead, const LeadFonts& fonts, const RECT& box, bool wrap, std::size_t mark,
                   bool draw, COLORREF colour) {
    const std::wstring& text = lead.text;
    const std::size_t n = text.size();
    // Pieces end where a raised run, the marked character or (wrapped) a
    // word ends.
    std::vector<std::size_t> cuts = {0, n};
    for (const auto& [from, to] : lead.raised) {
        cuts.push_back(std::min(from, n));
        cuts.push_back(std::min(to, n));
    }
    if (mark < n) {
        cuts.push_back(mark);
        // A surrogate pair is marked whole, so the highlight never splits a character.
        cuts.push_back(mark + 1 < n && IS_HIGH_SURROGATE(text[mark]) ? mark + 2 : mark + 1);
    }
    const HGDIOBJ previousFont = SelectObject(dc, fonts.normal);
    // A word wider than the line (a long period, zoomed in) may break
    // between any two of its characters.
    std::vector<std::size_t> breaks;
    // The loop runs to i == n so that the last word, which has no blank after it, is measured too.
    for (std::size_t i = 0, start = 0; wrap && i <= n; ++i) {
        if (i < n && text[i] != L' ') {
            continue;
        }
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str() + start, static_cast<int>(i - start), &size);
        if (size.cx > box.right - box.left) {
            for (std::size_t at = start + 1; at < i; ++at) {
                // Never breaks between the two halves of a surrogate pair.
                if (!IS_LOW_SURROGATE(text[at])) {
                    breaks.push_back(at);
                }
            }
        }
        if (i < n) {
            cuts.push_back(i + 1);
        }
        start = i + 1;
    }
    // The breaks are pushed in rising order, which the binary_search below relies on.
    cuts.insert(cuts.end(), breaks.begin(), breaks.end());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    TEXTMETRICW normal{};
    GetTextMetricsW(dc, &normal);
    SelectObject(dc, fonts.raised);
    TEXTMETRICW small{};
    GetTextMetricsW(dc, &small);
    // A raised run's baseline is lifted by two fifths of the ascent; a line
    // with one gets the room its top needs.
    const int lift = normal.tmAscent * 2 / 5;
    // For example, an ascent of 20 gives a lift of 8, and with a raised ascent of 14 the room is 8
    // + 14 - 20 = 2.
    const int room = lead.raised.empty() ? 0 : std::max(0, static_cast<int>(lift + small.tmAscent - normal.tmAscent));
    const int lineHeight = normal.tmHeight + room;

    std::vector<Piece> pieces;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        // The mark is itself a cut, so at most one piece starts there and is marked.
        Piece piece{cuts[k], cuts[k + 1], false, cuts[k] == mark, false};
        for (const auto& [from, to] : lead.raised) {
            piece.raised = piece.raised || (piece.from >= from && piece.to <= to);
        }
        // A piece ends a word after a blank or at a forced break inside an overlong word.
        piece.endsWord = text[piece.to - 1] == L' ' || std::binary_search(breaks.begin(), breaks.end(), piece.to);
        SelectObject(dc, piece.raised ? fonts.raised : fonts.normal);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str() + piece.from, static_cast<int>(piece.to - piece.from), &size);
        piece.width = size.cx;
        pieces.push_back(piece);
    }

    // Word by word onto lines; a word that does not fit starts a new one.
    const int width = box.right - box.left;
    int x = 0;
    int line = 0;
    for (std::size_t k = 0; k < pieces.size();) {
        std::size_t end = k;
        int word = 0;
        while (end < pieces.size()) {
            word += pieces[end].width;
            if (pieces[end++].endsWord) {
                break;
            }
        }
        int trailing = 0;
        // A word's trailing blank may hang past the right edge, so its width is left out of the
        // fit test.
        if (text[pieces[end - 1].to - 1] == L' ') {
            SelectObject(dc, pieces[end - 1].raised ? fonts.raised : fonts.normal);
            SIZE space{};
            GetTextExtentPoint32W(dc, L" ", 1, &space);
            trailing = space.cx;
        }
        // With x > 0, a word that is wider than the line still takes a line of its own instead of
        // wrapping forever.
        if (wrap && x > 0 && x + word - trailing > width) {
            x = 0;
            ++line;
        }
        for (; k < end; ++k) {
            pieces[k].x = x;
            pieces[k].line = line;
            x += pieces[k].width;
        }
    }

    if (draw) {
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const UINT previousAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
        const COLORREF ink = colour == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : colour;
        const COLORREF previousColour = SetTextColor(dc, ink);
        const explain::Rgb selection = explain::Colour(explain::Ink::kSelection);
        for (const Piece& piece : pieces) {
            const int top = box.top + piece.line * lineHeight;
            // Every line keeps the extra room, so raised runs on any line fit under the line
            // above.
            const int baseline = top + room + normal.tmAscent - (piece.raised ? lift : 0);
            if (piece.marked) {
                const RECT mark{box.left + piece.x - 1, top, box.left + piece.x + piece.width + 1, top + lineHeight};
                const HBRUSH brush = CreateSolidBrush(RGB(selection.red, selection.green, selection.blue));
                FillRect(dc, &mark, brush);
                DeleteObject(brush);
                // The marked character is drawn white on the selection fill, and the ink is
                // restored after it.
                SetTextColor(dc, RGB(255, 255, 255));
            }
            SelectObject(dc, piece.raised ? fonts.raised : fonts.normal);
            TextOutW(dc, box.left + piece.x, baseline, text.c_str() + piece.from, static_cast<int>(piece.to - piece.from));
            if (piece.marked) {
                SetTextColor(dc, ink);
            }
        }
        SetTextColor(dc, previousColour);
        SetTextAlign(dc, previousAlign);
        SetBkMode(dc, previousMode);
    }
    SelectObject(dc, previousFont);
    // Empty text yields no pieces, so the height is still one line.
    return (line + 1) * lineHeight;
}

}  // namespace zelvane::win32
