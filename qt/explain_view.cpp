/*
 * Shows an explain::Document in a window of its own: a scrollable lead column on the left
 * (notation, figure switch, print command, the FigureView wheel, summary and step list) and a
 * read-only plain text on the right, split by a QSplitter. Show loads a document, and every way of
 * picking a step (a click on the wheel, arrow keys on it, the list's current row, the caret on a
 * notebook line) ends in SelectStep, which updates the wheel, the notation, the list and the
 * text's marks together. Zoom keys and the Ctrl wheel reach eventFilter from every child, and
 * SetZoom then rescales the font, the split, the lead and the text formats. Printing builds a
 * separate QTextDocument at fixed sizes. FigureView paints the current figure and turns clicks and
 * keys into StepClicked and Walk signals.
 */
#include "explain_view.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "figure_painter.h"
#include "qt_description.h"

namespace zelvane {

using explain::BlockKind;
using explain::kNoStep;

// The step rows, made when the list shows them.
class StepModel : public QAbstractListModel {
public:
    explicit StepModel(QObject* parent) : QAbstractListModel(parent) {}
    // The pointer is swapped inside a model reset so the list drops its cached rows. The model
    // does not own the document; ExplainView passes its own member, which outlives the model's use
    // of it.
    void Show(const explain::Document* document) {
        beginResetModel();
        document_ = document;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        // A valid parent would be a child item, and a flat list has none; with no document there
        // are no rows.
        return parent.isValid() || !document_ ? 0 : static_cast<int>(document_->steps.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !document_) {
            return {};
        }
        // Row text is built only when the list asks for it, so a long period costs nothing until
        // its rows scroll into sight; the row is within the steps because rowCount bounds it.
        return QString::fromStdString(explain::StepText(*document_, static_cast<std::size_t>(index.row())));
    }

private:
    const explain::Document* document_ = nullptr;
};

namespace {

// A block's text as rich text: raised runs as <sup>, and the character at
// `mark` (UTF-16 units, or kNoStep) marked as the selected step's digit.
QString RichText(const explain::Block& block, std::size_t mark) {
    QString rich;
    // `at` is the byte offset into the UTF-8 text already consumed; `units` counts the UTF-16
    // units already written, which is what `mark` is measured in.
    std::size_t at = 0;
    std::size_t units = 0;
    const QString selection = ColourOf(explain::Ink::kSelection).name();  // "#rrggbb"
    auto piece = [&](std::size_t to, bool raised) {
        const QString text = QString::fromUtf8(block.text.data() + at, static_cast<qsizetype>(to - at));
        QString escaped;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QString c = QString(text.at(i)).toHtmlEscaped();
            // Each UTF-16 unit is escaped on its own so that the marked one can be wrapped.
            // Example: with mark 3 and a first piece of 2 units, the second piece wraps its unit
            // at i = 1, since 2 + 1 == 3.
            escaped += units + static_cast<std::size_t>(i) == mark
                           ? QStringLiteral("<span style=\"background-color:%1;color:#ffffff\">%2</span>").arg(selection, c)
                           : c;
        }
        units += static_cast<std::size_t>(text.size());
        rich += raised ? "<sup>" + escaped + "</sup>" : escaped;
        at = to;
    };
    // Spans are taken in the order given; each non-raised piece runs from the end of the previous
    // span to the start of the next.
    for (const explain::Span& span : block.raised) {
        piece(span.from, false);
        piece(span.to, true);
    }
    // The tail after the last raised span; with no spans the whole text is this one piece.
    piece(block.text.size(), false);
    return rich;
}

}  // namespace

