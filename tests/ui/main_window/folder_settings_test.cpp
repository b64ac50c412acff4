/*
 * Drives a real MainWindow against scripted services and a real settings file in a temporary
 * folder, and checks how settings typed in the options dialog are stored, reloaded and used. Modal
 * dialogs never run their own loop: the RunModal hook gets the dialog, fills or reads its fields
 * and returns the result. OpenWindow stands for a program start, so calling it twice in a test
 * shows what the file alone carries over. The file dialogs are scripted too, and their recorded
 * calls tell which folder each one started in.
 */
#include "app_settings.h"
#include "main_window.h"
#include "qt_settings_store.h"
#include "scripted_services.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The folder settings are paths and keep any character a folder name may hold; the wizard's
// names stay in the game's code page. Through the options dialog, the settings file and back
// to every file dialog that starts in them.

namespace cmq {

class FolderSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        scripted = std::make_unique<ScriptedServices>();
    }
    void cleanup() {
        QVERIFY(!scripted->Unexpected());
        // The window goes first because it uses the services, and the folder last because the
        // settings file lies in it.
        window.reset();
        scripted.reset();
        folder.reset();
    }

    void cyrillicFoldersSurviveTheSettingsFileAndReachTheFileDialogs() {
        OpenWindow();
        window->RunModal = [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("txtOpen"))->setText(OpenFolder);
            dialog.findChild<QLineEdit*>(QStringLiteral("txtSave"))->setText(SaveFolder);
            dialog.findChild<QLineEdit*>(QStringLiteral("txtName"))
                ->setText(QStringLiteral("Jürgen Щ"));
            // The click runs the OK handler before it returns, so the result read next is already
            // the final one.
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return dialog.result();
        };
        Trigger("mnuEditOptions");
        QSettings file(IniPath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Software/Chromamarquee/OpenDir")).toString(),
                 OpenFolder);
        // The code page has ü but not Щ, so only the last letter turns into a question mark, while
        // the folder above keeps all its Cyrillic letters.
        QCOMPARE(file.value(QStringLiteral("Software/Chromamarquee/Name")).toString(),
                 QStringLiteral("Jürgen ?"));

        OpenWindow(); // a new run reads the file afresh
        QCOMPARE(window->Settings().OpenDir, OpenFolder.toStdString());
        // The two settings differ in encoding: the folder is held as UTF-8, the name as one byte
        // per letter, with FC for ü.
        QCOMPARE(window->Settings().Name, std::string("J\xFCrgen ?"));
        QString shown;
        window->RunModal = [&shown](QDialog& dialog) {
            shown = dialog.findChild<QLineEdit*>(QStringLiteral("txtSave"))->text();
            return int(QDialog::Rejected);
        };
        Trigger("mnuEditOptions");
        QCOMPARE(shown, SaveFolder);

        // One cancel is queued before each command that asks for a file, so the dialog returns at
        // once and only its request is left to look at.
        scripted->Files->QueueCancel();
        Trigger("mnuFileOpen");
        QCOMPARE(LastDialogFolder(), OpenFolder);
        scripted->Files->QueueCancel();
        Trigger("mnuFileSaveAs");
        QCOMPARE(LastDialogFolder(), SaveFolder);
        Trigger("btnaddafter");
        window->RunModal = [](QDialog& dialog) {
            dialog.findChild<QAction*>(QStringLiteral("mnuSave"))->trigger();
            return int(QDialog::Rejected);
        };
        scripted->Files->QueueCancel();
        Trigger("btngenerate");
        QCOMPARE(LastDialogFolder(), SaveFolder);
        // Save As and the script window expect the same folder, so the count proves that the last
        // request was a new one and not the one before it read again.
        QCOMPARE(scripted->Files->Calls().size(), size_t{3});
    }

    // A lock that can never be taken costs Options' OK a bounded wait at most; the new values
    // hold for the run and the status bar says once why they were not stored.
    void settingsThatCannotBeStoredHoldForTheRunAndAreToldOnce() {
        // A directory in the place of the lock file makes the lock impossible to take, which leads
        // to the "not a regular file" reason checked below.
        QVERIFY(QDir().mkpath(IniPath() + QStringLiteral(".lock")));
        OpenWindow();
        window->RunModal = [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("New"));
            dialog.findChild<QCheckBox*>(QStringLiteral("chkEditItem"))->setChecked(true);
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return dialog.result();
        };
        QElapsedTimer clock;
        clock.start();
        Trigger("mnuEditOptions");
        QCOMPARE_LT(clock.elapsed(), 3000);
        QCOMPARE(window->Settings().Name, std::string("New"));
        QVERIFY(window->Settings().EditItem);
        const auto* notice = window->findChild<QLabel*>(QStringLiteral("lblNotice"));
        QVERIFY(notice != nullptr);
        QVERIFY2(notice->text().startsWith(QStringLiteral("The settings could not be saved: ")),
                 qPrintable(notice->text()));
        QVERIFY2(notice->text().contains(QStringLiteral("is not a regular file")),
                 qPrintable(notice->text()));
        // The failed save must not leave a settings file behind.
        QVERIFY(!QFileInfo::exists(IniPath()));
    }

  private:
    // Static members, so the RunModal lambdas can use them without a capture.
    static inline const QString OpenFolder = QStringLiteral("/tmp/Папка");
    static inline const QString SaveFolder = QStringLiteral("/tmp/Сохранённое €");

    QString IniPath() const { return folder->filePath(QStringLiteral("Chromamarquee.ini")); }

    void OpenWindow() {
        // The old window is destroyed before the new store and window are built on the same path,
        // so two windows never share the file.
        window.reset();
        Services services = scripted->Bundle();
        services.Settings = std::make_shared<QtSettingsStore>(IniPath());
        window = std::make_unique<MainWindow>(services);
        window->EndProgram = [] {};
    }

    void Trigger(const char* name) const {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
        // A missing or disabled action fails here and is not triggered.
        QVERIFY(action != nullptr && action->isEnabled());
        action->trigger();
    }

    QString LastDialogFolder() const {
        return scripted->Files->Calls().empty()
                   ? QString()
                   : scripted->Files->Calls().back().Request.InitialFolder;
    }

    // Declared in this order so that destruction, which runs backwards, matches cleanup().
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ScriptedServices> scripted;
    std::unique_ptr<MainWindow> window;
};

} // namespace cmq

QTEST_MAIN(cmq::FolderSettingsTest)
#include "folder_settings_test.moc"
