/*
 * Puts a long script on screen before its editor is full. The bytes are split into line offsets, a
 * light view paints the lines in sight, and its first paint starts a timer that copies the lines
 * into the editor slice by slice. When the last line is in, or sooner if a key or mouse event asks
 * for the editor, the fill is completed and the editor takes over the scroll position. The view
 * reads the area's line table through a pointer, which is taken away before the table is emptied.
 */
#include "script_text_view.h"

#include "game_text.h"
#include "guarded_text_edit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace cmq {
namespace {

// The editor's own margin around its document, so that the text does not move at the swap.
constexpr qreal Margin = 4;
// A text this short goes into the editor at once, well within a frame.
constexpr size_t ImmediateLines = 1500;
// Each slice of the background fill stops after this long, leaving the frame to the window.
constexpr qint64 SliceMilliseconds = 4;
// The clock is read only between steps, so a slice can overrun by one step. 10000 lines take 79
// steps, the last of 16 lines.
constexpr size_t LinesPerStep = 128;

} // namespace

// Records where each line starts. "a\nb" gives 0, 2, 4, so two lines; empty bytes give 0, 1, so
// one empty line, and a final LF leaves an empty last line.
TextLines::TextLines(std::string bytes) : bytes_(std::move(bytes)) {
    starts_.clear();
    starts_.reserve(bytes_.size() / 16 + 2);
    starts_.push_back(0);
    const char* data = bytes_.data();
    const size_t size = bytes_.size();
    size_t start = 0;
    while (const void* found = std::memchr(data + start, '\n', size - start)) {
        const size_t end = static_cast<size_t>(static_cast<const char*>(found) - data);
        // A CR before the LF is counted too, so the longest length can be one more than what Line
        // returns.
        longest_ = std::max(longest_, end - start);
        start = end + 1;
        starts_.push_back(start);
    }
    longest_ = std::max(longest_, size - start);
    // One past the end, so that Line can take one off the next start for the last line as for the
    // others.
    starts_.push_back(size + 1);
}

// index must be below Count(). The result points into bytes_ and does not outlive it.
std::string_view TextLines::Line(size_t index) const {
    const size_t begin = starts_[index];
    size_t end = starts_[index + 1] - 1;
    // The first test keeps an empty first line from reading the byte before the buffer.
    if (end > begin && bytes_[end - 1] == '\r') {
        --end;
    }
    return std::string_view(bytes_).substr(begin, end - begin);
}

ScriptTextView::ScriptTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
}

// Clearing painted_ makes the next paint emit FirstPainted again, once for each table set.
void ScriptTextView::SetLines(const TextLines* lines) {
    lines_ = lines;
    painted_ = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

int ScriptTextView::FirstLine() const {
    return verticalScrollBar()->value();
}

// Counts whole rows, rounded down but at least one, so that a tiny viewport still gives a usable
// page step.
int ScriptTextView::RowsInSight() const {
    const qreal spacing = QFontMetricsF(font()).lineSpacing();
    return std::max(1, static_cast<int>((viewport()->height() - Margin) / spacing));
}

// The vertical bar counts lines, the horizontal one pixels. With 100 lines and 25 rows the top
// line goes up to 75, which leaves the last line fully in sight.
void ScriptTextView::UpdateScrollBars() {
    const int count = lines_ == nullptr ? 0 : static_cast<int>(lines_->Count());
    const int rows = RowsInSight();
    verticalScrollBar()->setRange(0, std::max(0, count - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    // One byte is one character, and the font is a typewriter's.
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M'));
    const size_t longest = lines_ == nullptr ? 0 : lines_->LongestLine();
    const int width =
        static_cast<int>(std::ceil(static_cast<qreal>(longest) * advance + 2 * Margin));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

void ScriptTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (lines_ != nullptr) {
        const QFontMetricsF metrics(font());
        const qreal spacing = metrics.lineSpacing();
        const qreal x = Margin - horizontalScrollBar()->value();
        const size_t first = static_cast<size_t>(FirstLine());
        // One row more than fits whole, for the line cut off at the bottom edge.
        const size_t last =
            std::min(lines_->Count(), first + static_cast<size_t>(RowsInSight()) + 1);
        painter.setPen(palette().color(QPalette::Text));
        for (size_t i = first; i < last; ++i) {
            const qreal baseline =
                Margin + static_cast<qreal>(i - first) * spacing + metrics.ascent();
            painter.drawText(QPointF(x, baseline), ToDisplayText(lines_->Line(i)));
        }
    }
    // The painter is still open on the viewport here; the connected StartSlices only sets timers
    // and leaves the filling to the event loop.
    if (!painted_) {
        painted_ = true;
        emit FirstPainted();
    }
}

void ScriptTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void ScriptTextView::scrollContentsBy(int, int) {
    viewport()->update();
}

// The signal runs FinishLoading before emit returns, so the target holds the whole text when the
// event reaches it.
void ScriptTextView::HandOver(QEvent* event, QWidget* target) {
    emit EditWanted();
    if (target == nullptr || !target->isVisible()) {
        event->ignore();
        return;
    }
    // The target gets a copy, and its answer is carried back, so an event the editor ignores is
    // ignored here too.
    const std::unique_ptr<QEvent> copy(event->clone());
    QCoreApplication::sendEvent(target, copy.get());
    event->setAccepted(copy->isAccepted());
}

void ScriptTextView::keyPressEvent(QKeyEvent* event) {
    // Escape belongs to the dialog; finishing the text just to close it would be wasted.
    if (event->key() == Qt::Key_Escape || editor_ == nullptr) {
        event->ignore();
        return;
    }
    HandOver(event, editor_);
}

void ScriptTextView::inputMethodEvent(QInputMethodEvent* event) {
    HandOver(event, editor_);
}

// Mouse events go to the editor's viewport, which is where a scroll area receives them, while keys
// go to the editor itself.
void ScriptTextView::mousePressEvent(QMouseEvent* event) {
    HandOver(event, editor_ == nullptr ? nullptr : editor_->viewport());
}

void ScriptTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    HandOver(event, editor_ == nullptr ? nullptr : editor_->viewport());
}

void ScriptTextView::contextMenuEvent(QContextMenuEvent* event) {
    HandOver(event, editor_ == nullptr ? nullptr : editor_->viewport());
}

// On false Qt delivers Tab as an ordinary key press, which keyPressEvent then hands over.
bool ScriptTextView::focusNextPrevChild(bool) {
    return false;
}

ScriptTextArea::ScriptTextArea(QWidget* parent) : QStackedWidget(parent) {
    editor_ = new GuardedPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("txtScript"));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_ = new ScriptTextView(this);
    view_->setObjectName(QStringLiteral("txtScriptView"));
    view_->SetEditor(editor_);
    addWidget(editor_);
    addWidget(view_);
    // The editor stays shown under the view: showing it anew would lay out the whole text
    // again for its first size, in one frame.
    static_cast<QStackedLayout*>(layout())->setStackingMode(QStackedLayout::StackAll);
    view_->setAutoFillBackground(true);
    view_->hide();
    setCurrentWidget(editor_);
    // At zero the timer fires once the pending window events are handled, so input and paints get
    // their turn between slices.
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, &ScriptTextArea::FillSlice);
    connect(view_, &ScriptTextView::EditWanted, this, &ScriptTextArea::FinishLoading);
    connect(view_, &ScriptTextView::FirstPainted, this, &ScriptTextArea::StartSlices);
}

