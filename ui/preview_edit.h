#pragma once

#include "guarded_text_edit.h"

namespace cmq {

// txtPreview: a rich text box of one line. Enter inserts nothing and pasted or dropped line
// breaks arrive as blanks, so a name can never hold a line break.
class PreviewEdit : public GuardedTextEdit {
    Q_OBJECT

  public:
    explicit PreviewEdit(QWidget* parent = nullptr);

  signals:
    // The Ctrl key went down; the window moves the focus to the list.
    void ctrlPressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    QString PastedText(const QString& text) const override;
};

} // namespace cmq
