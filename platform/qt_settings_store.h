#pragma once

#include "settings_store.h"

#include <QString>

#include <optional>

namespace cmq {

// The settings store as an INI file. The key "Software/Chromamarquee" is one section, written
// [Software/Chromamarquee], never a section "Software" holding "Chromamarquee"; a file of the
// older form [Software%252FChromamarquee] is read too, and its values move to the new section
// at the first write. Texts are kept as the UTF-8 of their Windows-1252 bytes, paths as they
// are.
// A damaged file gives no values at all until the program writes it anew; a path that is not a
// regular file, or a file over 1 MiB, gives no values and is never written. A write waits at
// most LockWaitMilliseconds for the file's lock, and never for a lock that is not a file.
class QtSettingsStore : public SettingsStore {
  public:
    // An empty path means the file in the user's configuration folder.
    explicit QtSettingsStore(QString filePath = {});

    static constexpr int LockWaitMilliseconds = 2000;

    // ~/.config/Chromamarquee/Chromamarquee.ini, or wherever the system keeps that folder.
    static QString DefaultFilePath();
    const QString& FilePath() const { return filePath_; }

    std::optional<std::string> Read(const std::string& key,
                                    const std::string& valueName) const override;
    Status Write(const std::string& key, const std::string& valueName,
                 const std::string& text) override;

  private:
    bool IsDamaged() const;

    QString filePath_;
    // Judged once: QSettings caches a parsed file and reports its damage only at first.
    mutable std::optional<bool> damaged_;
};

} // namespace cmq
