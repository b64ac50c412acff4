/*
 * Implements a text box over lines of bytes, where a byte is one character and fills one cell
 * unless it is a tab. Input events become either a caret move through SetCaret or a change through
 * ReplaceSelection, which records the edit in the history and then calls Apply; undo and redo
 * replay recorded edits through Apply directly. After Apply the caller sets caret and anchor, and
 * then AfterChange brings scroll bars, view, screen readers and listeners up to date. Painting and
 * hit testing share one geometry, in which the vertical bar counts lines and the horizontal bar
 * counts pixels.
 */
#include "script_text_edit.h"

#include "game_text.h"
#include "guarded_text_edit.h"
#include "script_text_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace cmq {
namespace {

constexpr qreal Margin = 4;
constexpr size_t TabColumns = 8;

// Blanks, word characters and the rest: a word move or a double-click stops where they change.
int CharClass(char byte) {
    const QChar c = ToDisplayChar(byte);
    if (c.isSpace()) {
        return 0;
    }
    return c.isLetterOrNumber() || c == u'_' ? 1 : 2;
}

// A tab reaches to the next multiple of TabColumns: from column 3 to 8, and from 8 to 16, so it is
// at least one cell wide.
size_t NextDisplayColumn(size_t display, char byte) {
    return byte == '\t' ? (display / TabColumns + 1) * TabColumns : display + 1;
}

// Every kind of line break a pasted text may hold, as the one the lines are split at.
QString WithPlainLineBreaks(QString text) {
    // The pair has to go first; replacing '\r' alone before it would turn one "\r\n" into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// One control character is enough to refuse the whole text, so keys such as Escape, whose event
// text is a control character, type nothing.
bool IsTypedText(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

enum class Move {
    None,
    NextChar,
    PreviousChar,
    NextWord,
    PreviousWord,
    NextLine,
    PreviousLine,
    NextPage,
    PreviousPage,
    StartOfLine,
    EndOfLine,
    StartOfDocument,
    EndOfDocument,
};

struct KeyMove {
    QKeySequence::StandardKey Plain;
    QKeySequence::StandardKey Selecting;
    Move Target;
};

// Each row gives the plain and the selecting key of one move. A block is a line here, since lines
// are not wrapped, so the block keys share the targets of the line keys.
constexpr KeyMove KeyMoves[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::NextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::PreviousChar},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::NextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::PreviousWord},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::NextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::PreviousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::NextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::PreviousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::StartOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::EndOfLine},
    {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, Move::StartOfLine},
    {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, Move::EndOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
     Move::StartOfDocument},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::EndOfDocument},
};

struct MoveKey {
    Move Target = Move::None;
    bool Selecting = false;
};

// The first matching row decides; when none matches, the default MoveKey with the target None
// tells the caller that the key is no move.
MoveKey MoveOf(const QKeyEvent* event) {
    for (const KeyMove& move : KeyMoves) {
        if (event->matches(move.Plain)) {
            return {move.Target, false};
        }
        if (event->matches(move.Selecting)) {
            return {move.Target, true};
        }
    }
    return {};
}

enum class Command {
    None,
    Undo,
    Redo,
    Copy,
    Cut,
    Paste,
    SelectAll,
    DeleteNext,
    DeletePrevious,
    DeleteNextWord,
    DeletePreviousWord,
    DeleteEndOfLine,
    LineBreak,
    Tab,
    Type,
};

// The order decides: the platform's standard keys come first, then the fixed fallbacks, and only
// what is left can count as typed text.
Command CommandOf(const QKeyEvent* event) {
    static constexpr std::pair<QKeySequence::StandardKey, Command> Keys[] = {
        {QKeySequence::Undo, Command::Undo},
        {QKeySequence::Redo, Command::Redo},
        {QKeySequence::Copy, Command::Copy},
        {QKeySequence::Cut, Command::Cut},
        {QKeySequence::Paste, Command::Paste},
        {QKeySequence::SelectAll, Command::SelectAll},
        {QKeySequence::Delete, Command::DeleteNext},
        {QKeySequence::Backspace, Command::DeletePrevious},
        {QKeySequence::DeleteEndOfWord, Command::DeleteNextWord},
        {QKeySequence::DeleteStartOfWord, Command::DeletePreviousWord},
        {QKeySequence::DeleteEndOfLine, Command::DeleteEndOfLine},
        {QKeySequence::InsertParagraphSeparator, Command::LineBreak},
        {QKeySequence::InsertLineSeparator, Command::LineBreak},
    };
    for (const auto& [key, command] : Keys) {
        if (event->matches(key)) {
            return command;
        }
    }
    // Without the keypad flag, a key on the keypad compares like the same key on the main block.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Both redo keys of the platforms, whichever the desktop's own scheme names.
    if ((event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
        (event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        return Command::Redo;
    }
    // Shift held by accident does not stop Backspace; with Ctrl the key is a command only if the
    // standard keys above name it.
    if (event->key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == 0) {
        return Command::DeletePrevious;
    }
    if (event->key() == Qt::Key_Tab && (modifiers & ~Qt::ShiftModifier) == 0) {
        return Command::Tab;
    }
    // Ctrl with or without Shift is a shortcut; with Alt it is AltGr, which types.
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return Command::None;
    }
    return IsTypedText(event->text()) ? Command::Type : Command::None;
}

} // namespace