QPlainTextEdit* ScriptTextArea::Editor() const {
    return editor_;
}

void ScriptTextArea::SetText(std::string bytes) {
    slices_.stop();
    editor_->clear();
    // The fill is not the user's to undo.
    editor_->document()->setUndoRedoEnabled(false);
    lines_ = TextLines(std::move(bytes));
    nextLine_ = 0;
    // Made after the clear, this cursor moves along with what it inserts and so stays at the end
    // for the next step.
    end_ = QTextCursor(editor_->document());
    loading_ = true;
    if (lines_.Count() <= ImmediateLines) {
        FinishLoading();
        return;
    }
    view_->SetLines(&lines_);
    // Under the view it must not take the focus, or keys would go into half a text.
    editorFocus_ = editor_->focusPolicy();
    editor_->setFocusPolicy(Qt::NoFocus);
    view_->show();
    setCurrentWidget(view_);
}

// Runs on the view's first paint. A paint with no fill pending, or with the timer already running,
// starts nothing.
void ScriptTextArea::StartSlices() {
    if (!loading_ || slices_.isActive()) {
        return;
    }
    // After this paint has reached the screen, so that the first sight waits for nothing.
    QTimer::singleShot(0, this, &ScriptTextArea::FirstShown);
    slices_.start();
}

void ScriptTextArea::FillSlice() {
    QElapsedTimer clock;
    clock.start();
    const size_t count = lines_.Count();
    while (nextLine_ < count && clock.elapsed() < SliceMilliseconds) {
        AppendLines(std::min(count, nextLine_ + LinesPerStep));
    }
    if (nextLine_ == count) {
        SwapIn();
    }
}

void ScriptTextArea::AppendLines(size_t end) {
    QString slice;
    for (size_t i = nextLine_; i < end; ++i) {
        // Line ends go before each line but the text's first, not the slice's first, so slices
        // join up and no extra line follows the last.
        if (i > 0) {
            slice.append(QLatin1Char('\n'));
        }
        slice.append(ToDisplayText(lines_.Line(i)));
    }
    end_.insertText(slice);
    nextLine_ = end;
}

// Does nothing once the text is in, so callers need not check. Otherwise it appends what the
// slices have not reached, in one go.
void ScriptTextArea::FinishLoading() {
    if (!loading_) {
        return;
    }
    AppendLines(lines_.Count());
    SwapIn();
}

void ScriptTextArea::SwapIn() {
    slices_.stop();
    loading_ = false;
    editor_->document()->setUndoRedoEnabled(true);
    // The fill carried the caret along at the end; it starts where a new text's does.
    editor_->setTextCursor(QTextCursor(editor_->document()));
    // Skipped for a short text set while the editor is current, as the view was never shown.
    if (currentWidget() == view_) {
        // Read before the view is hidden, since hiding takes the focus away.
        const bool focused = view_->hasFocus();
        editor_->setFocusPolicy(editorFocus_);
        editor_->verticalScrollBar()->setValue(view_->FirstLine());
        editor_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value());
        setCurrentWidget(editor_);
        view_->hide();
        if (focused) {
            editor_->setFocus();
        }
    }
    // Comes after the scroll values are copied, because SetLines puts both bars back to 0.
    view_->SetLines(nullptr);
    lines_ = TextLines();
    // Emitted last, when the state is settled, so a slot may read the text or set a new one.
    emit Loaded();
}

// During a fill this completes it first, so the call can take long and emits Loaded before it
// returns.
QString ScriptTextArea::RawText() {
    FinishLoading();
    return editor_->document()->toRawText();
}

} // namespace cmq
