#pragma once

#include "app_settings.h"
#include "effect_engine.h"
#include "engine_profile.h"
#include "script_model.h"
#include "services.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace cmq {

class EffectPreview;

// Said on Finish when the effects make no line, instead of emptying the script.
inline constexpr const char* WizardNoLineText =
    "The effects make no line from this name: the script is left as it was.";

// The effects wizard: a name, a clan tag and an effect list become a new script on Finish.
// Modeless.
class Wizard : public QDialog {
    Q_OBJECT

  public:
    static constexpr int LastPage = 4;

    // Reads the wizard defaults from settings; replaceScript receives the frames on Finish.
    // The coloring effects make their frames fit the name as nameEngine cleans it.
    Wizard(const AppSettings& settings, Services& services,
           std::function<void(AnimationScript)> replaceScript, QWidget* parent = nullptr,
           Engine nameEngine = Engine::Retail);

    int CurrentPage() const { return currentPage_; }
    std::vector<EffectSpec> EffectList() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    enum EffectColumn { NameColumn = 0, Parameter1Column = 1, Parameter2Column = 2 };

    void BuildControls();
    QWidget* MakePage1();
    QWidget* MakePage2();
    QWidget* MakePage3();
    QWidget* MakePage4();
    void ShowPage();
    void Next();
    void Back();
    void Cancel();
    void Finish();
    void TogglePreview();
    void RefreshPreview();
    // The script the effect list makes of the chosen name; what hooks are told is theirs.
    AnimationScript BuildScript(EffectHooks hooks) const;
    void ShowColorEditor();
    void AddEffect();
    void ShowSelectedEffect();
    void StoreParameter(int column, const QString& text);
    void RemoveSelectedEffect();
    QTreeWidgetItem* SelectedRow() const;

    Services& services_;
    std::function<void(AnimationScript)> replaceScript_;
    int currentPage_ = 1;
    std::array<QWidget*, LastPage> pages_{};
    QLabel* welcomePicture_ = nullptr;
    QLabel* pageText_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    std::array<QRadioButton*, 2> nameChoices_{};
    std::array<QLineEdit*, 2> nameBoxes_{};
    QLineEdit* clanTagBox_ = nullptr;
    QCheckBox* reverseClanTagBox_ = nullptr;
    QComboBox* effectChoice_ = nullptr;
    QTreeWidget* effectList_ = nullptr;
    QLabel* parameter1Label_ = nullptr;
    QLabel* parameter2Label_ = nullptr;
    QLineEdit* parameter1Box_ = nullptr;
    QLineEdit* parameter2Box_ = nullptr;
    EffectPreview* preview_ = nullptr;
    QLabel* previewNote_ = nullptr;
    Engine nameEngine_ = Engine::Retail;
};

// Where a wizard frame of size goes: right of the main window's frame, else left of it, else
// below menusBottom, the screen line under the main window's menus, all within screen.
QPoint BesideWindow(const QRect& mainFrame, int menusBottom, QSize size, const QRect& screen);

// The one wizard of a main window: a second request brings the open one to the front.
class WizardHost {
  public:
    Wizard* Show(QWidget* parent, const AppSettings& settings, Services& services,
                 std::function<void(AnimationScript)> replaceScript,
                 Engine nameEngine = Engine::Retail);
    // Closes the open wizard, if any, without touching the script.
    void Close();
    Wizard* Current() const { return wizard_; }

  private:
    QPointer<Wizard> wizard_;
};

} // namespace cmq
