/*
 * Reads and writes plain text on the application's clipboard, so a QGuiApplication must exist
 * first.
 */
#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace cmq {

QString QtClipboardService::Text() const {
    return QGuiApplication::clipboard()->text();
}

void QtClipboardService::SetText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace cmq
