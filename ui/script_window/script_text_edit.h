#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QMenu;
class QMimeData;

namespace cmq {

// A place in a text: a line, and a byte of it, which is one character.
struct TextPosition {
    size_t Line = 0;
    size_t Column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

// Lines of 8-bit text, each a slice of one buffer. A new text is the buffer itself, split at
// its line ends; an edited line is written anew at the buffer's end, where typing then goes
// on in place, so a long text is never copied line by line.
class TextLines {
  public:
    TextLines() = default;
    // Lines end at LF; a CR before it is dropped.
    explicit TextLines(std::string bytes);

    size_t Count() const { return lines_.size(); }
    // Of the text as it came: the most bytes in a line, and whether any line holds a tab.
    size_t LongestAtFirst() const { return longestAtFirst_; }
    bool TabsAtFirst() const { return tabsAtFirst_; }
    std::string_view Line(size_t index) const;
    TextPosition End() const;
    // The bytes from one place to another, '\n' between lines.
    std::string Text(TextPosition from, TextPosition to) const;
    // All lines, lineEnd between them.
    std::string Joined(std::string_view lineEnd) const;
    // Replaces what lies between from and to by text ('\n' between lines); returns the place
    // after the text.
    TextPosition Replace(TextPosition from, TextPosition to, std::string_view text);
    // The place after text inserted at from.
    static TextPosition After(TextPosition from, std::string_view text);

  private:
    struct Slice {
        size_t Start = 0;
        size_t Length = 0;
    };
    bool EditsInPlace(TextPosition from, TextPosition to, std::string_view text) const;
    void Compact();

    std::string store_;
    std::vector<Slice> lines_{Slice{}};
    // The bytes of store_ that lines still use; the rest is left over from edits.
    size_t used_ = 0;
    size_t longestAtFirst_ = 0;
    bool tabsAtFirst_ = false;
};

// txtScript: an editable text of many lines that paints only the lines in sight, in a fixed
// pitch font, one byte a character. What it holds is Windows-1252 bytes; typed or pasted
// characters the code page lacks become '?'.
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
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < edits_.size(); }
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
    struct Edit {
        TextPosition At;
        std::string Removed;
        std::string Inserted;
        TextPosition CaretBefore;
        TextPosition AnchorBefore;
        EditKind Kind = EditKind::Other;
    };

    bool MoveByKey(QKeyEvent* event);
    bool EditByKey(QKeyEvent* event);
    // Replaces the selection by bytes, as one step to undo.
    void ReplaceSelection(std::string_view bytes, EditKind kind);
    void InsertDisplayText(const QString& text, EditKind kind);
    bool InsertFromMimeData(const QMimeData* source);
    // Deletes the selection, or without one what lies between the caret and other.
    void DeleteOrSelect(TextPosition other);
    void DeleteSelected();
    void Record(Edit edit);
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
    std::vector<Edit> edits_;
    // Edits before this index are done; those from it on are undone and can be redone.
    size_t done_ = 0;
    // Typing merges into the last edit until the caret moves otherwise.
    bool merging_ = false;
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
