#include "game_text.h"

#include "text_encoding.h"

#include <QFile>
#include <QRegularExpression>

namespace cmq {

QString LineBreaksToBlanks(QString text) {
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    return text.replace(LineBreak, QStringLiteral(" "));
}

QChar ToDisplayChar(char byte) {
    return QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(byte))));
}

char FromDisplayChar(QChar c) {
    return CodePointToCp1252(c.unicode());
}

QString ToDisplayText(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes) {
        out.append(ToDisplayChar(b));
    }
    return out;
}

std::string FromDisplayText(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        // A character outside the basic plane is two halves; it becomes one '?'.
        if (c.isLowSurrogate()) {
            continue;
        }
        out += c.isHighSurrogate() ? '?' : FromDisplayChar(c);
    }
    return out;
}

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace cmq