// ---- the widget

ScriptTextEdit::ScriptTextEdit(QWidget* parent) : QAbstractScrollArea(parent) {
    // Done before the box can be shown, so the factory is in place when a screen reader asks about
    // it.
    InstallScriptTextAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // Kept as a field because DrawCells needs it for each line drawn; changeEvent renews it with
    // the font.
    fixedPitch_ = QFontInfo(font()).fixedPitch();
}

// Recorded edits refer to positions in the old text, so the history goes with it. Resetting
// painted_ makes the next paint emit FirstPainted again.
void ScriptTextEdit::SetText(std::string bytes) {
    lines_ = TextLines(std::move(bytes));
    caret_ = anchor_ = {};
    history_.Clear();
    wantedColumn_ = -1;
    // Without tabs a byte is a column: the widest line is known without measuring each.
    widest_ = lines_.LongestAtFirst();
    // With tabs a line can be wider than its byte count, so the width is left unknown and Widest
    // measures the lines when UpdateScrollBars asks for it.
    widestKnown_ = !lines_.TabsAtFirst();
    painted_ = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
    emit TextChanged();
}

QString ScriptTextEdit::PlainText() const {
    return ToDisplayText(Text());
}

std::string ScriptTextEdit::SelectedText() const {
    return lines_.Text(std::min(caret_, anchor_), std::max(caret_, anchor_));
}

int ScriptTextEdit::FirstLine() const {
    return verticalScrollBar()->value();
}

// Takes positions beyond the text and pulls them in, the line first because the column is then
// limited by that line's length. Each call ends the current typing run in the history, even if the
// caret stays where it was.
void ScriptTextEdit::SetCaret(TextPosition position, bool keepAnchor) {
    position.Line = std::min(position.Line, lines_.Count() - 1);
    position.Column = std::min(position.Column, lines_.Line(position.Line).size());
    const bool hadSelection = HasSelection();
    caret_ = position;
    if (!keepAnchor) {
        anchor_ = position;
    }
    history_.EndTyping();
    EnsureCaretVisible();
    RestartBlink();
    if (hadSelection || HasSelection()) {
        viewport()->update();
    }
    NotifyCaret();
}

void ScriptTextEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // Read-only, the box takes no composed text, so the input method is switched off with it.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

// ---- editing

void ScriptTextEdit::Apply(TextPosition from, TextPosition to, std::string_view text) {
    // The widest line may be among those replaced; only then must all lines be measured.
    for (size_t i = from.Line; widestKnown_ && i <= to.Line; ++i) {
        const std::string_view line = lines_.Line(i);
        // A replaced line as wide as widest_ may have been the one that set it. With widest_ at
        // 40, replacing a line of 39 keeps the value, while one of 40 makes it unknown and Widest
        // measures afresh.
        widestKnown_ = DisplayColumn(line, line.size()) < widest_;
    }
    // Building the events means summing the lengths of all earlier lines, so it is done only while
    // an accessibility client is active.
    const bool told = QAccessible::isActive();
    // The removal is reported before Replace, while the old text can still be read from the lines.
    if (told && from != to) {
        QAccessibleTextRemoveEvent removed(this, OffsetOf(from),
                                           ToDisplayText(lines_.Text(from, to)));
        QAccessible::updateAccessibility(&removed);
    }
    const TextPosition end = lines_.Replace(from, to, text);
    // Only the lines from the start of the change to the end of the inserted text can have become
    // wider, so the others need no measuring.
    for (size_t i = from.Line; widestKnown_ && i <= end.Line; ++i) {
        const std::string_view line = lines_.Line(i);
        widest_ = std::max(widest_, DisplayColumn(line, line.size()));
    }
    if (told && !text.empty()) {
        QAccessibleTextInsertEvent inserted(this, OffsetOf(from), ToDisplayText(text));
        QAccessible::updateAccessibility(&inserted);
    }
}

// Expects caret_ and anchor_ to be valid in the new text already. The scroll ranges are renewed
// before the caret is brought into view, because a bar limits its value to its range and a line
// just added could not be reached otherwise.
void ScriptTextEdit::AfterChange() {
    wantedColumn_ = -1;
    UpdateScrollBars();
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    NotifyCaret();
    emit TextChanged();
}

