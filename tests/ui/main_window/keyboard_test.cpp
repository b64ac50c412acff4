/*
 * Sends key events to a real main window and checks which commands they run. init() connects to
 * the window's actions and to the modal hook, so each test can compare the names in "triggered"
 * and "opened" with what it expects. An exact comparison also catches a key that runs two commands
 * or the wrong one. Much depends on the focus, so the tests set it first: the same key can edit
 * the list, edit the text in the preview or run a menu entry. Most menu tests take their letters
 * from the captions, so a changed caption needs no change here.
 */
#include "main_window_fixture.h"

#include "main_menus.h"
#include "palette_panel.h"
#include "preview_edit.h"
#include "script_list_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace cmq {
namespace {

// The letter a caption marks with '&', as the key that chooses it; 0 when none is marked.
int MnemonicKey(const QString& caption) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    // A caption without '&', or with nothing after it, has no key.
    if (at < 0 || at + 1 >= caption.size()) {
        return 0;
    }
    // Qt's codes for the letter keys equal the capital letters, so "&File" gives Qt::Key_F.
    return caption.at(at + 1).toUpper().unicode();
}

} // namespace

// Every command reached and run with the keyboard alone.
class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
        // The modal windows are recorded and closed at once.
        f->window->RunModal = [this](QDialog& dialog) {
            // Nothing is shown; the name is noted and the dialog counts as cancelled, so a command
            // that opens one returns at once and changes no line.
            opened << dialog.objectName();
            return int(QDialog::Rejected);
        };
        // Only the actions that exist now are connected; one created later in a test would not be
        // recorded.
        for (QAction* action : f->window->findChildren<QAction*>()) {
            connect(action, &QAction::triggered, this,
                    [this, action] { triggered << action->objectName(); });
        }
        // Shortcuts and focus work only in the active window, so the tests wait until it is.
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        f->LoadLines({"abc", "def"}, 1);
        // Open, Import and Save ask for a file; the user cancels.
        f->services.Files->QueueCancel();
    }
    void cleanup() {
        // An open menu would take the keys of the next test, so popups are closed while their
        // window still exists.
        CloseMenus();
        f.reset();
        // Both lists belong to the test object, which lives through all tests and data rows, so
        // they are emptied each time.
        opened.clear();
        triggered.clear();
    }

    void everyMenuEntryHasAMnemonicOfItsOwn() {
        const QList<QMenu*> menus = {Menu("mnuFile"), Menu("mnuEdit"), Menu("mnuLine"),
                                     Menu("mnuHelp"), f->Child<QToolButton>("btnadd")->menu()};
        QList<int> menuKeys;
        for (QMenu* menu : menus) {
            // The last menu hangs on the add button and has no title in the menu bar, but its
            // entries are checked like the others.
            if (menu != menus.last()) {
                menuKeys << MnemonicKey(menu->title());
            }
            // Started anew for each menu: a letter has to be unique within its menu only.
            QList<int> keys;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) {
                    continue;
                }
                const int key = MnemonicKey(action->text());
                QVERIFY2(key != 0, qPrintable(action->objectName()));
                QVERIFY2(!keys.contains(key), qPrintable(action->objectName()));
                keys << key;
            }
        }
        // The titles are compared with fixed letters, in menu bar order, which also proves that
        // they differ from each other.
        QCOMPARE(menuKeys, (QList<int>{Qt::Key_F, Qt::Key_E, Qt::Key_L, Qt::Key_H}));
    }

    void altLettersRunEveryMenuEntry_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("entry");
        for (const char* focus : {"txtPreview", "lvwMain"}) {
            // The rows are built from the table of menus, so a new entry is tested from both
            // starting points without a change here.
            for (const MenuSpec& menu : MainMenus()) {
                for (const MenuEntry& entry : menu.Entries) {
                    // Restore is offered only when an unsaved script was kept.
                    // Open Recent holds no file yet.
                    if (entry.Kind == EntryKind::Separator || entry.Kind == EntryKind::Submenu ||
                        entry.Command == MainCommand::RestoreUnsavedScript) {
                        continue;
                    }
                    QTest::addRow("%s %s", focus, entry.Name)
                        << QString::fromLatin1(focus) << QString::fromLatin1(menu.Name)
                        << QString::fromLatin1(entry.Name);
                }
            }
        }
    }

    void altLettersRunEveryMenuEntry() {
        QFETCH(QString, focus);
        QFETCH(QString, menu);
        QFETCH(QString, entry);
        const QString before = f->PreviewText();
        QWidget* start = f->Child(focus);
        start->setFocus();
        // Alt with the title's letter opens the menu; the entry's letter is then sent to the menu
        // itself, without Alt.
        QTest::keyClick(start, Qt::Key(MnemonicKey(Menu(menu)->title())), Qt::AltModifier);
        QCOMPARE(QApplication::activePopupWidget(), Menu(menu));
        // The letter opened the menu; it was not typed into the preview.
        QCOMPARE(f->PreviewText(), before);
        QTest::keyClick(Menu(menu), Qt::Key(MnemonicKey(f->Action(entry)->text())));
        // The list must hold this one entry, so a letter that ran nothing or ran something more
        // fails as well.
        QCOMPARE(triggered, QStringList{entry});
    }

    void undoAndRedoByTheirLetters() {
        f->Trigger("btnadd");
        QCOMPARE(f->Script().LineCount(), 3);
        // The add button makes three lines of two, Undo goes back to two and Redo to three again.
        PressInMenu("mnuEdit", "mnuEditUndo");
        QCOMPARE(f->Script().LineCount(), 2);
        PressInMenu("mnuEdit", "mnuEditRedo");
        QCOMPARE(f->Script().LineCount(), 3);
    }

    void addMenuEntriesByTheirLetters() {
        auto* add = f->Child<QToolButton>("btnadd");
        add->setFocus();
        // The menu runs its own loop; the letter is pressed once it is open.
        QWidget* popup = nullptr;
        // The key press below does not return while the menu is open, so this call is queued first
        // and runs inside the menu's loop. It can write to "popup" because that variable outlives
        // the loop.
        QTimer::singleShot(0, add, [&popup] {
            popup = QApplication::activePopupWidget();
            QTest::keyClick(popup, Qt::Key_B);
        });
        QTest::keyClick(add, Qt::Key_Down);
        QCOMPARE(popup, add->menu());
        QCOMPARE(triggered, QStringList{"btnaddbefore"});
        QCOMPARE(f->Script().LineCount(), 3);
        QCOMPARE(f->Script().GetLine(1).Text, std::string("Text"));
    }

    void fileShortcuts_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("entry");
        for (const char* focus : {"txtPreview", "lvwMain"}) {
            const auto row = [focus](const char* keys, const char* entry) {
                QTest::addRow("%s %s", focus, keys)
                    << QString::fromLatin1(focus) << QKeySequence(QString::fromLatin1(keys))
                    << QString::fromLatin1(entry);
            };
            row("Ctrl+N", "mnuFileNew");
            row("Ctrl+O", "mnuFileOpen");
            row("Ctrl+S", "mnuFileSave");
            row("Ctrl+Shift+S", "mnuFileSaveAs");
            row("Ctrl+Q", "mnuFileExit");
            row("F1", "mnuHelpAbout");
        }
    }

    void fileShortcuts() {
        QFETCH(QString, focus);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, entry);
        QWidget* start = f->Child(focus);
        start->setFocus();
        QTest::keySequence(start, keys);
        // The same single entry must run from the preview and from the list, so a text field
        // cannot swallow the shortcut.
        QCOMPARE(triggered, QStringList{entry});
    }

    void newByItsShortcutEmptiesTheScript() {
        QTest::keySequence(f->Child("lvwMain"), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(f->Script().LineCount(), 0);
    }

    // The keys of a list editor, from the list: each runs its Line menu entry.
    void lineShortcutsFromTheList_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Insert") << QKeySequence(Qt::Key_Insert) << "mnuLineAddAfter"
                                << QStringList{"abc", "Text", "def"};
        QTest::newRow("Shift+Insert") << QKeySequence(Qt::SHIFT | Qt::Key_Insert)
                                      << "mnuLineAddBefore" << QStringList{"Text", "abc", "def"};
        // The copy goes to the end of the script, not next to the line it was made from.
        QTest::newRow("Ctrl+D") << QKeySequence(Qt::CTRL | Qt::Key_D) << "mnuLineCopy"
                                << QStringList{"abc", "def", "abc"};
        // The editor is opened and cancelled, so the texts stay the same.
        QTest::newRow("F2") << QKeySequence(Qt::Key_F2) << "mnuLineEdit"
                            << QStringList{"abc", "def"};
    }

    void lineShortcutsFromTheList() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, entry);
        QFETCH(QStringList, texts);
        // The menu shows the action's shortcut, so the key pressed and the key shown must agree.
        QCOMPARE(f->Action(entry)->shortcut(), keys);
        f->Child("lvwMain")->setFocus();
        QTest::keySequence(f->Child("lvwMain"), keys);
        QCOMPARE(triggered, QStringList{entry});
        QStringList lines;
        for (int p = 1; p <= f->Script().LineCount(); ++p) {
            lines << QString::fromStdString(f->Text(p));
        }
        QCOMPARE(lines, texts);
        QCOMPARE(opened, entry == "mnuLineEdit" ? QStringList{"frmEdit"} : QStringList());
    }

    // Delete is the list's own key: it removes without a word, and on an empty list does
    // nothing; from a toolbar button it is the menu's Remove.
    void deleteRemovesFromTheListAndTheMenu() {
        QCOMPARE(f->Action("mnuLineRemove")->shortcut(), QKeySequence(Qt::Key_Delete));
        auto* list = f->Child("lvwMain");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(f->Script().LineCount(), 1);
        QTest::keyClick(list, Qt::Key_Delete);
        // The second press removed the last line; this one meets an empty list and must neither
        // fail nor bring up a message.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->MessageCount(), size_t{0});
        // The list handles the key itself and no action runs. From the button below the same key
        // goes through the menu action.
        QVERIFY(triggered.isEmpty());
        f->LoadLines({"abc", "def"}, 2);
        auto* button = f->Child("btnedit");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Delete);
        QCOMPARE(triggered, QStringList{"mnuLineRemove"});
        QCOMPARE(f->Script().LineCount(), 1);
    }

    // In the preview Delete and Shift+Insert edit the name; the lines stay as they are.
    void thePreviewKeepsItsTextKeys() {
        f->services.Clipboard->SetText(QStringLiteral("Z"));
        // Both the scripted and the system clipboard hold the text, so the result does not depend
        // on which of them the preview reads.
        QApplication::clipboard()->setText(QStringLiteral("Z"));
        f->Preview()->setFocus();
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.setPosition(0);
        f->Preview()->setTextCursor(cursor);
        QTest::keyClick(f->Preview(), Qt::Key_Delete);
        QCOMPARE(f->Text(1), std::string("bc"));
        QTest::keyClick(f->Preview(), Qt::Key_Insert, Qt::ShiftModifier);
        // Shift+Insert adds a line when the list has the focus. Here it must paste instead, so
        // there are still two lines.
        QCOMPARE(f->Script().LineCount(), 2);
        QCOMPARE(f->Text(1), std::string("Zbc"));
        QVERIFY(triggered.isEmpty());
    }

    // At start-up and after Open the keys work on the lines at once.
    void theListHasTheFocusAtStartAndAfterOpen() {
        // The shared fixture has already loaded lines, so a window of its own shows the state
        // right after start-up.
        MainWindowFixture fresh;
        fresh.Open();
        fresh.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fresh.window.get()));
        QCOMPARE(QApplication::focusWidget(), fresh.Child("lvwMain"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.cmq"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#v050#\r\nx\r\n15\r\n[none]\r\n");
        // Closed before the window reads it, so the text is really on disk.
        file.close();
        // Moves the focus away first; otherwise it would still be on the list from the start and
        // the last check would prove nothing.
        fresh.Preview()->setFocus();
        fresh.services.Files->QueueFileName(path);
        fresh.Trigger("mnuFileOpen");
        QCOMPARE(fresh.Script().LineCount(), 1);
        QCOMPARE(QApplication::focusWidget(), fresh.Child("lvwMain"));
    }

    void f10OpensTheFileMenu() {
        f->Preview()->setFocus();
        QTest::keyClick(f->Preview(), Qt::Key_F10);
        QCOMPARE(QApplication::activePopupWidget(), Menu("mnuFile"));
    }

    void tabRunsAlongTheToolbarThePreviewThePaletteAndTheList() {
        const QStringList toolbar = {"btnnew",    "btnopen",    "btnsave",
                                     "btnadd",    "btnremove",  "btnedit",
                                     "btnwizard", "btnpreview", "btngenerate"};
        const QStringList plain = toolbar + QStringList{"txtPreview", "lvwMain"};
        // With the palette hidden there are 11 stops: the nine buttons, the preview and the list.
        QCOMPARE(TabWalk(plain.size()), plain);
        f->Trigger("mnuEditShowColors");
        QStringList palette;
        // Once shown, the palette buttons must come between the preview and the list, in the order
        // of their numbers.
        for (int k = 0; k < MainPaletteSize; ++k) {
            palette << QStringLiteral("cmdColor%1").arg(k);
        }
        const QStringList colored =
            toolbar + QStringList{"txtPreview"} + palette + QStringList{"lvwMain"};
        QCOMPARE(TabWalk(colored.size()), colored);
    }

    void spaceAndEnterPressEveryToolbarButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const ToolbarEntry& entry : ToolbarButtons()) {
            // Toolbar entries without a key have no button to press and get no row.
            if (entry.Key != nullptr) {
                QTest::addRow("%s Space", entry.Key)
                    << QString::fromLatin1(entry.Key) << int(Qt::Key_Space);
                QTest::addRow("%s Enter", entry.Key)
                    << QString::fromLatin1(entry.Key) << int(Qt::Key_Return);
            }
        }
    }

    void spaceAndEnterPressEveryToolbarButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        auto* tool = f->Child<QToolButton>(button);
        tool->setFocus();
        // Makes sure that the button takes the focus at all, since the key is sent to it directly
        // and would arrive anyway.
        QCOMPARE(QApplication::focusWidget(), tool);
        QTest::keyClick(tool, Qt::Key(key));
        QCOMPARE(triggered, QStringList{button});
        // Closes what the wizard button may have opened, so that nothing stays on the screen for
        // the next row.
        f->window->Wizards().Close();
    }

    void enterOnAPaletteButtonColorsTheSelection() {
        f->Trigger("mnuEditShowColors");
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(1, QTextCursor::KeepAnchor);
        f->Preview()->setTextCursor(cursor);
        auto* red = f->Child<QPushButton>("cmdColor0");
        red->setFocus();
        QTest::keyClick(red, Qt::Key_Return);
        // Only "a" is selected, so ^7 is put after it to keep "bc" in its old color.
        QCOMPARE(f->Text(1), std::string("^1a^7bc"));
        auto* green = f->Child<QPushButton>("cmdColor1");
        // Positions count the letters shown, not the color codes: 2 to 3 is the "c", although
        // codes now stand before it. The selection ends with the text, so no code follows it.
        cursor.setPosition(2);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        f->Preview()->setTextCursor(cursor);
        green->setFocus();
        QTest::keyClick(green, Qt::Key_Space);
        QCOMPARE(f->Text(1), std::string("^1a^7b^2c"));
    }

    void thePreviewsContextMenuOffersOnlyWhatWorks() {
        // The caller owns the menu, so it is deleted when the test ends.
        std::unique_ptr<QMenu> menu(f->Child<PreviewEdit>("txtPreview")->CreateContextMenu());
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                entries << action->objectName();
                // Neither the caption nor the action may name a shortcut in this menu.
                QVERIFY2(!action->text().contains(QLatin1String("Ctrl")),
                         qPrintable(action->text()));
                QVERIFY(action->shortcut().isEmpty());
            }
        }
        QVERIFY(!entries.contains(QStringLiteral("edit-undo")));
        QVERIFY(!entries.contains(QStringLiteral("edit-redo")));
        QVERIFY(entries.contains(QStringLiteral("edit-paste")));
        QVERIFY(entries.contains(QStringLiteral("select-all")));
    }

  private:
    QMenu* Menu(const QString& name) const { return f->Child<QMenu>(name); }

    void PressInMenu(const QString& menu, const QString& entry) {
        QWidget* list = f->Child("lvwMain");
        // The menu is opened from the list, so that Undo and Redo are not asked for from inside
        // the text field.
        list->setFocus();
        QTest::keyClick(list, Qt::Key(MnemonicKey(Menu(menu)->title())), Qt::AltModifier);
        QTest::keyClick(Menu(menu), Qt::Key(MnemonicKey(f->Action(entry)->text())));
    }

    // The controls Tab reaches, starting from the toolbar's first button.
    QStringList TabWalk(qsizetype steps) const {
        f->Child("btnnew")->setFocus();
        QStringList reached;
        for (qsizetype i = 0; i < steps; ++i) {
            QWidget* focused = QApplication::focusWidget();
            // The name is noted before Tab is pressed, so the first button is part of the result
            // and the last Tab leads past what is compared.
            reached << (focused ? focused->objectName() : QStringLiteral("(none)"));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        return reached;
    }

    static void CloseMenus() {
        // Closing a popup can leave another one active, such as the menu a submenu belongs to, so
        // this goes on until none is left.
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }

    std::unique_ptr<MainWindowFixture> f;
    QStringList opened;
    QStringList triggered;
};

} // namespace cmq

QTEST_MAIN(cmq::KeyboardTest)
#include "keyboard_test.moc"
