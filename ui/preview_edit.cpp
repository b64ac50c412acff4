#include "preview_edit.h"

#include "script_table_model.h"

#include <QKeyEvent>
#include <QMimeData>

namespace cmq {

PreviewEdit::PreviewEdit(QWidget* parent) : QTextEdit(parent) {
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

bool PreviewEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void PreviewEdit::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        insertPlainText(LineBreaksToBlanks(source->text()));
    }
}

} // namespace cmq
