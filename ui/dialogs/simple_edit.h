#pragma once

#include "coded_text.h"
#include "script_model.h"
#include "services.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QTextEdit;

namespace cmq {

// The lines of a display with the colors of their characters; line breaks belong to none.
std::vector<ColoredText> ReadColoredLines(const QTextEdit* display);

// One script line per colored line, each rebuilt from white; blank lines are left out.
// Nothing when there would be more lines than a script holds.
std::optional<AnimationScript> ScriptFromColoredLines(const std::vector<ColoredText>& lines);

// Simple Edit: several lines of colored text, one animation line each, saved over the script.
class SimpleEdit : public QDialog {
    Q_OBJECT

  public:
    SimpleEdit(Services& services, std::function<void(AnimationScript)> replaceScript,
               QWidget* parent = nullptr);

    void Save();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The palette's height in pixels.
    int PanelPixels() const;

    Services& services_;
    std::function<void(AnimationScript)> replaceScript_;
    QWidget* palette_ = nullptr;
    QTextEdit* textBox_ = nullptr;
};

// Opens Simple Edit modal over parent; each "Save" hands the new script to replaceScript.
void OpenSimpleEdit(QWidget* parent, Services& services,
                    const std::function<void(AnimationScript)>& replaceScript);

} // namespace cmq
