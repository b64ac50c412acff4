#pragma once

#include "coded_text.h"
#include "guarded_text_edit.h"

#include <cstddef>
#include <string_view>

class QMenu;
class QTimer;

namespace cmq {

// The text with every character Windows-1252 cannot hold as one '?', as the line stores it.
QString AsCodePageText(const QString& text);

// The name preview: a rich text box of one line. Enter inserts nothing and pasted or dropped line
// breaks arrive as blanks, so a name can never hold a line break.
class PreviewEdit : public GuardedTextEdit {
    Q_OBJECT

  public:
    explicit PreviewEdit(QWidget* parent = nullptr);

    // Replaces the content by the colored characters of a coded name. Of a longer name only
    // the first PreviewCharacterLimit characters are shown; the rest is kept aside unchanged.
    void ShowCodedName(std::string_view codedText);
    // Shows a text in the display's own color, with nothing kept aside.
    void ShowPlaceholder(const QString& text);
    // What is shown, with its colors, followed by what was kept aside.
    ColoredText ColoredName() const;
    // The context menu: the editing entries that work here, without the Ctrl keys, which
    // move the focus to the list instead.
    QMenu* CreateContextMenu();

    // The caret's width at 1x: a white half and a black half, so that one of them stands
    // out on the gray and on every color a character may have.
    static constexpr int CaretWidth = 4;
    // Whether the caret is drawn now, between blinks; the text drawn there shows in between.
    bool CaretShown() const;

  signals:
    // The Ctrl key went down; the window moves the focus to the list.
    void ctrlPressed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Delete and Shift+Insert edit the text here, not the list's lines.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QString PastedText(const QString& text) const override;

  private:
    // Shows the caret at once after every move and edit, then blinks it at the desktop's pace.
    void RestartCaretBlink();

    ColoredText hiddenTail_;
    QTimer* caretBlink_ = nullptr;
    bool caretOn_ = true;
};

} // namespace cmq
