// The document as every front end takes it: the explanation's entry points,
// the step rows, and the plain text with the ranges of its parts.
#include <cstring>
#include <string_view>

#include "writer.h"

namespace zelvane::explain {
namespace {

using detail::Analysis;

// One step row, put together in a small buffer and appended at once: the
// plain text of the longest period holds some ten thousand of them.
void AppendStep(std::string& out, const Document& document, size_t index) {
    // The row is built in a fixed buffer and clamped to it. `text` copies only what still fits,
    // and `number` takes `to_chars`'s returned pointer. If a number does not fit, that pointer is
    // `end`, so the rest of the row writes nothing and the row is cut short instead of overrunning
    // `row`.
    const Step& step = document.steps[index];
    char row[320];  // the longest row, with 10-digit numbers, takes under 300 bytes
    char* const end = row + sizeof row;
    char* at = row;
    auto text = [&](std::string_view piece) {
        const size_t count = std::min(piece.size(), static_cast<size_t>(end - at));
        std::memcpy(at, piece.data(), count);
        at += count;
    };
    auto number = [&](int64_t value) { at = std::to_chars(at, end, value).ptr; };
    // With remainder 1, digit 1, divisor 7 and next 3, the row reads "Стъпка 1: 1 · 10 = 1 · 7 + 3
    // → цифра 1, остатък 3". The step's number is the index plus one.
    text("Стъпка ");
    number(static_cast<int64_t>(index + 1));
    text(": ");
    number(step.remainder);
    text(" · 10 = ");
    number(step.digit);
    text(" · ");
    number(document.divisor);
    text(" + ");
    number(step.next);
    text(" → цифра ");
    number(step.digit);
    text(", остатък ");
    number(step.next);
    // Only the closing step of a periodic division has `repeats` set, and that branch wins over
    // the `next == 0` ending. A terminating division's last step gets the second suffix instead.
    if (step.repeats != 0) {
        text(" — остатъкът ");
        number(step.remainder);
        text(" е същият като на стъпка ");
        number(static_cast<int64_t>(step.repeats));
        text(": оттук цифрите се повтарят");
    } else if (step.next == 0) {
        text(": деленето свършва");
    }
    // The whole row goes into `out` with one append, whatever its length.
    out.append(row, at);
}

}  // namespace

// Before any successful Calculate, the document is only a title and one paragraph. It has no
// steps, `divisor` stays 0, and `facts.kind` keeps its default.
Document Explain(const FormState& form) {
    if (!form.LastCalculation()) {
        Document document;
        document.title = "Обяснение";
        Block& block = document.blocks.emplace_back();
        block.kind = BlockKind::kParagraph;
        block.text = "Въведете числител и знаменател и натиснете „Изчисли“ — тогава тук ще се появи обяснение на дробта.";
        return document;
    }
    return Explain(*form.LastCalculation());
}

// The Writer runs on the analysis first. The steps and facts are moved out of the analysis only
// after `Write` returns. `divisor` is the reduced denominator d′ shared by every step.
Document Explain(const CalculatedFraction& fraction) {
    Analysis analysis = detail::Analyze(fraction);
    Document document;
    detail::Writer(analysis, document).Write();
    document.divisor = analysis.facts.reducedDenominator;
    document.steps = std::move(analysis.steps);
    document.facts = std::move(analysis.facts);
    return document;
}

// An index at or past the last step gives an empty string rather than reading past `steps`.
std::string StepText(const Document& document, std::size_t index) {
    std::string text;
    if (index < document.steps.size()) {
        AppendStep(text, document, index);
    }
    return text;
}

namespace {

void AppendStepRows(std::string& out, const Document& document, std::size_t first = 0,
                    std::size_t count = SIZE_MAX) {
    // `end` never passes the last step, even for the default `count` of SIZE_MAX. For example,
    // with 10 steps, first 8 and count 5, end = 8 + min(5, 2) = 10. A `first` past the end leaves
    // end = first, so the loop does not run.
    const std::size_t end = first + std::min(count, document.steps.size() - std::min(first, document.steps.size()));
    for (std::size_t i = first; i < end; ++i) {
        AppendStep(out, document, i);
        out += '\n';
    }
}

}  // namespace

PrintQuestion AskBeforePrinting(const Document& document) {
    PrintQuestion question;
    const std::size_t steps = document.steps.size();
    // At most kPrintedSteps steps print whole without asking. The returned question keeps `ask`
    // false and its texts empty.
    if (steps <= kPrintedSteps) {
        return question;
    }
    // About fifty rows of steps fit on an A4 page.
    const std::size_t pages = (steps + 49) / 50;
    question.ask = true;
    question.question = detail::Cat("Деленето има ", detail::Steps(steps), " — всичките заемат около ", pages,
                                    " страници. Да се отпечатат ли само първите ", kPrintedSteps, "?");
    question.few = detail::Cat("Първите ", kPrintedSteps);
    question.all = detail::Cat("Всички ", steps);
    return question;
}

std::string PrintName(const Document& document) {
    std::string name;
    for (const char c : document.title) {
        // Slashes become '-' and the other characters a file name cannot hold are dropped, along
        // with control bytes below 32. Bytes of 128 and above pass unchanged, so Cyrillic UTF-8
        // survives. For example, "Обяснение: 1/17" becomes "Обяснение 1-17".
        if (c == '/' || c == '\\') {
            name += '-';
        } else if (static_cast<unsigned char>(c) >= 32 && std::string_view(":*?\"<>|").find(c) == std::string_view::npos) {
            name += c;
        }
    }
    return name;
}

std::string UnprintedSteps(const Document& document, std::size_t printed) {
    const std::size_t steps = document.steps.size();
    // When all steps are printed (`printed` at or past the count), there is no trailing line.
    if (printed >= steps) {
        return {};
    }
    return detail::Cat("… и още ", detail::Steps(steps - printed), " — те са в обяснението на екрана.");
}

std::string StepRows(const Document& document, std::size_t first, std::size_t count) {
    std::string rows;
    // Reserving about 100 bytes per row is an estimate. The clamp to the step count keeps a huge
    // `count` from reserving beyond the rows that exist.
    rows.reserve(std::min(count, document.steps.size()) * 100);
    AppendStepRows(rows, document, first, count);
    return rows;
}

std::string PlainText(const Document& document, std::vector<TextRange>* ranges, TextOptions options) {
    // The reservation estimates the final size. It allows about 100 bytes per step row unless the
    // rows are left out (`apart`), each block's text plus two line ends, and each line plus its
    // end.
    std::size_t size = document.title.size() + 1 + (options.apart ? 0 : document.steps.size() * 100);
    for (const Block& block : document.blocks) {
        size += block.text.size() + 2 + block.raised.size();
        for (const std::string& line : block.lines) {
            size += line.size() + 1;
        }
    }
    std::string text;
    text.reserve(size);
    // UTF-16 units of the text so far, counted as parts are finished.
    std::size_t counted = 0;
    std::size_t units = 0;
    // Each call converts only the bytes appended since the previous call, so counting stays linear
    // in the text's size. It assumes `text` only grows between calls.
    const auto unitsSoFar = [&] {
        units += Utf16Units(std::string_view(text).substr(counted));
        counted = text.size();
        return units;
    };
    const auto part = [&](BlockKind kind, bool title, std::size_t from, std::size_t index) {
        if (ranges) {
            ranges->push_back({kind, title, from, unitsSoFar(), false, index});
        }
    };
    text += document.title;
    text += '\n';
    // The title's range starts at 0 and includes its line end.
    part(BlockKind::kHeading, true, 0, kNoStep);
    bool afterHeading = false;
    std::vector<TextRange> raised;
    for (std::size_t index = options.apart ? document.lead : 0; index < document.blocks.size(); ++index) {
        const Block& block = document.blocks[index];
        // A blank line goes before every block except the one right after a heading, so a heading
        // stays attached to what it introduces.
        if (!afterHeading) {
            text += '\n';
        }
        afterHeading = block.kind == BlockKind::kHeading;
        // `from` is taken after the blank line, so a block's range starts at its own text.
        const std::size_t from = ranges ? unitsSoFar() : 0;
        raised.clear();
        switch (block.kind) {
            case BlockKind::kHeading:
            case BlockKind::kParagraph:
            case BlockKind::kNotation: {
                std::size_t at = 0;
                // The spans are taken to be ascending, non-overlapping and inside `text`, since
                // each append starts at the previous span's end. Without raised output, a '^'
                // marks each run, as in "10^6".
                for (const Span& span : block.raised) {
                    text.append(block.text, at, span.from - at);
                    if (!options.raised) {
                        text += '^';
                    }
                    const std::size_t start = ranges ? unitsSoFar() : 0;
                    text.append(block.text, span.from, span.to - span.from);
                    if (ranges && options.raised) {
                        // Raised ranges are gathered here and added after the block's own range,
                        // whose end is only known once the block is written.
                        raised.push_back({block.kind, false, start, unitsSoFar(), true, index});
                    }
                    at = span.to;
                }
                text.append(block.text, at);
                text += '\n';
                break;
            }
            case BlockKind::kLines:
            case BlockKind::kNotebook:
                for (const std::string& line : block.lines) {
                    text += line;
                    text += '\n';
                }
                break;
            case BlockKind::kSteps:
                if (options.apart) {
                    text += block.text;
                    text += '\n';
                } else {
                    // Without `apart`, the full rows stand in place of the block, each ended by
                    // '\n'.
                    AppendStepRows(text, document);
                }
                break;
            case BlockKind::kFigure:
                // A figure contributes only its text alternative.
                text += document.figures[block.figure].alt;
                text += '\n';
                break;
        }
        part(block.kind, false, from, index);
        if (ranges) {
            ranges->insert(ranges->end(), raised.begin(), raised.end());
        }
    }
    return text;
}

}  // namespace zelvane::explain
