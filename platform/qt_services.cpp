/*
 * Fills the service bundle with the Qt implementations. Each service is one shared object, while
 * timers come from a factory, as each needs its own parent and name.
 */
#include "qt_services.h"

#include "qt_clipboard.h"
#include "qt_dialogs.h"
#include "qt_settings_store.h"
#include "qt_timer.h"

#include <QStandardPaths>

namespace cmq {

Services MakeQtServices(const QString& settingsFilePath) {
    Services services;
    services.Messages = std::make_shared<QtMessageBoxService>();
    services.Input = std::make_shared<QtInputBoxService>();
    services.Files = std::make_shared<QtFileDialogService>();
    services.Folders = std::make_shared<QtFolderPickerService>();
    services.Clipboard = std::make_shared<QtClipboardService>();
    services.Settings = std::make_shared<QtSettingsStore>(settingsFilePath);
    services.StateFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The lambda captures nothing, so it stays valid after this function returns; the caller owns
    // each timer it makes.
    services.MakeTimer = [](QObject* parent, const QString& objectName) -> std::unique_ptr<Timer> {
        return std::make_unique<QtTimer>(parent, objectName);
    };
    return services;
}

} // namespace cmq