ExplainView::ExplainView(QWidget* parent)
    : QWidget(parent, Qt::Window),
      lead_(new QWidget(this)),
      notation_(new QLabel(lead_)),
      switch_(new QWidget(lead_)),
      halves_(new QToolButton(switch_)),
      thirds_(new QToolButton(switch_)),
      print_(new QToolButton(lead_)),
      figure_(new FigureView(lead_)),
      summary_(new QLabel(lead_)),
      steps_(new QListView(lead_)),
      model_(new StepModel(this)),
      text_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("ExplainView"));
    // The splitter holds the scrolling lead on the left and the text on the right; layout margins
    // are zero so it fills the window.
    splitter_ = new QSplitter(Qt::Horizontal, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    auto* lead = new QVBoxLayout(lead_);
    lead->setContentsMargins(12, 10, 8, 8);
    notation_->setTextFormat(Qt::RichText);
    notation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notation_->setWordWrap(true);  // zoomed in, a long period goes on the next line
    lead->addWidget(notation_);
    auto* switchLayout = new QHBoxLayout(switch_);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    // The group makes the two figure buttons exclusive, so checking one unchecks the other.
    auto* group = new QButtonGroup(this);
    for (QToolButton* button : {halves_, thirds_}) {
        button->setCheckable(true);
        button->setAutoRaise(true);
        group->addButton(button);
        switchLayout->addWidget(button);
    }
    connect(halves_, &QToolButton::clicked, this, [this] { ShowFigure(firstFigure_); });
    // The second figure is taken to be the one right after the first in the document's figures;
    // the switch is visible only when the lead has more than one.
    connect(thirds_, &QToolButton::clicked, this, [this] { ShowFigure(firstFigure_ + 1); });
    bar_ = new QHBoxLayout;
    bar_->addWidget(switch_, 0, Qt::AlignLeft);
    bar_->addStretch();
    print_->setText(Utf8(form::kPrintCommand));
    print_->setAutoRaise(true);
    connect(print_, &QToolButton::clicked, this, &ExplainView::PrintWithDialog);
    bar_->addWidget(print_, 0, Qt::AlignRight);
    lead->addLayout(bar_);
    figure_->setAccessibleName(Utf8(form::kFigureName));
    lead->addWidget(figure_);
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::RichText);
    lead->addWidget(summary_);
    steps_->setModel(model_);
    steps_->setUniformItemSizes(true);  // rows are laid out only when they come into sight
    steps_->setAccessibleName(Utf8(form::kStepListName));
    // kStepsLeast is the list's least height at 100 %; SetZoom scales it, and ArrangeLead reserves
    // it below the wheel.
    steps_->setMinimumHeight(kStepsLeast);
    steps_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);  // what room is left, at least its least
    lead->addWidget(steps_, 1);
    // The lead scrolls when it is taller than the view: zoomed in, the
    // wheel grows instead of giving way to the larger text.
    scroll_ = new QScrollArea(splitter_);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The lead follows the viewport's width, and with no horizontal bar ArrangeLead alone decides
    // the column's width.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(lead_);
    // Watching the scroll area catches its resizes, on which the wheel's height is worked out
    // again.
    scroll_->installEventFilter(this);
    splitter_->addWidget(scroll_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != lead_ && lead_->isAncestorOf(now)) {
            // The whole control (the scroll area's own would show the list's current row only).
            const QRect place(now->mapTo(lead_, QPoint()), now->size());
            // Centre plus half the size (rounded up by one) as margins makes ensureVisible bring
            // the whole control into view, not just a point of it.
            scroll_->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1,
                                   place.height() / 2 + 1);
        }
    });

    text_->setObjectName(QStringLiteral("ExplanationText"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setAccessibleName(Utf8(form::kExplanationName));
    text_->document()->setDocumentMargin(12);
    splitter_->addWidget(text_);
    // When the window grows, the extra width goes to the text, not the lead.
    splitter_->setStretchFactor(1, 1);
    scroll_->setMinimumWidth(200);

    // Filtering these children lets Esc, zoom, print and copy work whichever of them has the
    // focus.
    for (QWidget* widget : std::initializer_list<QWidget*>{text_, figure_, steps_, halves_, thirds_}) {
        widget->installEventFilter(this);
    }
    setTabOrder(figure_, steps_);
    setTabOrder(steps_, text_);
    connect(figure_, &FigureView::StepClicked, this, &ExplainView::SelectStep);
    connect(figure_, &FigureView::Walk, this, [this](int by) {
        const auto last = static_cast<long long>(document_.steps.size()) - 1;
        // With nothing selected, walking forward starts before step 0 and walking back starts
        // after the last. Example with 5 steps: Walk(1) gives -1 + 1 = 0, Walk(-1) gives 5 - 1 =
        // 4; Home from step 2 sends Walk(-5), and -3 clamps to 0.
        const long long from = selected_ == kNoStep ? (by > 0 ? -1 : last + 1) : static_cast<long long>(selected_);
        SelectStep(static_cast<std::size_t>(std::clamp(from + by, 0LL, last)));
    });
    connect(steps_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    // SelectStep blocks this selection model's signals when it moves the row
                    // itself, so this does not loop back.
                    SelectStep(static_cast<std::size_t>(current.row()));
                }
            });
    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, &ExplainView::FollowTextCursor);
    // Zoom, as in the worksheet: Ctrl with Plus, Minus, 0 or the wheel.
    base_ = font();
    // Wheel events arrive at the viewports, not the scroll widgets, so those are watched too.
    for (QWidget* widget : std::initializer_list<QWidget*>{text_->viewport(), steps_->viewport(), lead_}) {
        widget->installEventFilter(this);
    }
    // The lead and a page's width of text; the pupil may make it as large as they like.
    resize(960, 640);
    SplitAtZoom();
}

