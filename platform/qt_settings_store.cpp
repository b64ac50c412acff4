#include "qt_settings_store.h"

#include "game_text.h"
#include "text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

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

QString ValueToQString(const std::string& valueName, const std::string& text) {
    return IsPathSetting(valueName) ? QString::fromStdString(text) : ToQString(text);
}

std::string ValueFromQString(const std::string& valueName, const QString& text) {
    return IsPathSetting(valueName) ? text.toStdString() : FromQString(text);
}

QString EncodedName(const std::string& name) {
    return QString::fromLatin1(QUrl::toPercentEncoding(ToQString(name)));
}

QString EntryName(const std::string& key, const std::string& valueName) {
    return EncodedName(key) + QLatin1Char('/') + EncodedName(valueName);
}

// Six short values take a few hundred bytes; a larger file is none of ours.
constexpr std::uintmax_t SettingsFileLimit = std::uintmax_t{1} << 20;

// QSettings would wait forever for a pipe's writer and read a huge file whole, at every start.
bool MayParse(const QString& path) {
    const std::filesystem::path file(NativePath(path));
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return true;
    }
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
    const QVariant value = settings.value(EntryName(key, valueName));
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
    QSettings settings(filePath_, QSettings::IniFormat);
    settings.setValue(EntryName(key, valueName), ValueToQString(valueName, text));
    settings.sync();
    if (settings.status() == QSettings::AccessError) {
        return Error{EACCES, "The settings file cannot be written."};
    }
    damaged_ = false;
    return {};
}

} // namespace cmq