// Typing, pasting and deleting all end here: the selected range, which may be empty, gives way to
// bytes, which may be empty too. If both are empty nothing happens, so no empty step gets into the
// history.
void ScriptTextEdit::ReplaceSelection(std::string_view bytes, EditKind kind) {
    const TextPosition from = std::min(caret_, anchor_);
    const TextPosition to = std::max(caret_, anchor_);
    if (readOnly_ || (from == to && bytes.empty())) {
        return;
    }
    // Recorded before Apply, since the removed text and the old caret and anchor are gone
    // afterwards.
    history_.Record({from, lines_.Text(from, to), std::string(bytes), caret_, anchor_,
                     kind == EditKind::Typing});
    Apply(from, to, bytes);
    caret_ = anchor_ = TextLines::After(from, bytes);
    AfterChange();
}

void ScriptTextEdit::InsertDisplayText(const QString& text, EditKind kind) {
    // Line breaks are unified before the conversion to bytes, while the Unicode separators can
    // still be recognised.
    ReplaceSelection(FromDisplayText(WithPlainLineBreaks(text)), kind);
}

void ScriptTextEdit::InsertPlainText(const QString& text) {
    InsertDisplayText(text, EditKind::Other);
}

// The result tells dropEvent whether to accept the drop; false means that the text was left
// unchanged.
bool ScriptTextEdit::InsertFromMimeData(const QMimeData* source) {
    if (readOnly_ || !HasPastableText(source)) {
        return false;
    }
    InsertDisplayText(source->text(), EditKind::Other);
    return true;
}

// Without a selection the range from the caret to other is made one and then removed; with a
// selection other is ignored, so Delete takes just what is selected. At the start or end of the
// text other equals the caret and nothing is removed.
void ScriptTextEdit::DeleteOrSelect(TextPosition other) {
    if (!HasSelection()) {
        anchor_ = other;
    }
    ReplaceSelection({}, EditKind::Other);
}

void ScriptTextEdit::DeleteSelected() {
    ReplaceSelection({}, EditKind::Other);
}

void ScriptTextEdit::undo() {
    // Read-only, the history is not even asked, so its place among the recorded edits does not
    // move.
    const TextEdit* edit = readOnly_ ? nullptr : history_.Undo();
    if (edit == nullptr) {
        return;
    }
    const TextReplacement back = edit->Reverse();
    // Goes to Apply and not to ReplaceSelection, which would record the undoing as a new edit.
    Apply(back.From, back.To, back.Text);
    caret_ = edit->CaretBefore;
    anchor_ = edit->AnchorBefore;
    AfterChange();
}

void ScriptTextEdit::redo() {
    const TextEdit* edit = readOnly_ ? nullptr : history_.Redo();
    if (edit == nullptr) {
        return;
    }
    const TextReplacement again = edit->Forward();
    Apply(again.From, again.To, again.Text);
    // The caret goes behind the inserted text, just where ReplaceSelection left it the first time.
    caret_ = anchor_ = TextLines::After(edit->At, edit->Inserted);
    AfterChange();
}

void ScriptTextEdit::copy() {
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection()) {
        QGuiApplication::clipboard()->setText(ToDisplayText(SelectedText()));
    }
}

void ScriptTextEdit::cut() {
    if (!readOnly_ && HasSelection()) {
        // The copy comes first, because the deletion clears the selection it reads.
        copy();
        DeleteSelected();
    }
}

