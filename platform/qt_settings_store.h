#pragma once

#include "settings_store.h"

#include <QString>

namespace cmq {

// The settings store as an INI file. Keys and value names are percent-encoded, so the key
// "Software/Chromamarquee" is the one section "Software%2FChromamarquee", never a section
// "Software" holding "Chromamarquee". Texts are kept as the UTF-8 of their Windows-1252 bytes.
class QtSettingsStore : public SettingsStore {
  public:
    // An empty path means the file in the user's configuration folder.
    explicit QtSettingsStore(QString filePath = {});

    // ~/.config/Chromamarquee/Chromamarquee.ini, or wherever the system keeps that folder.
    static QString DefaultFilePath();
    const QString& FilePath() const { return filePath_; }

    std::optional<std::string> Read(const std::string& key,
                                    const std::string& valueName) const override;
    bool Write(const std::string& key, const std::string& valueName,
               const std::string& text) override;

  private:
    QString filePath_;
};

} // namespace cmq
