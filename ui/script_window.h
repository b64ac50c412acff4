#pragma once

#include "app_settings.h"
#include "script_model.h"
#include "services.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace cmq {

inline constexpr int MaxNoticesShown = 20;

// The generator's notices as the text of one message box: one a line, the first
// MaxNoticesShown and then how many more.
QString NoticesMessage(const std::vector<std::string>& notices);

// frmScript: the game script of an animation script, editable, saved as a ".cfg" file.
class ScriptWindow : public QDialog {
    Q_OBJECT

  public:
    // Generates the text at once; the notices are shown over parent before the window shows.
    ScriptWindow(const AnimationScript& script, const AppSettings& settings, Services& services,
                 QWidget* parent = nullptr);

    void SaveGameScript();

  private:
    void ShowNotices(const std::vector<std::string>& notices);
    void WriteScript(const QString& path);

    AppSettings settings_;
    Services& services_;
    QPlainTextEdit* txtScript_ = nullptr;
    QString lastFileName_;
};

// Opens the script window modal over parent and returns once the user has closed it.
void OpenScriptWindow(QWidget* parent, const AnimationScript& script, const AppSettings& settings,
                      Services& services);

} // namespace cmq