void ScriptTextEdit::paste() {
    InsertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void ScriptTextEdit::selectAll() {
    // The anchor is set by hand and kept by SetCaret, so the caret ends up at the end of the text
    // and the view follows it there.
    anchor_ = {};
    SetCaret(lines_.End(), true);
    viewport()->update();
}

// ---- moves

TextPosition ScriptTextEdit::NextChar(TextPosition at) const {
    // A line end counts as one step: from the end of a line the next position is column 0 of the
    // line below. At the end of the text the position comes back unchanged.
    if (at.Column < lines_.Line(at.Line).size()) {
        return {at.Line, at.Column + 1};
    }
    return at.Line + 1 < lines_.Count() ? TextPosition{at.Line + 1, 0} : at;
}

// From column 0 this steps to the end of the line above, and at the start of the text it stays
// where it is.
TextPosition ScriptTextEdit::PreviousChar(TextPosition at) const {
    if (at.Column > 0) {
        return {at.Line, at.Column - 1};
    }
    return at.Line > 0 ? TextPosition{at.Line - 1, lines_.Line(at.Line - 1).size()} : at;
}

// Passes the run of like characters at the caret and then the blanks after it: in "foo  bar"
// column 0 leads to 3 and on to 5. Starting on a blank, only the blanks are passed; at a line end
// the move goes to the next line.
TextPosition ScriptTextEdit::NextWord(TextPosition at) const {
    const std::string_view line = lines_.Line(at.Line);
    size_t column = at.Column;
    if (column >= line.size()) {
        return NextChar(at);
    }
    const int kind = CharClass(line[column]);
    while (kind != 0 && column < line.size() && CharClass(line[column]) == kind) {
        ++column;
    }
    while (column < line.size() && CharClass(line[column]) == 0) {
        ++column;
    }
    return {at.Line, column};
}

// Works backwards in the other order, blanks first and then the run before them: in "foo  bar"
// column 5 leads to 3 and on to 0.
TextPosition ScriptTextEdit::PreviousWord(TextPosition at) const {
    const std::string_view line = lines_.Line(at.Line);
    size_t column = at.Column;
    if (column == 0) {
        return PreviousChar(at);
    }
    while (column > 0 && CharClass(line[column - 1]) == 0) {
        --column;
    }
    // If blanks alone led back to column 0 there is no character left to classify; the 0 is then
    // unused, as the loop below ends at once.
    const int kind = column > 0 ? CharClass(line[column - 1]) : 0;
    while (column > 0 && CharClass(line[column - 1]) == kind) {
        --column;
    }
    return {at.Line, column};
}

// Up and down keep to the display column the caret started from.
TextPosition ScriptTextEdit::LineMove(TextPosition at, int lines) const {
    const auto target = static_cast<long long>(at.Line) + lines;
    if (target < 0) {
        return {};
    }
    if (target >= static_cast<long long>(lines_.Count())) {
        return lines_.End();
    }
    const auto line = static_cast<size_t>(target);
    // The caller must have set wantedColumn_ before, as MoveByKey does.
    const auto wanted = static_cast<qreal>(wantedColumn_);
    return {line, ColumnAtDisplay(lines_.Line(line), wanted, 0.5)};
}

void ScriptTextEdit::SelectWordAt(TextPosition at) {
    const std::string_view line = lines_.Line(at.Line);
    if (line.empty()) {
        SetCaret(at);
        return;
    }
    // Behind the last character, the last one is taken, so a double-click to the right of the text
    // selects the line's last run.
    const size_t column = std::min(at.Column, line.size() - 1);
    const int kind = CharClass(line[column]);
    size_t start = column;
    size_t end = column + 1;
    while (start > 0 && CharClass(line[start - 1]) == kind) {
        --start;
    }
    while (end < line.size() && CharClass(line[end]) == kind) {
        ++end;
    }
    // The first call sets the anchor at the start of the run, the second takes the caret to its
    // end.
    SetCaret({at.Line, start});
    SetCaret({at.Line, end}, true);
}

bool ScriptTextEdit::MoveByKey(QKeyEvent* event) {
    const MoveKey key = MoveOf(event);
    if (key.Target == Move::None) {
        return false;
    }
    const bool vertical = key.Target == Move::NextLine || key.Target == Move::PreviousLine ||
                          key.Target == Move::NextPage || key.Target == Move::PreviousPage;
    const std::string_view line = lines_.Line(caret_.Line);
    // The first move up or down stores the display column and the next ones reuse it. From column
    // 20 across a line of 5 characters the caret stands at 5, yet returns to 20 on a longer line.
    // A value of -1 means that no column is stored.
    if (!vertical || wantedColumn_ < 0) {
        wantedColumn_ = static_cast<long long>(DisplayColumn(line, caret_.Column));
    }
    const long long wanted = wantedColumn_;
    const int page = RowsInSight();
    const TextPosition from = std::min(caret_, anchor_);
    const TextPosition to = std::max(caret_, anchor_);
    TextPosition target = caret_;
    switch (key.Target) {
    case Move::NextChar:
        // With a selection, a plain move goes to its edge and not one character further: with
        // columns 3 to 7 selected, right leads to 7 and left to 3.
        target = HasSelection() && !key.Selecting ? to : NextChar(caret_);
        break;
    case Move::PreviousChar:
        target = HasSelection() && !key.Selecting ? from : PreviousChar(caret_);
        break;
    case Move::NextWord:
        target = NextWord(caret_);
        break;
    case Move::PreviousWord:
        target = PreviousWord(caret_);
        break;
    case Move::NextLine:
        target = LineMove(caret_, 1);
        break;
    case Move::PreviousLine:
        target = LineMove(caret_, -1);
        break;
    case Move::NextPage:
        target = LineMove(caret_, page);
        // The view moves by as many lines as the caret, so the caret keeps its row on the screen
        // unless the text ends first.
        verticalScrollBar()->setValue(FirstLine() + page);
        break;
    case Move::PreviousPage:
        target = LineMove(caret_, -page);
        verticalScrollBar()->setValue(FirstLine() - page);
        break;
    case Move::StartOfLine:
        target = {caret_.Line, 0};
        break;
    case Move::EndOfLine:
        target = {caret_.Line, line.size()};
        break;
    case Move::StartOfDocument:
        target = {};
        break;
    case Move::EndOfDocument:
        target = lines_.End();
        break;
    case Move::None:
        break;
    }
    SetCaret(target, key.Selecting);
    wantedColumn_ = vertical ? wanted : -1;
    return true;
}

// Returns true for a command even when it changed nothing, such as undo with an empty history, so
// the key does not travel on to the window.
bool ScriptTextEdit::EditByKey(QKeyEvent* event) {
    const Command command = CommandOf(event);
    // Read-only, the keys that would edit are left to the window, Tab among them.
    if (readOnly_ && command != Command::Copy && command != Command::SelectAll) {
        return false;
    }
    switch (command) {
    case Command::None:
        return false;
    case Command::Undo:
        undo();
        break;
    case Command::Redo:
        redo();
        break;
    case Command::Copy:
        copy();
        break;
    case Command::Cut:
        cut();
        break;
    case Command::Paste:
        paste();
        break;
    case Command::SelectAll:
        selectAll();
        break;
    case Command::DeleteNext:
        DeleteOrSelect(NextChar(caret_));
        break;
    case Command::DeletePrevious:
        DeleteOrSelect(PreviousChar(caret_));
        break;
    case Command::DeleteNextWord:
        DeleteOrSelect(NextWord(caret_));
        break;
    case Command::DeletePreviousWord:
        DeleteOrSelect(PreviousWord(caret_));
        break;
    case Command::DeleteEndOfLine:
        DeleteOrSelect({caret_.Line, lines_.Line(caret_.Line).size()});
        break;
    case Command::LineBreak:
        // Recorded as Other, so a line break is not marked as part of a typing run, unlike the tab
        // below.
        ReplaceSelection("\n", EditKind::Other);
        break;
    case Command::Tab:
        ReplaceSelection("\t", EditKind::Typing);
        break;
    case Command::Type:
        InsertDisplayText(event->text(), EditKind::Typing);
        break;
    }
    return true;
}

// ---- events

bool ScriptTextEdit::event(QEvent* event) {
    // The keys the text box acts on are its own, not a window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt sends this event before it tries the shortcuts; accepting it makes the key arrive as
        // an ordinary key press instead.
        const auto* key = static_cast<QKeyEvent*>(event);
        const Command command = CommandOf(key);
        // A letter with Alt may be a menu's; it is typed only when no shortcut takes it.
        const bool altered = (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0;
        if (MoveOf(key).Target != Move::None ||
            (command != Command::None && !(command == Command::Type && altered))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ScriptTextEdit::keyPressEvent(QKeyEvent* event) {
    // Tab types a tab; with Ctrl it leaves the text, as in every Qt text box.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier) != 0) {
        const bool forward =
            event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier) == 0;
        // Calls the base class by name, because the override in this class refuses to move the
        // focus while the text can be edited.
        QAbstractScrollArea::focusNextPrevChild(forward);
        event->accept();
        return;
    }
    if (MoveByKey(event) || EditByKey(event)) {
        event->accept();
        return;
    }
    // Escape and the rest are the window's.
    event->ignore();
}

void ScriptTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text enters the lines once it is committed; the unfinished part is not stored and
    // so makes no undo step.
    if (!event->commitString().isEmpty()) {
        InsertDisplayText(event->commitString(), EditKind::Typing);
    }
    event->accept();
}

QVariant ScriptTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_;
    case Qt::ImCursorRectangle:
        // The caret's rectangle is measured in the viewport, while the query expects coordinates
        // of the whole widget.
        return CaretRect().translated(viewport()->pos()).toRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        // The surrounding text given to the input method is the caret's line alone, so positions
        // are columns in that line and not offsets in the document.
        return static_cast<int>(caret_.Column);
    case Qt::ImAnchorPosition:
        // An anchor on another line has no column in this one; the caret's own column then reports
        // an empty selection, which agrees with ImCurrentSelection below.
        return static_cast<int>(anchor_.Line == caret_.Line ? anchor_.Column : caret_.Column);
    case Qt::ImSurroundingText:
        return ToDisplayText(lines_.Line(caret_.Line));
    case Qt::ImCurrentSelection:
        return anchor_.Line == caret_.Line ? ToDisplayText(SelectedText()) : QString();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void ScriptTextEdit::mousePressEvent(QMouseEvent* event) {
    const TextPosition at = PositionAt(event->position(), false);
    if (event->button() == Qt::LeftButton) {
        // Shift keeps the anchor, so a click extends the selection up to the pointer.
        SetCaret(at, event->modifiers() & Qt::ShiftModifier);
        selecting_ = true;
        wantedColumn_ = -1;
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // Where the platform has a separate selection clipboard, as X11 does, the middle button
        // puts the caret at the pointer and inserts that text there.
        SetCaret(at);
        InsertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Selection));
    }
    event->accept();
}

