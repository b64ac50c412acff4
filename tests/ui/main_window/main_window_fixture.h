/*
 * Opens a main window over scripted services and gives tests short ways to reach its widgets,
 * trigger its actions, replace its script and read the results. Settings that the window should
 * start with must be stored before Open; the helpers that reach into the window work only after
 * it.
 */
#pragma once

#include "app_settings.h"
#include "coded_text_view.h"
#include "game_text.h"
#include "main_window.h"
#include "script_table_model.h"
#include "scripted_services.h"

#include <QAbstractItemView>
#include <QAction>
#include <QTest>
#include <QTextEdit>

#include <initializer_list>
#include <memory>
#include <string>

namespace cmq {

// A shown main window over scripted services; the test keeps the services' handles.
class MainWindowFixture {
  public:
    void Open() {
        window = std::make_unique<MainWindow>(services.Bundle());
        // Counts instead of ending the process, so Exit and the close button can be tested.
        window->EndProgram = [this] { ++endProgramCalls; };
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void StoreSetting(const char* valueName, const char* text) {
        QVERIFY(services.Settings->Write(SettingsKey, valueName, text));
    }

    template <class T = QWidget> T* Child(const QString& name) const {
        // A wrong name or a wrong type gives null, and the warning names the child before a caller
        // trips over it.
        T* child = window->findChild<T*>(name);
        if (child == nullptr) {
            qWarning("no child %s", qPrintable(name));
        }
        return child;
    }

    QAction* Action(const QString& name) const { return Child<QAction>(name); }

    void Trigger(const QString& name) const {
        QAction* action = Action(name);
        QVERIFY(action != nullptr);
        // trigger() does nothing on a disabled action, which would look like a command without
        // effect. QVERIFY leaves this helper alone; the calling test runs on.
        QVERIFY(action->isEnabled());
        action->trigger();
    }

    // Replaces the script by lines of these texts and selects line `selected`.
    void LoadLines(std::initializer_list<const char*> texts, int selected = 1) {
        AnimationScript script;
        for (const char* text : texts) {
            script.AppendLine(NewLine(text));
        }
        script.SelectLine(selected);
        window->ReplaceScript(std::move(script));
    }

    const AnimationScript& Script() const { return window->Script(); }
    std::string Text(int p) const { return Script().GetLine(p).Text; }
    QTextEdit* Preview() const { return Child<QTextEdit>("txtPreview"); }
    QString PreviewText() const { return Preview()->toPlainText(); }

    // Needs at least one message, so compare MessageCount first.
    const MessageRequest& LastMessage() const { return services.Messages->Requests().back(); }
    size_t MessageCount() const { return services.Messages->Requests().size(); }

    // Declared before the window and therefore destroyed after it, as the window is built from
    // these services.
    ScriptedServices services;
    std::unique_ptr<MainWindow> window;
    int endProgramCalls = 0;
};

inline ScriptLine Line(const char* text, const char* time = DefaultTime,
                       const char* action = DefaultAction) {
    return {text, time, action};
}

} // namespace cmq
