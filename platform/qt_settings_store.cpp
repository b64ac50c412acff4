#include "qt_settings_store.h"

#include "game_text.h"
#include "text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace cmq {
namespace {

QString ToQString(const std::string& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

std::string FromQString(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

// Paths are already UTF-8, and converting them as Windows-1252 would garble every non-ASCII
// letter. ValueFromQString must make the same choice for a value to survive the round trip.
QString ValueToQString(const std::string& valueName, const std::string& text) {
    return IsPathSetting(valueName) ? QString::fromStdString(text) : ToQString(text);
}

std::string ValueFromQString(const std::string& valueName, const QString& text) {
    return IsPathSetting(valueName) ? text.toStdString() : FromQString(text);
}

QString EncodedName(const std::string& name) {
    return QString::fromLatin1(QUrl::toPercentEncoding(ToQString(name)));
}

// How files before this one named a value: both names percent-encoded, which QSettings then
// wrote as the section [Software%252FChromamarquee].
QString OldEntryName(const std::string& key, const std::string& valueName) {
    return EncodedName(key) + QLatin1Char('/') + EncodedName(valueName);
}

// The section is the key as it reads, "[Software/Chromamarquee]": only what would end the
// header or change its meaning to QSettings is percent-encoded.
QByteArray SectionHeader(const std::string& key) {
    return '[' + QUrl::toPercentEncoding(ToQString(key), "/ ") + "]";
}

QByteArray OldSectionHeader(const std::string& key) {
    QByteArray encoded = QUrl::toPercentEncoding(ToQString(key));
    encoded.replace('%', "%25");
    return '[' + encoded + ']';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A value as QSettings reads it back whole: quoted, so that blanks, commas and semicolons stay
// in it, with backslash escapes for what would end or change it.
QByteArray QuotedValue(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QByteArray quoted = "\"";
    // A string starting with @ would be read as a typed value.
    if (bytes.startsWith('@')) {
        quoted += '@';
    }
    bool afterHexEscape = false;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F || (afterHexEscape && IsHexDigit(c))) {
            // A hex escape runs on over any hex digit after it, so such a digit is escaped too.
            quoted += "\\x" + QByteArray::number(byte, 16);
            afterHexEscape = true;
            continue;
        } else {
            quoted += c;
        }
        afterHexEscape = false;
    }
    return quoted + '"';
}

// The lines of the file as sections: the lines before the first header, then each header
// with the lines under it.
struct Section {
    QByteArray Header;
    QList<QByteArray> Lines;
};

QList<Section> SectionsOf(const QByteArray& content) {
    QList<Section> sections{{}};
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.trimmed().startsWith('[')) {
            sections.append({line.trimmed(), {}});
        } else if (!line.trimmed().isEmpty()) {
            sections.back().Lines.append(line);
        }
    }
    return sections;
}

QByteArray NameOf(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.left(equals).trimmed();
}

// The key's section, with the lines of an old file's section of it moved in, and the value set.
QByteArray WithValue(const QByteArray& content, const std::string& key,
                     const std::string& valueName, const QString& text) {
    const QByteArray header = SectionHeader(key);
    const QByteArray oldHeader = OldSectionHeader(key);
    const QByteArray name = QUrl::toPercentEncoding(ToQString(valueName));
    QList<Section> kept;
    Section own{header, {}};
    for (Section& section : SectionsOf(content)) {
        if (section.Header == header || section.Header == oldHeader) {
            for (const QByteArray& line : section.Lines) {
                const QByteArray lineName = NameOf(line);
                // A value of the new section wins over the same one of the old.
                const bool taken = std::any_of(
                    own.Lines.begin(), own.Lines.end(),
                    [&lineName](const QByteArray& ownLine) { return NameOf(ownLine) == lineName; });
                if (lineName != name && !(taken && section.Header == oldHeader)) {
                    own.Lines.append(line);
                }
            }
        } else {
            kept.append(std::move(section));
        }
    }
    own.Lines.append(name + '=' + QuotedValue(text));
    kept.append(std::move(own));
    QByteArray written;
    for (const Section& section : kept) {
        if (section.Header.isEmpty() && section.Lines.isEmpty()) {
            continue;
        }
        if (!written.isEmpty()) {
            written += '\n';
        }
        if (!section.Header.isEmpty()) {
            written += section.Header + '\n';
        }
        for (const QByteArray& line : section.Lines) {
            written += line + '\n';
        }
    }
    return written;
}

