/*
 * Keeps settings in an INI file through short-lived QSettings objects, one for each read or write.
 * Both calls first check that the path is fit to parse, and reads also stop at a file judged
 * damaged. Names and ordinary texts pass through Windows-1252 conversion, while path settings pass
 * through as UTF-8. The remembered damage verdict is the only state besides the path.
 */
#include "qt_settings_store.h"

#include "game_text.h"
#include "text_encoding.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>
#include <system_error>
#include <utility>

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

// Encoding turns a slash inside either name into %2F, so the one added here is the only separator
// QSettings sees.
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
    // A missing file is acceptable: reads then find nothing, and the first write can create it.
    if (status.type() == std::filesystem::file_type::not_found) {
        return true;
    }
    // The type is tested before the size, so file_size is not asked about a pipe or folder. The
    // error code is read last because file_size sets it.
    return std::filesystem::is_regular_file(status) &&
           std::filesystem::file_size(file, ec) <= SettingsFileLimit && !ec;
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
    // MayParse must come first, since IsDamaged already opens and parses the file.
    if (!MayParse(filePath_) || IsDamaged()) {
        return std::nullopt;
    }
    QSettings settings(filePath_, QSettings::IniFormat);
    const QVariant value = settings.value(EntryName(key, valueName));
    // A missing entry gives an invalid QVariant and an unquoted comma list a string list; neither
    // is a QString, so both read as absent.
    if (settings.status() == QSettings::AccessError || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return ValueFromQString(valueName, value.toString());
}

bool QtSettingsStore::Write(const std::string& key, const std::string& valueName,
                            const std::string& text) {
    if (!MayParse(filePath_)) {
        return false;
    }
    QSettings settings(filePath_, QSettings::IniFormat);
    settings.setValue(EntryName(key, valueName), ValueToQString(valueName, text));
    // Syncing now brings any write failure into status() before it is tested; otherwise it would
    // happen unnoticed in the destructor.
    settings.sync();
    // A format error left over from damaged old contents does not count as a failed write; only an
    // access error does.
    const bool written = settings.status() != QSettings::AccessError;
    if (written) {
        damaged_ = false;
    }
    return written;
}

} // namespace cmq
