/*
 * Both text edits take a paste or drop only when the data has text, and insert it plain, so no
 * formatting or picture comes in. The rich one sends it through PastedText first, which a subclass
 * can override.
 */
#include "guarded_text_edit.h"

#include <QMimeData>

namespace cmq {

bool HasPastableText(const QMimeData* source) {
    return source != nullptr && source->hasText();
}

GuardedTextEdit::GuardedTextEdit(QWidget* parent) : QTextEdit(parent) {}

bool GuardedTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return HasPastableText(source);
}

void GuardedTextEdit::insertFromMimeData(const QMimeData* source) {
    // Checked here as well, since a paste can arrive without canInsertFromMimeData having been
    // asked.
    if (HasPastableText(source) && !isReadOnly()) {
        insertPlainText(PastedText(source->text()));
    }
}

QString GuardedTextEdit::PastedText(const QString& text) const {
    return text;
}

GuardedPlainTextEdit::GuardedPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool GuardedPlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return HasPastableText(source);
}

void GuardedPlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (HasPastableText(source) && !isReadOnly()) {
        insertPlainText(source->text());
    }
}

} // namespace cmq