bool HasSection(const QString& path, const QByteArray& header) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<Section> sections = SectionsOf(file.readAll());
    return std::any_of(sections.begin(), sections.end(),
                       [&header](const Section& section) { return section.Header == header; });
}

// Six short values take a few hundred bytes; a larger file is none of ours.
constexpr std::uintmax_t SettingsFileLimit = std::uintmax_t{1} << 20;

// QSettings would wait forever for a pipe's writer and read a huge file whole, at every start.
bool MayParse(const QString& path) {
    const std::filesystem::path file(NativePath(path));
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A missing file is acceptable: reads then find nothing, and the first write can create it.
    if (status.type() == std::filesystem::file_type::not_found) {
        return true;
    }
    // The type is tested before the size, so file_size is not asked about a pipe or folder. The
    // error code is read last because file_size sets it.
    return std::filesystem::is_regular_file(status) &&
           std::filesystem::file_size(file, ec) <= SettingsFileLimit && !ec;
}

// QSettings waits for its lock without end, and reading a pipe in its place blocks for good:
// the lock is tried here first, with a bound, and given back for QSettings to take.
Status LockIsFree(const QString& settingsPath) {
    const QString lockPath = settingsPath + QStringLiteral(".lock");
    struct stat info {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return Error{ErrorNumber::NotRegularFile,
                     "Its lock " + NativePath(lockPath) + " is not a regular file."};
    }
    if (!QDir().mkpath(QFileInfo(lockPath).absolutePath())) {
        return Error{EACCES, "Its folder cannot be made."};
    }
    QLockFile lock(lockPath);
    if (lock.tryLock(QtSettingsStore::LockWaitMilliseconds)) {
        lock.unlock();
        return {};
    }
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return Error{EBUSY, "Its lock " + NativePath(lockPath) + " is held by another program."};
    case QLockFile::PermissionError:
        return Error{EACCES, "Its lock " + NativePath(lockPath) + " cannot be made."};
    default:
        return Error{EIO, "Its lock " + NativePath(lockPath) + " cannot be taken."};
    }
}

} // namespace

QtSettingsStore::QtSettingsStore(QString filePath)
    : filePath_(filePath.isEmpty() ? DefaultFilePath() : std::move(filePath)) {}

QString QtSettingsStore::DefaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Chromamarquee/Chromamarquee.ini");
}

bool QtSettingsStore::IsDamaged() const {
    // The first call parses the file and stores the verdict; later calls return it until a
    // successful Write resets it.
    if (!damaged_) {
        damaged_ = QSettings(filePath_, QSettings::IniFormat).status() != QSettings::NoError;
    }
    return *damaged_;
}

std::optional<std::string> QtSettingsStore::Read(const std::string& key,
                                                 const std::string& valueName) const {
    if (!MayParse(filePath_) || IsDamaged()) {
        return std::nullopt;
    }
    QSettings settings(filePath_, QSettings::IniFormat);
    // QSettings reads the section [Software/Chromamarquee] as the group Software holding
    // Chromamarquee: that name is the key's only where the file has the key's own section.
    const QString entry = HasSection(filePath_, SectionHeader(key))
                              ? ToQString(key) + QLatin1Char('/') + EncodedName(valueName)
                              : OldEntryName(key, valueName);
    const QVariant value = settings.value(entry);
    if (settings.status() == QSettings::AccessError || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return ValueFromQString(valueName, value.toString());
}

Status QtSettingsStore::Write(const std::string& key, const std::string& valueName,
                              const std::string& text) {
    if (!MayParse(filePath_)) {
        return Error{ErrorNumber::NotRegularFile,
                     "The settings file is not a regular file of at most 1 MiB."};
    }
    if (Status free = LockIsFree(filePath_); !free) {
        return free;
    }
    // Written here rather than by QSettings, which cannot write a section named with a '/'.
    QLockFile lock(filePath_ + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMilliseconds)) {
        return Error{EBUSY, "Its lock is held by another program."};
    }
    QByteArray content;
    if (QFile old(filePath_); old.exists()) {
        if (!old.open(QIODevice::ReadOnly)) {
            return Error{EACCES, "The settings file cannot be read."};
        }
        content = old.readAll();
    }
    QSaveFile file(filePath_);
    if (!QDir().mkpath(QFileInfo(filePath_).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(WithValue(content, key, valueName, ValueToQString(valueName, text))) < 0 ||
        !file.commit()) {
        return Error{EACCES, "The settings file cannot be written."};
    }
    damaged_ = false;
    return {};
}

} // namespace cmq
