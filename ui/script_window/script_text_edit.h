#pragma once

#include "text_lines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QMenu;
class QMimeData;

namespace cmq {

// The script window's text box: an editable text of many lines that paints only the lines in
// sight, in a fixed pitch font, one byte a character. What it holds is Windows-1252 bytes; typed or
// pasted characters the code page lacks become '?'.
class ScriptTextEdit : public QAbstractScrollArea {
    Q_OBJECT
    // As Qt's text boxes name them, so that what works on any text box works here.
    Q_PROPERTY(QString plainText READ PlainText)
    Q_PROPERTY(bool readOnly READ IsReadOnly WRITE SetReadOnly)

  public:
    explicit ScriptTextEdit(QWidget* parent = nullptr);

    // Replaces the text; the caret goes to its start and nothing is left to undo.
    void SetText(std::string bytes);
    // The bytes shown, lineEnd between lines.
    std::string Text(std::string_view lineEnd = "\n") const { return lines_.Joined(lineEnd); }
    QString PlainText() const;
    const TextLines& Lines() const { return lines_; }

    TextPosition Caret() const { return caret_; }
    TextPosition Anchor() const { return anchor_; }
    // Moves the caret, clamped to the text; with keepAnchor the selection grows to it.
    void SetCaret(TextPosition position, bool keepAnchor = false);
    bool HasSelection() const { return caret_ != anchor_; }
    std::string SelectedText() const;
    // Puts text in place of the selection, as a paste does: one step to undo.
    void InsertPlainText(const QString& text);
    int FirstLine() const;
    // Where the cell of the character at a place starts in the viewport.
    QPointF CharacterCorner(TextPosition at) const;
    qreal CharWidth() const;
    qreal LineHeight() const;

    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // The entries that work now; the caller owns the menu.
    QMenu* CreateContextMenu();

  public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

  signals:
    void FirstPainted();
    void TextChanged();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // Tab goes into the text, unless it is read-only.
    bool focusNextPrevChild(bool next) override;

  private:
    friend class ScriptTextAccessible;
    enum class EditKind { Typing, Other };

    bool MoveByKey(QKeyEvent* event);
    bool EditByKey(QKeyEvent* event);
    // Replaces the selection by bytes, as one step to undo.
    void ReplaceSelection(std::string_view bytes, EditKind kind);
    void InsertDisplayText(const QString& text, EditKind kind);
    bool InsertFromMimeData(const QMimeData* source);
    // Deletes the selection, or without one what lies between the caret and other.
    void DeleteOrSelect(TextPosition other);
    void DeleteSelected();
    void Apply(TextPosition from, TextPosition to, std::string_view text);
    void AfterChange();

    TextPosition NextChar(TextPosition at) const;
    TextPosition PreviousChar(TextPosition at) const;
    TextPosition NextWord(TextPosition at) const;
    TextPosition PreviousWord(TextPosition at) const;
    TextPosition LineMove(TextPosition at, int lines) const;
    void SelectWordAt(TextPosition at);

    int RowsInSight() const;
    size_t DisplayColumn(std::string_view line, size_t column) const;
    size_t ColumnAtDisplay(std::string_view line, qreal display, qreal part) const;
    size_t Widest() const;
    // The nearest place between characters, or with under the place before the character there.
    TextPosition PositionAt(QPointF point, bool under) const;
    QRectF CaretRect() const;
    void PaintLine(QPainter& painter, size_t index, qreal top);
    void DrawCells(QPainter& painter, QPointF origin, const QString& text) const;
    void UpdateScrollBars();
    void EnsureCaretVisible();
    void RestartBlink();
    void NotifyCaret();
    // Offsets of the accessible text interface: characters from the start, a line end one.
    int OffsetOf(TextPosition position) const;
    TextPosition PositionOf(int offset) const;

    TextLines lines_;
    TextPosition caret_;
    TextPosition anchor_;
    // The display column Up and Down keep to across shorter lines; -1 when none is held.
    long long wantedColumn_ = -1;
    TextEditHistory history_;
    bool readOnly_ = false;
    bool selecting_ = false;
    bool caretShown_ = true;
    bool painted_ = false;
    bool fixedPitch_ = true;
    mutable size_t widest_ = 0;
    mutable bool widestKnown_ = true;
    QBasicTimer blink_;
};

} // namespace cmq