// The lead's column as the zoom wants it; the pupil may move the splitter.
void ExplainView::SplitAtZoom() {
    // Before the window is laid out the splitter may still be tiny, so the window's width stands
    // in. Example: at 960 pixels and 100 %, least = min(300, 480) = 300, most = 640, and 960 × 2 /
    // 5 = 384, so the lead gets 384 and the text 576.
    const int width = splitter_->width() > 100 ? splitter_->width() : this->width();
    const int lead = form::LeadColumnWidth(width, zoom_ / 100.0);
    splitter_->setSizes({lead, width - lead});
}

// The wheel's height: as the column's width and the zoom want it, while
// the rest of the lead keeps its least room (form::LeadFigureHeight).
void ExplainView::ArrangeLead() {
    const QMargins margins = lead_->layout()->contentsMargins();
    const int spacing = lead_->layout()->spacing();
    // As wide as with the scroll bar shown, so that showing it changes nothing.
    const int column = scroll_->width() - scroll_->verticalScrollBar()->sizeHint().width() - margins.left() -
                       margins.right();
    // The lead's visible height inside the scroll area, without its margins: the `visible` and the
    // base of `room` for LeadFigureHeight.
    const int height = scroll_->height() - margins.top() - margins.bottom();
    // The notation a little larger than the text, bold; a long period's
    // smaller, down to the text's size, rather than wider than the lead.
    QFont large = font();
    large.setBold(true);
    large.setPointSizeF(font().pointSizeF() * 1.3);
    notation_->setFont(large);
    if (const int wide = notation_->minimumSizeHint().width(); wide > column) {
        // The size falls in proportion to the overflow but not below the body font. Example: a
        // 12-point body gives 15.6 points; a notation 500 pixels wide in a 400-pixel column drops
        // to 12.48.
        large.setPointSizeF(std::max(font().pointSizeF(), large.pointSizeF() * column / wide));
        notation_->setFont(large);
    }
    // The switch and the print command share a row while both fit in it.
    const bool apart = switch_->isVisibleTo(lead_) &&
                       switch_->sizeHint().width() + spacing + print_->sizeHint().width() > column;
    // Only when the switch is shown and the row overflows do the switch and print go one above the
    // other.
    bar_->setDirection(apart ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // `above` is what stands over the wheel and `below` what must still fit under it, the step
    // list counted only at its least height.
    const int above = notation_->heightForWidth(column) + spacing + bar_->sizeHint().height() + spacing;
    const int below = spacing + summary_->heightForWidth(column) + spacing + steps_->minimumHeight();
    const explain::Figure* figure = figure_->Current();
    const int figureHeight =
        figure ? form::LeadFigureHeight(figure->width, figure->height, column, height - above - below, height - above,
                                        zoom_ / 100.0)
               : 0;
    // FigureView's vertical size policy is Fixed, so this height is the one the layout gives it.
    figure_->setFixedHeight(figureHeight);
    // The scroll area sizes the lead by its preferred heights, which know
    // nothing of the wheel's: its least height, said outright.
    lead_->setMinimumHeight(margins.top() + above + figureHeight + below + margins.bottom());
}

ExplainView::~ExplainView() = default;

void ExplainView::Show(const explain::Document& document) {
    document_ = document;
    // A new document starts with no step selected, so the notation, list and marks start unmarked.
    selected_ = kNoStep;
    setWindowTitle(QString::fromStdString(document_.title));
    // Cleared rather than rebuilt: the copy handler rebuilds it only when it is empty.
    plain_.clear();  // made when it is first copied

    // The lead: the notation, the figure (and its switch), the sum.
    const bool lead = document_.lead > 0;
    lead_->setVisible(lead);
    firstFigure_ = 0;
    std::size_t figures = 0;
    summary_->clear();
    for (std::size_t i = 0; i < document_.lead; ++i) {
        const explain::Block& block = document_.blocks[i];
        if (block.kind == BlockKind::kFigure) {
            if (figures++ == 0) {
                firstFigure_ = block.figure;
            }
        } else if (block.kind == BlockKind::kParagraph) {
            // Each lead paragraph replaces the summary, so the last one is what shows.
            summary_->setText(RichText(block, kNoStep));
        }
    }
    switch_->setVisible(figures > 1);
    if (figures > 1) {
        halves_->setText(QString::fromStdString(document_.figures[firstFigure_].name));
        thirds_->setText(QString::fromStdString(document_.figures[firstFigure_ + 1].name));
        halves_->setChecked(true);
    }
    model_->Show(&document_);
    // Called before ShowFigure so the notation's height is known when the lead is arranged.
    ShowNotation();
    if (lead) {
        ShowFigure(firstFigure_);  // which arranges the lead, the notation in it
    }

    // Blocks cursorPositionChanged while the text is replaced and the caret moved, so
    // FollowTextCursor does not select a step.
    const QSignalBlocker blocker(text_);
    ranges_.clear();
    // PlainText fills ranges_ with the position of each part of the text; FormatText, SelectStep
    // and FollowTextCursor all read them.
    text_->setPlainText(QString::fromStdString(
        explain::PlainText(document_, &ranges_, {.raised = true, .apart = true})));
    FormatText();
    text_->moveCursor(QTextCursor::Start);
    // Drops the previous document's notebook marks.
    text_->setExtraSelections({});
}

// The text's parts: the title and headings in bold, formulas a little
// larger, preformatted lines and the notebook in a fixed-pitch font so that
// their columns stand, powers raised; all at the view's zoom.
void ExplainView::FormatText() {
    const double points = font().pointSizeF();
    QTextCursor cursor(text_->document());
    cursor.select(QTextCursor::Document);
    // All formats are cleared first so that running this again at a new zoom replaces the sizes
    // rather than stacking on them.
    cursor.setCharFormat(QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat title = bold;
    title.setFontPointSize(points * 1.25);
    QTextCharFormat notation;
    notation.setFontPointSize(points * 1.15);
    QTextCharFormat fixed;
    QFont fixedFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixedFont.setPointSizeF(points);
    // Only the properties set here are merged, so the fixed font does not reset the weight or
    // alignment of what it covers.
    fixed.setFont(fixedFont, QTextCharFormat::FontPropertiesSpecifiedOnly);
    QTextCharFormat raised;
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    for (const explain::TextRange& range : ranges_) {
        // A raised run wins over everything else, then the title, then the block kind; kinds not
        // listed keep the default format.
        const QTextCharFormat* format = range.raised                                      ? &raised
                                        : range.title                                     ? &title
                                        : range.kind == BlockKind::kHeading               ? &bold
                                        : range.kind == BlockKind::kNotation              ? &notation
                                        : range.kind == BlockKind::kLines ||
                                                  range.kind == BlockKind::kNotebook      ? &fixed
                                                                                          : nullptr;
        if (format) {
            // The range's offsets are used directly as positions in the QTextDocument.
            cursor.setPosition(static_cast<int>(range.from));
            cursor.setPosition(static_cast<int>(range.to), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(*format);
        }
    }
}

void ExplainView::SetZoom(int percent) {
    zoom_ = percent;
    QFont zoomed = base_;
    // From base_, so 150 % of a 10-point font is always 15 points, whatever zooms came before.
    zoomed.setPointSizeF(base_.pointSizeF() * zoom_ / 100);
    setFont(zoomed);
    steps_->setMinimumHeight(kStepsLeast * zoom_ / 100);
    SplitAtZoom();
    ArrangeLead();
    const QSignalBlocker blocker(text_);
    FormatText();
    // Resetting selected_ first makes SelectStep redo the step in full (it returns early for the
    // same step), marking the notebook lines again in the new formats.
    SelectStep(std::exchange(selected_, kNoStep));  // the notebook's marks anew
}

void ExplainView::ShowFigure(std::size_t index) {
    // Show clears the figure's selection shapes, so the step is selected again below; the lead is
    // arranged first because the wheel's height depends on this figure's proportions.
    figure_->Show(&document_, index);
    ArrangeLead();
    figure_->setAccessibleDescription(QString::fromStdString(document_.figures[index].alt));
    figure_->Select(selected_);
    (index == firstFigure_ ? halves_ : thirds_)->setChecked(true);
}

void ExplainView::ShowNotation() {
    if (document_.lead == 0) {
        notation_->clear();
        return;
    }
    // The notation is the document's first block; stepDigits maps a step to the position of its
    // digit there, and any selected_ outside that table marks nothing.
    const explain::Block& block = document_.blocks.front();
    notation_->setText(
        RichText(block, selected_ < block.stepDigits.size() ? block.stepDigits[selected_] : kNoStep));
}

void ExplainView::SelectStep(std::size_t step) {
    // Steps past the list are ignored; kNoStep itself is allowed and clears the selection.
    if (step != kNoStep && step >= document_.steps.size()) {
        return;
    }
    if (step == selected_) {
        return;
    }
    selected_ = step;
    figure_->Select(step);
    ShowNotation();
    {
        // Blocks currentChanged while the row moves, which would otherwise call SelectStep again.
        const QSignalBlocker blocker(steps_->selectionModel());
        if (step == kNoStep) {
            steps_->clearSelection();
        } else {
            const QModelIndex row = model_->index(static_cast<int>(step));
            steps_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
            steps_->scrollTo(row);
        }
    }
    // The notebook's lines of the step.
    QList<QTextEdit::ExtraSelection> marks;
    // Each notebook range's text lines are walked from its first block, one line per lineSteps
    // entry, marking every line whose entry equals the step.
    for (const explain::TextRange& range : ranges_) {
        if (range.raised || range.kind != BlockKind::kNotebook) {
            continue;
        }
        const explain::Block& block = document_.blocks[range.block];
        QTextBlock line = text_->document()->findBlock(static_cast<int>(range.from));
        for (std::size_t i = 0; i < block.lineSteps.size() && line.isValid(); ++i, line = line.next()) {
            if (block.lineSteps[i] == step) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(line);
                // From the start of the line to its end, so the mark covers the whole line.
                mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                mark.format.setBackground(ColourOf(explain::Ink::kSelection));
                mark.format.setForeground(Qt::white);
                marks << mark;
            }
        }
    }
    text_->setExtraSelections(marks);
}

// A caret put on a line of the notebook selects that line's step.
void ExplainView::FollowTextCursor() {
    const auto position = static_cast<std::size_t>(text_->textCursor().position());
    for (const explain::TextRange& range : ranges_) {
        if (!range.raised && range.kind == BlockKind::kNotebook && position >= range.from && position < range.to) {
            const explain::Block& block = document_.blocks[range.block];
            const int first = text_->document()->findBlock(static_cast<int>(range.from)).blockNumber();
            // The caret's line within the notebook is its block number minus that of the
            // notebook's first line; a line with no step selects nothing.
            const auto line = static_cast<std::size_t>(text_->textCursor().blockNumber() - first);
            if (line < block.lineSteps.size() && block.lineSteps[line] != kNoStep) {
                SelectStep(block.lineSteps[line]);
            }
            // Only the first notebook range that holds the caret is looked at.
            return;
        }
    }
}

// Esc closes the view; Ctrl+C with nothing selected copies the whole
// explanation as plain text.
bool ExplainView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && event->type() == QEvent::Resize) {
        // The event is not consumed, so the scroll area still resizes as usual.
        ArrangeLead();
    }
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // wheel_ keeps the part of a turn that is not yet a notch, so two 60-unit events from
            // a fine wheel make one zoom step.
            SetZoom(form::WheelZoom(zoom_, wheel->angleDelta().y(), wheel_));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Ctrl with = counts as zoom in too, since on many layouts Plus is that key shifted.
        if (key->matches(QKeySequence::ZoomIn) || (ctrl && key->key() == Qt::Key_Equal)) {
            SetZoom(form::ZoomStep(zoom_, 1));
            return true;
        }
        if (key->matches(QKeySequence::ZoomOut)) {
            SetZoom(form::ZoomStep(zoom_, -1));
            return true;
        }
        if (ctrl && key->key() == Qt::Key_0) {
            // A direction of 0 gives back 100 %.
            SetZoom(form::ZoomStep(zoom_, 0));
            return true;
        }
        if (key->matches(QKeySequence::Print)) {
            PrintWithDialog();
            return true;
        }
        // With a selection in the text, Ctrl+C falls through to the text's own copy; otherwise the
        // whole explanation goes to the clipboard.
        if (key->matches(QKeySequence::Copy) && !(watched == text_ && text_->textCursor().hasSelection())) {
            if (plain_.isEmpty()) {
                // Plain text with default options and no ranges, kept in plain_ until the next
                // Show.
                plain_ = QString::fromStdString(explain::PlainText(document_));
            }
            QApplication::clipboard()->setText(plain_);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// -------------------------------------------------------------- print ----

void ExplainView::PrintWithDialog() {
    // When nothing needs asking, every step is printed.
    bool allSteps = true;
    const explain::PrintQuestion question = explain::AskBeforePrinting(document_);
    if (question.ask) {
        QMessageBox box(QMessageBox::Question, windowTitle(), QString::fromStdString(question.question),
                        QMessageBox::Cancel, this);
        // Both answers use AcceptRole; Cancel, Esc or closing the box leave clickedButton as
        // neither of them, which cancels the print.
        QPushButton* few = box.addButton(QString::fromStdString(question.few), QMessageBox::AcceptRole);
        QPushButton* all = box.addButton(QString::fromStdString(question.all), QMessageBox::AcceptRole);
        box.setDefaultButton(few);
        box.exec();
        if (box.clickedButton() != few && box.clickedButton() != all) {
            return;
        }
        allSteps = box.clickedButton() == all;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The name is also what the print dialog offers as the PDF's file name.
    printer.setDocName(QString::fromStdString(explain::PrintName(document_)));  // and the PDF's file name
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        Print(printer, allSteps);
    }
}

// The page uses fixed point sizes from the unzoomed font, so the print is the same whatever the
// view's zoom.
void ExplainView::Print(QPrinter& printer, bool allSteps) const {
    QTextDocument page;
    QFont body = base_;
    body.setPointSizeF(10);
    page.setDefaultFont(body);
    QTextCursor cursor(&page);
    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat title = bold;
    title.setFontPointSize(14);
    QTextCharFormat notation = bold;
    notation.setFontPointSize(12);
    QTextCharFormat fixed = plain;
    QFont fixedFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixedFont.setPointSizeF(9);
    fixed.setFont(fixedFont);
    QTextBlockFormat paragraph;
    paragraph.setTopMargin(4);
    QTextBlockFormat line;
    // The first block takes over the document's initial empty block instead of inserting a new
    // one, so the page does not start with an empty line.
    bool first = true;
    auto block = [&](const QTextBlockFormat& format) {
        if (!first) {
            cursor.insertBlock(format);
        } else {
            cursor.setBlockFormat(format);
        }
        first = false;
    };
    // Raised spans are byte offsets into the UTF-8 text, inserted as superscript between the plain
    // pieces.
    auto text = [&](const explain::Block& b, const QTextCharFormat& format) {
        std::size_t at = 0;
        QTextCharFormat up = format;
        up.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        for (const explain::Span& span : b.raised) {
            cursor.insertText(QString::fromUtf8(b.text.data() + at, static_cast<qsizetype>(span.from - at)), format);
            cursor.insertText(QString::fromUtf8(b.text.data() + span.from, static_cast<qsizetype>(span.to - span.from)), up);
            at = span.to;
        }
        cursor.insertText(QString::fromUtf8(b.text.data() + at, static_cast<qsizetype>(b.text.size() - at)), format);
    };
    auto lines = [&](const auto& rows) {
        for (const auto& row : rows) {
            block(line);
            cursor.insertText(QString::fromStdString(row), fixed);
        }
    };

    block(paragraph);
    cursor.insertText(QString::fromStdString(document_.title), title);
    bool figureShown = false;
    for (const explain::Block& b : document_.blocks) {
        switch (b.kind) {
            case BlockKind::kHeading:
                block(paragraph);
                text(b, bold);
                break;
            case BlockKind::kParagraph:
                block(paragraph);
                text(b, plain);
                break;
            case BlockKind::kNotation:
                block(paragraph);
                text(b, notation);
                break;
            case BlockKind::kLines:
            case BlockKind::kNotebook:
                lines(b.lines);
                break;
            case BlockKind::kSteps: {
                // Short of all the steps, at most kPrintedSteps are printed; UnprintedSteps then
                // says what was left out and is empty when nothing was.
                const std::size_t count =
                    allSteps ? document_.steps.size() : std::min(document_.steps.size(), explain::kPrintedSteps);
                for (std::size_t i = 0; i < count; ++i) {
                    block(line);
                    cursor.insertText(QString::fromStdString(explain::StepText(document_, i)), fixed);
                }
                const std::string rest = explain::UnprintedSteps(document_, count);
                if (!rest.empty()) {
                    block(paragraph);
                    cursor.insertText(QString::fromStdString(rest), plain);
                }
                break;
            }
            case BlockKind::kFigure: {
                // The figure shown in the view (halves or thirds), once, in
                // the print palette, sharp at the printer's resolution.
                if (figureShown) {
                    break;
                }
                figureShown = true;
                // The figure is the one the view currently shows, not the block's own figure.
                const explain::Figure& figure = document_.figures[figure_->FigureIndex()];
                // Drawn at three times its size, then laid out at 0.85 of its units. Example: a
                // 400-unit wide figure becomes a 1200-pixel image placed 340 units wide.
                constexpr double kScale = 3;
                QImage image(static_cast<int>(figure.width * kScale), static_cast<int>(figure.height * kScale),
                             QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setFont(body);
                // Painted with no step selected and no selection shapes.
                PaintFigure(painter, figure, PlaceFigure(figure, QRectF(image.rect())), kNoStep, {}, true);
                painter.end();
                // The resource's name is the one the image format below refers to.
                page.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("figure")), image);
                block(paragraph);
                QTextImageFormat format;
                format.setName(QStringLiteral("figure"));
                format.setWidth(figure.width * 0.85);
                format.setHeight(figure.height * 0.85);
                cursor.insertImage(format);
                break;
            }
        }
    }
    page.print(&printer);
}

// ------------------------------------------------------------- figure ----

FigureView::FigureView(QWidget* parent) : QWidget(parent) {
    // StrongFocus lets the wheel take the focus by Tab and by click, so the arrow keys reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);  // its height is the lead's to say
}

// Only the selection shapes are cleared; the selected step stays until Select is called.
void FigureView::Show(const explain::Document* document, std::size_t figure) {
    document_ = document;
    figure_ = figure;
    selection_.clear();
    update();
}

void FigureView::Select(std::size_t step) {
    selected_ = step;
    const explain::Figure* figure = Current();
    // The selection shapes are worked out once per selection, not on each paint.
    selection_ = figure ? explain::Selection(*figure, *document_, step) : std::vector<explain::Shape>{};
    update();
}

const explain::Figure* FigureView::Current() const {
    // Null when there is no document or the index is past its figures; every method here then
    // draws or answers nothing.
    return document_ && figure_ < document_->figures.size() ? &document_->figures[figure_] : nullptr;
}

QPointF FigureView::ToWidget(explain::Point at) const {
    const explain::Figure* figure = Current();
    // The same PlaceFigure mapping on the widget's rectangle as painting uses, so a click lands on
    // what is drawn there.
    return figure ? PlaceFigure(*figure, QRectF(rect())).ToScreen(at) : QPointF();
}

explain::Point FigureView::ToFigure(QPointF at) const {
    const explain::Figure* figure = Current();
    return figure ? PlaceFigure(*figure, QRectF(rect())).ToFigure(at) : explain::Point{};
}

QSize FigureView::sizeHint() const {
    const explain::Figure* figure = Current();
    // The figure's own units as the preferred size; 400 by 400 while there is no figure.
    return figure ? QSize(static_cast<int>(figure->width), static_cast<int>(figure->height)) : QSize(400, 400);
}

void FigureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The paper is filled first, so a view without a figure still shows its background.
    painter.fillRect(rect(), ColourOf(explain::Ink::kPaper));
    const explain::Figure* figure = Current();
    if (!figure) {
        return;
    }
    PaintFigure(painter, *figure, PlaceFigure(*figure, QRectF(rect())), selected_, selection_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void FigureView::mousePressEvent(QMouseEvent* event) {
    // The focus moves to the wheel even when the click hits no step, so the keys act on it next.
    setFocus(Qt::MouseFocusReason);
    const explain::Figure* figure = Current();
    if (!figure) {
        return;
    }
    const std::size_t step = explain::StepAt(*figure, ToFigure(event->position()));
    if (step != kNoStep) {
        emit StepClicked(step);
    }
}

void FigureView::keyPressEvent(QKeyEvent* event) {
    const int steps = document_ ? static_cast<int>(document_->steps.size()) : 0;
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            emit Walk(1);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            emit Walk(-1);
            break;
        case Qt::Key_Home:
            // Home and End walk by the whole step count, which ExplainView's clamp turns into the
            // first and the last step.
            emit Walk(-steps);
            break;
        case Qt::Key_End:
            emit Walk(steps);
            break;
        default:
            // Other keys go to QWidget, so the filtered ones (Esc, zoom, copy) still reach
            // ExplainView.
            QWidget::keyPressEvent(event);
    }
}

}  // namespace zelvane
