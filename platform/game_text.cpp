/*
 * Converts text between QString and two byte forms: the code page the program works in and the
 * names the file system takes. Display text goes character by character through the text_encoding
 * functions. Paths go by runs or sequences, with a byte that is not UTF-8 held as one lone low
 * surrogate; NativePath and PathFromNative must agree on EscapeBase for that.
 */
#include "game_text.h"

#include "text_encoding.h"

#include <QFile>
#include <QRegularExpression>

namespace cmq {

QString LineBreaksToBlanks(QString text) {
    // CR LF comes first in the pattern, so the pair gives one blank and not two.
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
            // A low half without its high half is dropped as well, so a path's held byte such as
            // U+DCE9 leaves nothing here.
            continue;
        }
        out += c.isHighSurrogate() ? '?' : FromDisplayChar(c);
    }
    return out;
}

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool IsContinuation(std::string_view bytes, size_t at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence at i, or 0 where the bytes are none.
size_t SequenceLength(std::string_view bytes, size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const auto second = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    size_t length = 0;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms, no surrogates.
        const bool fits = (lead != 0xE0 || second >= 0xA0) && (lead != 0xED || second < 0xA0);
        length = fits ? 3 : 0;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        // F0 needs a second byte from 0x90 to get past U+FFFF; F4 must stay below 0x90, as F4 90
        // 80 80 would be U+110000.
        const bool fits = (lead != 0xF0 || second >= 0x90) && (lead != 0xF4 || second < 0x90);
        length = fits ? 4 : 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if (!IsContinuation(bytes, i + k)) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string NativePath(const QString& path) {
    std::string bytes;
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        bytes += QFile::encodeName(path.mid(runStart, end - runStart)).toStdString();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // U+1F4C4 is D83D DCC4, whose low half lies in the held range but belongs to a real
        // character.
        const bool paired = i > 0 && path[i - 1].isHighSurrogate();
        if (c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF && !paired) {
            flush(i);
            bytes += static_cast<char>(c - EscapeBase);
            runStart = i + 1;
        }
    }
    flush(path.size());
    return bytes;
}

QString PathFromNative(std::string_view bytes) {
    QString path;
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = SequenceLength(bytes, i);
        if (length == 0) {
            path.append(
                QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(bytes[i]))));
            // Only one byte is passed over: in 61 E9 62 the E9 becomes U+DCE9 and 62 is still read
            // as "b".
            ++i;
            continue;
        }
        path.append(QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length)));
        i += length;
    }
    return path;
}

} // namespace cmq
