#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace cmq {

// The program's 8-bit texts (Windows-1252) as the window system shows them, and back; a
// character the code page cannot hold becomes '?'.
QString ToDisplayText(std::string_view bytes);
std::string FromDisplayText(const QString& text);
QChar ToDisplayChar(char byte);
char FromDisplayChar(QChar c);

// Each line break of text (CR LF, CR or LF) as one blank: a line never holds one.
QString LineBreaksToBlanks(QString text);

// A path's bytes as the file system takes them, and a path from them. A file name need not be
// UTF-8: each byte that is not is held as U+DC80 to U+DCFF, so that the bytes come back whole.
std::string NativePath(const QString& path);
QString PathFromNative(std::string_view bytes);

} // namespace cmq
