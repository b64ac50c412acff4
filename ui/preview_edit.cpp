#include "preview_edit.h"

#include "script_table_model.h"

#include <QKeyEvent>

namespace cmq {

PreviewEdit::PreviewEdit(QWidget* parent) : GuardedTextEdit(parent) {
    setAcceptRichText(false);
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void PreviewEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Control:
        emit ctrlPressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QTextEdit::keyPressEvent(event);
    }
}

QString PreviewEdit::PastedText(const QString& text) const {
    return LineBreaksToBlanks(text);
}

} // namespace cmq
