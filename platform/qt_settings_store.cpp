#include "qt_settings_store.h"

#include "text_encoding.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace cmq {
namespace {

QString ToQString(const std::string& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

std::string FromQString(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QString EncodedName(const std::string& name) {
    return QString::fromLatin1(QUrl::toPercentEncoding(ToQString(name)));
}

QString EntryName(const std::string& key, const std::string& valueName) {
    return EncodedName(key) + QLatin1Char('/') + EncodedName(valueName);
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
    if (IsDamaged()) {
        return std::nullopt;
    }
    QSettings settings(filePath_, QSettings::IniFormat);
    const QVariant value = settings.value(EntryName(key, valueName));
    if (settings.status() == QSettings::AccessError || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return FromQString(value.toString());
}

bool QtSettingsStore::Write(const std::string& key, const std::string& valueName,
                            const std::string& text) {
    QSettings settings(filePath_, QSettings::IniFormat);
    settings.setValue(EntryName(key, valueName), ToQString(text));
    settings.sync();
    const bool written = settings.status() != QSettings::AccessError;
    if (written) {
        damaged_ = false;
    }
    return written;
}

} // namespace cmq