void ScriptTextEdit::mouseMoveEvent(QMouseEvent* event) {
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        // A pointer outside the viewport gives a line or column out of sight, and SetCaret scrolls
        // to it, so dragging past the edge moves the view.
        SetCaret(PositionAt(event->position(), false), true);
    }
    event->accept();
}

void ScriptTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    selecting_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Offers the finished selection to a middle click, here or in another program.
    if (event->button() == Qt::LeftButton && HasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(ToDisplayText(SelectedText()), QClipboard::Selection);
    }
    event->accept();
}

void ScriptTextEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Uses the character under the pointer. The nearest gap would be wrong on the right half
        // of a word's last letter, where it would choose the blank behind it.
        SelectWordAt(PositionAt(event->position(), true));
    }
    event->accept();
}

void ScriptTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is also a child of this widget, so without the unique_ptr each one would stay until
    // the box itself is destroyed.
    const std::unique_ptr<QMenu> menu(CreateContextMenu());
    menu->exec(event->globalPos());
}

QMenu* ScriptTextEdit::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const auto add = [this, menu](const char* name, const QString& text,
                                  QKeySequence::StandardKey key, bool enabled,
                                  void (ScriptTextEdit::*slot)()) {
        // The part after the tab shows in the menu's shortcut column. The action gets no shortcut
        // of its own, as the keys are handled by keyPressEvent.
        QAction* action = menu->addAction(text + QLatin1Char('\t') +
                                          QKeySequence(key).toString(QKeySequence::NativeText));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool editable = !readOnly_;
    if (editable) {
        add("edit-undo", QStringLiteral("&Undo"), QKeySequence::Undo, CanUndo(),
            &ScriptTextEdit::undo);
        add("edit-redo", QStringLiteral("&Redo"), QKeySequence::Redo, CanRedo(),
            &ScriptTextEdit::redo);
        menu->addSeparator();
        add("edit-cut", QStringLiteral("Cu&t"), QKeySequence::Cut, HasSelection(),
            &ScriptTextEdit::cut);
    }
    add("edit-copy", QStringLiteral("&Copy"), QKeySequence::Copy, HasSelection(),
        &ScriptTextEdit::copy);
    if (editable) {
        add("edit-paste", QStringLiteral("&Paste"), QKeySequence::Paste,
            HasPastableText(QGuiApplication::clipboard()->mimeData()), &ScriptTextEdit::paste);
        add("edit-delete", QStringLiteral("Delete"), QKeySequence::Delete, HasSelection(),
            &ScriptTextEdit::DeleteSelected);
    }
    menu->addSeparator();
    // An empty text still has one line, so both the first line and the number of lines are
    // checked.
    add("select-all", QStringLiteral("Select All"), QKeySequence::SelectAll,
        !lines_.Line(0).empty() || lines_.Count() > 1, &ScriptTextEdit::selectAll);
    return menu;
}

void ScriptTextEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (!readOnly_ && HasPastableText(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// Qt asks again while the pointer moves, and each answer counts by itself, so the check of
// dragEnterEvent is repeated.
void ScriptTextEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (!readOnly_ && HasPastableText(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ScriptTextEdit::dropEvent(QDropEvent* event) {
    // Placing the caret first makes the text land at the pointer, and it also drops the selection,
    // which the insertion would otherwise replace.
    SetCaret(PositionAt(event->position(), false));
    if (InsertFromMimeData(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ScriptTextEdit::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
}

void ScriptTextEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    // Without focus paintEvent draws no caret, so a repaint removes the one still on the screen.
    viewport()->update();
}

void ScriptTextEdit::timerEvent(QTimerEvent* event) {
    // Timers other than the caret's belong to the base class.
    if (event->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    caretShown_ = !caretShown_;
    viewport()->update(CaretRect().toAlignedRect().adjusted(-1, 0, 1, 0));
}

// Qt calls this for the Tab key before keyPressEvent. Refusing while the text is editable lets the
// key come through and type a tab; read-only, Tab changes the focus as usual.
bool ScriptTextEdit::focusNextPrevChild(bool next) {
    return readOnly_ && QAbstractScrollArea::focusNextPrevChild(next);
}

void ScriptTextEdit::RestartBlink() {
    // The caret shows at once after a move or an edit, not only when the next blink is due.
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0) {
        // The flash time covers one phase shown and one hidden, so a time of 1000 ms gives a tick
        // every 500. With a time of zero or less the timer stops and the caret stays visible.
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
    viewport()->update(CaretRect().toAlignedRect().adjusted(-1, 0, 1, 0));
}

void ScriptTextEdit::NotifyCaret() {
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, OffsetOf(caret_));
        QAccessible::updateAccessibility(&moved);
    }
}

int ScriptTextEdit::OffsetOf(TextPosition position) const {
    size_t offset = position.Column;
    for (size_t i = 0; i < position.Line; ++i) {
        offset += lines_.Line(i).size() + 1;
    }
    return static_cast<int>(offset);
}

TextPosition ScriptTextEdit::PositionOf(int offset) const {
    auto left = static_cast<size_t>(std::max(0, offset));
    for (size_t i = 0; i < lines_.Count(); ++i) {
        const size_t length = lines_.Line(i).size();
        // An offset equal to the length is the end of this line, and the subtraction below cannot
        // wrap because left is then larger than length.
        if (left <= length) {
            return {i, left};
        }
        left -= length + 1;
    }
    return lines_.End();
}

// ---- geometry and painting

qreal ScriptTextEdit::CharWidth() const {
    // One byte is one character, and the font is a typewriter's.
    return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M'));
}

qreal ScriptTextEdit::LineHeight() const {
    return QFontMetricsF(font()).lineSpacing();
}

int ScriptTextEdit::RowsInSight() const {
    // Counts whole rows: a height of 200 with lines of 16 gives 196 / 16, so 12. At least one is
    // reported, so that page moves still move in a very low viewport.
    return std::max(1, static_cast<int>((viewport()->height() - Margin) / LineHeight()));
}

// Turns a byte column into a cell: in "a\tb" the columns 1, 2 and 3 lie at cells 1, 8 and 9.
// Without a tab before the column the two are equal and no walk is needed.
size_t ScriptTextEdit::DisplayColumn(std::string_view line, size_t column) const {
    const std::string_view head = line.substr(0, column);
    if (head.find('\t') == std::string_view::npos) {
        return head.size();
    }
    size_t display = 0;
    for (char byte : head) {
        display = NextDisplayColumn(display, byte);
    }
    return display;
}

// The column before the character that reaches past display by more than part of its width.
size_t ScriptTextEdit::ColumnAtDisplay(std::string_view line, qreal display, qreal part) const {
    // For "abcd" and display 2.6, a part of 0.5 gives column 3, the nearer gap, and a part of 1.0
    // gives column 2, the character hit. Values left of the text give 0, those behind it the
    // line's length.
    size_t at = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const size_t next = NextDisplayColumn(at, line[i]);
        if (display < static_cast<qreal>(at) + static_cast<qreal>(next - at) * part) {
            return i;
        }
        at = next;
    }
    return line.size();
}

// Measures all lines only after widestKnown_ was cleared, and keeps the result until Apply or
// SetText clears it again.
size_t ScriptTextEdit::Widest() const {
    if (!widestKnown_) {
        widest_ = 0;
        for (size_t i = 0; i < lines_.Count(); ++i) {
            const std::string_view line = lines_.Line(i);
            widest_ = std::max(widest_, DisplayColumn(line, line.size()));
        }
        widestKnown_ = true;
    }
    return widest_;
}

TextPosition ScriptTextEdit::PositionAt(QPointF point, bool under) const {
    // Rounding down makes a point just above the first row -1 and not 0, so a drag above the text
    // reaches the line before the first one shown.
    const auto row = static_cast<long long>(std::floor((point.y() - Margin) / LineHeight()));
    const long long line =
        std::clamp<long long>(FirstLine() + row, 0, static_cast<long long>(lines_.Count()) - 1);
    // The horizontal bar's value is in pixels, so it is added before the division by the cell
    // width.
    const qreal display = (point.x() + horizontalScrollBar()->value() - Margin) / CharWidth();
    const std::string_view text = lines_.Line(static_cast<size_t>(line));
    return {static_cast<size_t>(line), ColumnAtDisplay(text, display, under ? 1.0 : 0.5)};
}

// The result is in viewport coordinates and may lie outside it: a line above the first one shown
// has a negative row, which is converted like the others.
QPointF ScriptTextEdit::CharacterCorner(TextPosition at) const {
    const auto display = static_cast<qreal>(DisplayColumn(lines_.Line(at.Line), at.Column));
    const qreal row = static_cast<qreal>(at.Line) - FirstLine();
    return {Margin - horizontalScrollBar()->value() + display * CharWidth(),
            Margin + row * LineHeight()};
}

QRectF ScriptTextEdit::CaretRect() const {
    // A style that reports no width still gets a caret of one pixel.
    const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    return {CharacterCorner(caret_), QSizeF(width, LineHeight())};
}

void ScriptTextEdit::UpdateScrollBars() {
    const int rows = RowsInSight();
    // The highest value leaves the last line on the bottom row: 100 lines with 12 rows in sight
    // give 88.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(lines_.Count()) - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    // Room for the caret after the widest line.
    const qreal cells = static_cast<qreal>(Widest() + 1);
    const int width = static_cast<int>(std::ceil(cells * CharWidth() + 2 * Margin));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

void ScriptTextEdit::EnsureCaretVisible() {
    const int rows = RowsInSight();
    const auto line = static_cast<int>(caret_.Line);
    if (line < FirstLine()) {
        verticalScrollBar()->setValue(line);
    } else if (line >= FirstLine() + rows) {
        verticalScrollBar()->setValue(line - rows + 1);
    }
    const qreal cell = CharWidth();
    const qreal x = CharacterCorner(caret_).x();
    QScrollBar* bar = horizontalScrollBar();
    if (x < Margin) {
        // Goes four cells further than needed, so that the next few moves in this direction do not
        // scroll each time. Near the line start the bar itself stops at 0.
        bar->setValue(bar->value() + static_cast<int>(std::floor(x - Margin - 4 * cell)));
    } else if (x + cell > viewport()->width()) {
        bar->setValue(bar->value() + static_cast<int>(std::ceil(x + 4 * cell)) -
                      viewport()->width());
    }
}

// A font without a fixed pitch still puts each character into its cell, one by one.
void ScriptTextEdit::DrawCells(QPainter& painter, QPointF origin, const QString& text) const {
    if (fixedPitch_) {
        painter.drawText(origin, text);
        return;
    }
    const qreal cell = CharWidth();
    for (qsizetype i = 0; i < text.size(); ++i) {
        painter.drawText(origin + QPointF(static_cast<qreal>(i) * cell, 0), QString(text[i]));
    }
}

// Only the part of the line in sight is converted and drawn; a tab is drawn as blanks.
void ScriptTextEdit::PaintLine(QPainter& painter, size_t index, qreal top) {
    const std::string_view line = lines_.Line(index);
    const qreal cell = CharWidth();
    const int scrolled = horizontalScrollBar()->value();
    // The left margin scrolls away with the text: with cells of 8 pixels, a scroll of 84 makes (84
    // - 4) / 8 = 10 the first cell. Unscrolled, the quotient is negative and becomes 0.
    const auto firstCell =
        static_cast<size_t>(std::max(0.0, std::floor((scrolled - Margin) / cell)));
    // The two extra cells cover those cut off at the left and right edges.
    const size_t endCell = firstCell + static_cast<size_t>(viewport()->width() / cell) + 2;
    QString shown;
    size_t start = 0;
    size_t display = 0;
    for (size_t i = 0; i < line.size() && display < endCell; ++i) {
        const size_t next = NextDisplayColumn(display, line[i]);
        // A tab that begins left of the view but reaches into it is included with all its blanks,
        // and start takes its first cell, so the characters after it stay in their places.
        if (next > firstCell) {
            if (shown.isEmpty()) {
                start = display;
            }
            shown.append(line[i] == '\t' ? QString(static_cast<qsizetype>(next - display), u' ')
                                         : QString(ToDisplayChar(line[i])));
        }
        display = next;
    }
    const qreal left = Margin - scrolled;
    const QPointF origin(left + static_cast<qreal>(start) * cell,
                         top + QFontMetricsF(font()).ascent());
    painter.setPen(palette().color(QPalette::Text));
    DrawCells(painter, origin, shown);

    const TextPosition from = std::min(caret_, anchor_);
    const TextPosition to = std::max(caret_, anchor_);
    if (from == to || index < from.Line || index > to.Line) {
        return;
    }
    // Lines between the two ends are selected from column 0 to their full length; an empty one
    // among them is still visible through the extra cell.
    const size_t startColumn = index == from.Line ? from.Column : 0;
    const size_t endColumn = index == to.Line ? to.Column : line.size();
    // A selected line end shows as one cell.
    const qreal extra = index < to.Line ? cell : 0;
    const QRectF selected(
        left + static_cast<qreal>(DisplayColumn(line, startColumn)) * cell, top,
        static_cast<qreal>(DisplayColumn(line, endColumn) - DisplayColumn(line, startColumn)) *
                cell +
            extra,
        LineHeight());
    // The highlight covers the text already drawn, and the same text is drawn once more, clipped
    // to it. Drawing from the same origin keeps the letters in place where the selection begins or
    // ends.
    painter.fillRect(selected, palette().color(QPalette::Highlight));
    painter.save();
    painter.setClipRect(selected);
    painter.setPen(palette().color(QPalette::HighlightedText));
    DrawCells(painter, origin, shown);
    // Takes the clip away again, or the following lines and the caret would be cut off by it.
    painter.restore();
}

void ScriptTextEdit::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const qreal height = LineHeight();
    const auto first = static_cast<size_t>(FirstLine());
    // One line more than the whole rows is drawn, for the one partly visible at the bottom.
    const size_t last = std::min(lines_.Count(), first + static_cast<size_t>(RowsInSight()) + 1);
    for (size_t i = first; i < last; ++i) {
        PaintLine(painter, i, Margin + static_cast<qreal>(i - first) * height);
    }
    if (hasFocus() && caretShown_ && !readOnly_) {
        painter.fillRect(CaretRect(), palette().color(QPalette::Text));
    }
    // Emitted after the first paint that follows construction or SetText, when the lines have been
    // drawn.
    if (!painted_) {
        painted_ = true;
        emit FirstPainted();
    }
}

void ScriptTextEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Both the rows in sight and the horizontal range depend on the size of the viewport.
    UpdateScrollBars();
}

void ScriptTextEdit::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes the cell size, and with it the ranges of both bars.
        fixedPitch_ = QFontInfo(font()).fixedPitch();
        UpdateScrollBars();
    }
}

void ScriptTextEdit::scrollContentsBy(int, int) {
    // The vertical distance comes in lines and not in pixels, so the picture is not shifted by it
    // but painted anew from the bars' values.
    viewport()->update();
}

} // namespace cmq
