/*
 * Exercises the main window the way a user does, with clicks, keys, menu entries and resizing, and
 * checks that script, list and preview stay in step. A test usually opens the window, loads lines,
 * acts, and then compares the script's selected position and text with what the widgets show.
 * Script positions count from 1 while list rows count from 0, so position 2 is row 1. Dialogs and
 * the end of the program go through the window's RunModal and EndProgram hooks, which tests
 * replace to look into a dialog or to go on after closing. The helpers at the end of the class
 * turn rows, characters and palette numbers into mouse clicks and selections.
 */
#include "main_window_fixture.h"

#include "palette.h"
#include "palette_panel.h"
#include "preview_edit.h"
#include "script_list_view.h"
#include "script_window.h"
#include "twips.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace cmq {

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Does not open the window: settings are read while it opens, so a test that needs some must
    // store them between init and Open.
    void init() { f = std::make_unique<MainWindowFixture>(); }
    void cleanup() { f.reset(); }

    void startsWithThePlaceholderAnEmptyListAndNoPalette() {
        f->Open();
        QCOMPARE(f->window->objectName(), QStringLiteral("frmMain"));
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Chromamarquee - by [QRX]Quillon"));
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
        QVERIFY(f->Preview()->isReadOnly());
        QCOMPARE(f->Child<ScriptListView>("lvwMain")->model()->rowCount(), 0);
        QVERIFY(!f->Child("picColors")->isVisible());
        // The palette's state shows in three places, the panel, the window's flag and the menu
        // entry's check mark, and they must agree from the start.
        QVERIFY(!f->window->ShowColors());
        QVERIFY(!f->Action("mnuEditShowColors")->isChecked());
        QVERIFY(!f->Child<ScriptListView>("lvwMain")->InPlaceEditing());
        QCOMPARE(f->window->Settings(), AppSettings{});
        QVERIFY(!f->window->IsPlaying());
        QVERIFY(f->services.FindTimer(QStringLiteral("timAni")) != nullptr);
    }

    void loadsTheStoredSettingsAtStart() {
        f->StoreSetting("OpenDir", "/tmp/open");
        f->StoreSetting("Name", "Quillon");
        f->StoreSetting("Reverse", "1");
        f->StoreSetting("EditItem", "1");
        f->Open();
        QCOMPARE(f->window->Settings().OpenDir, std::string("/tmp/open"));
        QCOMPARE(f->window->Settings().Name, std::string("Quillon"));
        QVERIFY(f->window->Settings().Reverse);
        QVERIFY(f->Child<ScriptListView>("lvwMain")->InPlaceEditing());
        // Writing the store is not enough for a window already open; ReloadSettings has to read it
        // again and pass the change on to the list.
        f->StoreSetting("EditItem", "0");
        f->window->ReloadSettings();
        QVERIFY(!f->Child<ScriptListView>("lvwMain")->InPlaceEditing());
    }

    void fontsAndColorsOfThePreviewAndTheList() {
        f->Open();
        const QFont preview = f->Preview()->font();
        QCOMPARE(preview.family(), QStringLiteral("Courier New"));
        QCOMPARE(preview.pointSizeF(), 14.25);
        QVERIFY(preview.bold());
        QCOMPARE(f->Preview()->palette().color(QPalette::Base), QColor(128, 128, 128));
        const QFont list = f->Child("lvwMain")->font();
        QCOMPARE(list.family(), QStringLiteral("Courier New"));
        QCOMPARE(list.pointSizeF(), 9.75);
        QVERIFY(!list.bold());
    }

    // The first rows of a list that started empty, whether they come by a reset or an insert,
    // and rows already there when the font changes, are one line of the list's font high (or
    // the least a row may be).
    void rowsAreOneLineOfTheListsFontHigh_data() {
        // The two routes tell the view of its rows in different ways: a replaced script resets the
        // model, an appended line inserts a row.
        QTest::addColumn<bool>("byReset");
        QTest::addRow("replaced script") << true;
        QTest::addRow("appended line") << false;
    }

    void rowsAreOneLineOfTheListsFontHigh() {
        QFETCH(bool, byReset);
        f->Open();
        auto* list = f->Child<ScriptListView>("lvwMain");
        if (byReset) {
            f->LoadLines({"^1a", "b", "c"});
        } else {
            QVERIFY(f->window->Document().AppendLine(NewLine("a")));
            QVERIFY(f->window->Document().AppendLine(NewLine("b")));
        }
        QVERIFY(list->model()->rowCount() > 1);
        // Two pixels are added to the font's height, and the header's minimum section size is the
        // floor. The font is a parameter so that the same rule gives the expected height for the
        // larger font below.
        const auto lineOf = [list](const QFont& font) {
            return std::max(QFontMetrics(font).height() + 2,
                            list->verticalHeader()->minimumSectionSize());
        };
        const int line = lineOf(list->font());
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            QCOMPARE(list->rowHeight(row), line);
        }
        QFont larger = list->font();
        larger.setPointSizeF(20);
        // Rows that already exist must follow a font change, not just those added later.
        list->setFont(larger);
        QCOMPARE(list->rowHeight(0), lineOf(larger));
        // Without this the test could pass with both heights resting on the header's minimum,
        // which would prove nothing about the font.
        QVERIFY(list->rowHeight(0) > line);
    }

    void menusHoldTheirEntriesInOrder() {
        f->Open();
        // An entry reads "object name:caption", in menu order. Separators have no caption and so
        // end in the colon, like "mnuFileLine:"; listing them makes the grouping part of the
        // check.
        const QStringList expected[] = {
            {"mnuFileNew:New", "mnuFileOpen:Open", "mnuFileRecent:Open Recent",
             "mnuFileImport:Import", "mnuFileLine:", "mnuFileSave:Save", "mnuFileSaveAs:Save As",
             "mnuFileRestore:Restore Unsaved Script", "mnuFileExport:Export Animation...",
             "mnuFileLine2:", "mnuFileExit:Exit"},
            {"mnuEditCut:Cut", "mnuEditCopy:Copy", "mnuEditPaste:Paste",
             "mnuEditLine:", "mnuEditShowColors:Show colors", "mnuEditGameSpeed:Play at game speed",
             "mnuHelpColor:Color name editor", "mnuEditSimple:Simple Edit", "mnuEditLine3:",
             "mnuEditOptions:Options", "mnuEditLine4:", "mnuEditUndo:Undo", "mnuEditRedo:Redo"},
            {"mnuLineAddBefore:Add before selection", "mnuLineAddAfter:Add after selection",
             "mnuLineLine1:", "mnuLineCopy:Copy selected line",
             "mnuLineCopyTimes:Copy selected line x times", "mnuLineCopyAll:Copy all lines",
             "mnuLineCopyAllReverse:Copy all lines (reverse)",
             "mnuLineLine2:", "mnuLineEdit:Edit line", "mnuLineRemove:Remove line"},
            {"mnuHelpHelp:Help!", "mnuHelpLine1:", "mnuHelpAbout:About"},
        };
        // The Line menu comes between Edit and Help, which stays last.
        const char* menus[] = {"mnuFile", "mnuEdit", "mnuLine", "mnuHelp"};
        const char* captions[] = {"File", "Edit", "Line", "Help"};
        for (int m = 0; m < 4; ++m) {
            auto* menu = f->Child<QMenu>(menus[m]);
            QVERIFY(menu != nullptr);
            // iconText gives the caption without the mnemonic's ampersand, so the expected titles
            // can be plain.
            QCOMPARE(menu->menuAction()->iconText(), QString::fromLatin1(captions[m]));
            QCOMPARE(Entries(menu), expected[m]);
        }
        // The loop would not notice a fifth menu, so the number is checked on its own.
        QCOMPARE(f->window->menuBar()->actions().size(), 4);
        QCOMPARE(f->window->menuBar()->actions().constLast()->menu()->objectName(),
                 QStringLiteral("mnuHelp"));
    }

    void shortcutsAndStatesOfTheMenuEntries() {
        f->Open();
        QCOMPARE(f->Action("mnuEditCut")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(f->Action("mnuEditCopy")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(f->Action("mnuEditPaste")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(f->Action("mnuHelpAbout")->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(f->Action("mnuFileNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(f->Action("mnuFileSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QVERIFY(f->Action("mnuFileSaveAs")->isEnabled());
        QVERIFY(f->Action("mnuEditShowColors")->isCheckable());
        QVERIFY(f->Action("mnuEditGameSpeed")->isCheckable());
        QVERIFY(!f->Action("mnuEditGameSpeed")->isChecked());
    }

    void toolbarButtonsInOrderWithTheirToolTips() {
        f->Open();
        auto* toolbar = f->Child<QToolBar>("tlbMain");
        QVERIFY(toolbar != nullptr);
        QStringList buttons;
        for (QAction* action : toolbar->actions()) {
            // A separator becomes a bare "|", and a button becomes its name, text and tool tip, as
            // in "btnadd:Add:Add line". One list comparison then covers order, grouping and
            // wording.
            buttons << (action->isSeparator() ? QStringLiteral("|")
                                              : action->objectName() + ':' + action->text() + ':' +
                                                    action->toolTip());
        }
        const QStringList expected = {
            "btnnew:New:New Animation Script",
            "btnopen:Open:Open Animation Script",
            "btnsave:Save:Save Animation Script",
            "|",
            "btnadd:Add:Add line",
            "btnremove:Remove:Remove Line",
            "btnedit:Edit:Edit Line",
            "|",
            "btnwizard:Wizard:Animation Script Wizard",
            "btnpreview:Play:Preview animation",
            "btngenerate:Generate:Generate RtCW Script",
        };
        QCOMPARE(buttons, expected);
        for (QAction* action : toolbar->actions()) {
            QVERIFY(action->isSeparator() || !action->icon().isNull());
        }
    }

    void addButtonHasItsEightEntryMenu() {
        f->Open();
        auto* add = f->Child<QToolButton>("btnadd");
        QVERIFY(add != nullptr);
        // In this mode the face of the button runs its own action and a separate arrow opens the
        // menu. Other popup modes would change what a click on the face does.
        QCOMPARE(add->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(add->menu() != nullptr);
        QCOMPARE(Entries(add->menu()),
                 (QStringList{"btnaddbefore:Before selection", "btnaddafter:After selection",
                              "btnaddline1:", "btncopylast:Copy selected line",
                              "btncopylastx:Copy selected line x times",
                              "btnaddline2:", "btncopyall:Copy all lines",
                              "btncopyallreverse:Copy all lines (reverse)"}));
    }

    void addButtonFaceAddsAfterTheSelection() {
        f->Open();
        f->LoadLines({"a", "b"}, 1);
        auto* add = f->Child<QToolButton>("btnadd");
        // Clicks 4 pixels from the left edge, at half height, to hit the button's face and stay
        // off the menu arrow at its other end.
        QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(4, add->height() / 2));
        QCOMPARE(f->Script().LineCount(), 3);
        QCOMPARE(f->Text(2), std::string("Text"));
        QCOMPARE(f->Script().SelectedPosition(), 2);
    }

    void windowEntriesOpenTheirWindows_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("Color name editor")
            << QStringLiteral("mnuHelpColor") << QStringLiteral("frmColorEditor");
        QTest::newRow("Simple Edit")
            << QStringLiteral("mnuEditSimple") << QStringLiteral("frmSimpleEdit");
        QTest::newRow("Options") << QStringLiteral("mnuEditOptions")
                                 << QStringLiteral("frmOptions");
        QTest::newRow("Help") << QStringLiteral("mnuHelpHelp") << QStringLiteral("frmHelp");
        QTest::newRow("About") << QStringLiteral("mnuHelpAbout") << QStringLiteral("frmAbout");
        QTest::newRow("Generate") << QStringLiteral("btngenerate") << QStringLiteral("frmScript");
    }

    void windowEntriesOpenTheirWindows() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        f->Open();
        QStringList shown;
        // Takes the place of running the dialog, which would wait for a user and block the test.
        // It notes the dialog's name and answers as if it had been dismissed.
        f->window->RunModal = [&shown](QDialog& dialog) {
            shown << dialog.objectName();
            return int(QDialog::Rejected);
        };
        f->Trigger(entry);
        // Compares the whole list, so a second window opened by the same entry would fail as well.
        QCOMPARE(shown, QStringList{window});
        QCOMPARE(f->Script().LineCount(), 0);
    }

    void aFindingOfTheScriptWindowSelectsItsLine() {
        f->Open();
        f->LoadLines({"fine", "go;home", "fine too"}, 1);
        f->window->RunModal = [](QDialog& dialog) {
            auto* findings = dialog.findChild<QListView*>(QStringLiteral("lstFindings"));
            const QModelIndex line2 = findings->model()->index(0, 0);
            // QVERIFY returns without a value when it fails, which a lambda returning int does not
            // allow, so the check sits in a lambda of its own. A failure is recorded but leaves
            // just that inner lambda.
            [&] { QVERIFY(line2.data().toString().startsWith(QStringLiteral("Line 2"))); }();
            // Emitting the view's signal stands for a double-click and needs no dialog shown on
            // screen.
            emit findings->doubleClicked(line2);
            return int(QDialog::Rejected);
        };
        f->Trigger("btngenerate");
        QCOMPARE(f->Script().SelectedPosition(), 2);
        QCOMPARE(f->PreviewText(), QStringLiteral("go;home"));
    }

    void importShowsItsNoteThenTheSharedDialog() {
        f->Open();
        // Queued first, because the file dialog is asked for while the entry is being triggered.
        // The cancel ends the import there.
        f->services.Files->QueueCancel();
        f->Trigger("mnuFileImport");
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Import note"));
        QCOMPARE(f->services.Files->Calls().size(), size_t{1});
        QCOMPARE(f->services.Files->Calls()[0].Request.Title, QStringLiteral("Import file"));
    }

    void theWizardIsOneModelessWindowClosedWithTheMainWindow() {
        f->Open();
        f->Trigger("btnwizard");
        // A QPointer turns null when its object is destroyed, which the last check waits for; a
        // plain pointer would dangle.
        QPointer<QDialog> wizard = f->window->Wizards().Current();
        QVERIFY(wizard);
        QCOMPARE(wizard->objectName(), QStringLiteral("frmWizard"));
        QVERIFY(!wizard->isModal());
        f->Trigger("btnwizard");
        // The second trigger must come back to the window already there, not build another.
        QCOMPARE(f->window->Wizards().Current(), wizard.data());
        // Closing the main window calls this hook. An empty one lets the test run on and look at
        // the wizard.
        f->window->EndProgram = [] {};
        f->window->close();
        // Keeps processing events while it waits, so the wizard may also be deleted a little after
        // the close.
        QTRY_VERIFY(wizard.isNull());
    }

    void replacingTheScriptShowsItsSelectedLine() {
        f->Open();
        f->LoadLines({"^1one", "^9two"}, 2);
        QCOMPARE(f->PreviewText(), QStringLiteral("two"));
        QCOMPARE(f->Text(2), std::string("^9two")); // showing is no edit
        QVERIFY(!f->Preview()->isReadOnly());
        QCOMPARE(List()->currentIndex().row(), 1);
        // Current row and selected row are separate things in Qt's views, and a list can have one
        // without the other, so both are checked.
        QVERIFY(List()->selectionModel()->isRowSelected(1, {}));
    }

    void theListShowsLineNumbers() {
        f->Open();
        f->LoadLines({"a", "b", "c"});
        QHeaderView* numbers = List()->verticalHeader();
        QVERIFY(numbers->isVisible());
        // Reads the numbers from the model's vertical header, asking for as many rows as the model
        // has at the time of the call.
        const auto shown = [this] {
            QStringList texts;
            for (int row = 0; row < f->window->Model().rowCount({}); ++row) {
                texts << f->window->Model().headerData(row, Qt::Vertical).toString();
            }
            return texts;
        };
        QCOMPARE(shown(), (QStringList{"1", "2", "3"}));
        // The numbers belong to places, not to lines: with the first of three lines gone they run
        // 1, 2 and not 2, 3.
        f->window->Document().RemoveLine(1);
        QCOMPARE(shown(), (QStringList{"1", "2"}));
        // The numbers take room of their own: the Text column starts right of them.
        QVERIFY(List()->visualRect(f->window->Model().index(0, 0)).left() >= 0);
        QVERIFY(numbers->width() > 0);
        // The column header begins right after the number column, moved by the list's frame, so
        // the numbers cover none of the text.
        QCOMPARE(List()->horizontalHeader()->x(), numbers->width() + List()->frameWidth());
    }

    void clickingALineSelectsItAndShowsIt() {
        f->Open();
        f->LoadLines({"one", "^3two", "three"});
        // Clicks in the Time column, since a click in any other than the Text column must select
        // the line as well.
        ClickRow(1, ScriptTableModel::TimeColumn);
        QCOMPARE(f->Script().SelectedPosition(), 2);
        QCOMPARE(f->PreviewText(), QStringLiteral("two"));
        // The code ^3 is yellow. The preview shows it as a character color while the code itself
        // stays out of the text.
        QCOMPARE(ReadColoredText(f->Preview()).front().Color, (RgbColor{255, 255, 0}));
    }

    void listKeysMoveTheSelectionAndRefreshThePreview_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");
        QTest::newRow("Down") << int(Qt::Key_Down) << 3;
        QTest::newRow("Up") << int(Qt::Key_Up) << 1;
        QTest::newRow("Home") << int(Qt::Key_Home) << 1;
        QTest::newRow("End") << int(Qt::Key_End) << 4;
    }

    void listKeysMoveTheSelectionAndRefreshThePreview() {
        QFETCH(int, key);
        QFETCH(int, selected);
        f->Open();
        f->LoadLines({"one", "two", "three", "four"}, 2);
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key(key));
        QCOMPARE(f->Script().SelectedPosition(), selected);
        QCOMPARE(f->PreviewText(), ToDisplayText(f->Text(selected)));
    }

    void anyListKeyRefreshesAStalePreview() {
        f->Open();
        f->LoadLines({"one", "two"});
        // Changes the document directly, which leaves the preview as it was. The next check
        // confirms that it really is stale before the key is pressed.
        f->window->Document().SetLineText(1, "uno");
        QCOMPARE(f->PreviewText(), QStringLiteral("one"));
        // Shift alone moves no selection, so the refresh must come from the key event itself and
        // not from a change of line.
        QTest::keyClick(List(), Qt::Key_Shift);
        QCOMPARE(f->PreviewText(), QStringLiteral("uno"));
    }

    void deleteRemovesTheSelectedLineWithoutAQuestion() {
        f->Open();
        f->LoadLines({"one", "two", "three", "four", "five"}, 3);
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(f->Script().LineCount(), 4);
        QCOMPARE(f->Text(3), std::string("four"));
        // Read from the script, not fixed to a number: what matters is that preview and list agree
        // with it.
        const int selected = f->Script().SelectedPosition();
        QCOMPARE(f->PreviewText(), ToDisplayText(f->Text(selected)));
        QCOMPARE(List()->currentIndex().row(), selected - 1);
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    void deleteOfTheLastLineShowsThePlaceholder() {
        f->Open();
        f->LoadLines({"only"});
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
        QVERIFY(f->Preview()->isReadOnly());
        // A second Delete finds no line and must pass silently; the Remove button shows a message
        // in that case.
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    void theListKeepsTheScriptsSelection() {
        f->Open();
        f->LoadLines({"one", "two", "three"}, 2);
        // Ctrl+click would leave a single-selection list without a selected row.
        const QRect cell = List()->visualRect(f->window->Model().index(1, 0));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
        QCOMPARE(f->Script().SelectedPosition(), 2);
        QVERIFY(List()->selectionModel()->isRowSelected(1, {}));
        // A line inserted above pushes the selected "two" from position 2 to 3, so the list has to
        // move its selection to row 2 to stay on the same line.
        f->window->Document().InsertLine(1, NewLine("zero"));
        QCOMPARE(List()->currentIndex().row(), 2);
        QVERIFY(List()->selectionModel()->isRowSelected(2, {}));
    }

    void clickingAPartlyShownRowSelectsThatRowInListAndScript() {
        f->Open();
        f->LoadLines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 1);
        const int rowHeight = List()->rowHeight(0);
        // Leaves room for two and a half rows below the header. Multiplying before dividing keeps
        // the half: a row of 20 pixels gives 50. The frame is counted twice, for top and bottom.
        List()->resize(List()->width(), List()->horizontalHeader()->height() + rowHeight * 5 / 2 +
                                            2 * List()->frameWidth());
        QCoreApplication::processEvents();
        // Two pixels above the lower edge lies in the row that is cut off there.
        const QPoint bottom(RowCenter(0, 0).x(), List()->viewport()->height() - 2);
        // Has to be looked up before the click: if the click scrolls the row into full view, the
        // same point afterwards lies on another row.
        const int clicked = List()->indexAt(bottom).row();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, bottom);
        QCOMPARE(f->Script().SelectedPosition(), clicked + 1);
        QCOMPARE(List()->currentIndex().row(), clicked);
        // Selecting one row and leaving another marked as well would pass the checks on the
        // current row, so the number of selected rows is checked too.
        QCOMPARE(List()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(List()->selectionModel()->selectedRows().front().row(), clicked);
    }

    void typingInThePreviewRewritesTheSelectedLine() {
        f->Open();
        f->LoadLines({"x", "^1ab^7c"}, 2);
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.movePosition(QTextCursor::End);
        // textCursor returns a copy, so moving it changes nothing on screen until it is set back.
        f->Preview()->setTextCursor(cursor);
        QTest::keyClicks(f->Preview(), "d");
        // The typed character takes the color of the one before it, so "d" joins "c" behind the
        // same ^7 and needs no code of its own.
        QCOMPARE(f->Text(2), std::string("^1ab^7cd"));
        QCOMPARE(f->Text(1), std::string("x"));
        // An edit rewrites the line, and that must not throw the caret back: after three
        // characters and the typed one it stands at 4.
        QCOMPARE(f->Preview()->textCursor().position(), 4);
        // The list shows the raw text with its codes, unlike the preview.
        QCOMPARE(List()->model()->index(1, 0).data().toString(), QStringLiteral("^1ab^7cd"));
    }

    void editingDropsALeadingWhiteCode() {
        f->Open();
        f->LoadLines({"^0abc"});
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.setPosition(0);
        f->Preview()->setTextCursor(cursor);
        // Any edit writes the line anew from the shown characters and their colors. Text that
        // starts white needs no code, so deleting "a" from "^0abc" leaves "bc" and not "^0bc".
        QTest::keyClick(f->Preview(), Qt::Key_Delete);
        QCOMPARE(f->Text(1), std::string("bc"));
    }

    void typingIntoAnEmptyTextStartsWhite() {
        f->Open();
        f->LoadLines({"^8dark", ""}, 1);
        // Moves from a dark line to an empty one. An empty text has no character to take a color
        // from, so the dark of the line shown before could carry over into what is typed.
        ClickRow(1, ScriptTableModel::TextColumn);
        QTest::keyClicks(f->Preview(), "ab");
        QCOMPARE(f->Text(2), std::string("ab"));
    }

    void thePlaceholderShowsInTheDisplaysOwnColor() {
        f->Open();
        f->LoadLines({"^8dark"});
        // The new script brings the placeholder back right after a dark line, whose color must not
        // stick to it.
        f->Trigger("mnuFileNew");
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
        const RgbColor own = FromQColor(f->Preview()->palette().color(QPalette::Text));
        for (const ColoredChar& c : ReadColoredText(f->Preview())) {
            QCOMPARE(c.Color, own);
        }
    }

    void enterInsertsNothingInThePreview() {
        f->Open();
        f->LoadLines({"ab"});
        QTest::keyClick(f->Preview(), Qt::Key_Return);
        QTest::keyClick(f->Preview(), Qt::Key_Enter);
        // Shift+Return is a case of its own, since Qt's text editors normally insert a line
        // separator for it instead of a new paragraph.
        QTest::keyClick(f->Preview(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(f->PreviewText(), QStringLiteral("ab"));
        QCOMPARE(f->Text(1), std::string("ab"));
        QCOMPARE(f->Preview()->document()->blockCount(), 1);
    }

    void pastedLineBreaksArriveAsBlanks() {
        f->Open();
        f->LoadLines({"ab"});
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.movePosition(QTextCursor::End);
        f->Preview()->setTextCursor(cursor);
        // The preview pastes from the application's own clipboard, not from the clipboard service
        // that the menu entries use, so the text is set here directly.
        QGuiApplication::clipboard()->setText(QStringLiteral("c\r\nd\ne"));
        f->Preview()->paste();
        // A CR LF pair becomes one blank and a lone LF another: "c\r\nd\ne" arrives as "c d e".
        QCOMPARE(f->PreviewText(), QStringLiteral("abc d e"));
        QCOMPARE(f->Text(1), std::string("abc d e"));
    }

    void aHugeNameShowsItsBeginningAndEditsKeepTheRest_data() {
        QTest::addColumn<QString>("rest");
        QTest::newRow("exactly as long as shown") << QString();
        QTest::newRow("longer") << QStringLiteral("^2bc");
    }

    void aHugeNameShowsItsBeginningAndEditsKeepTheRest() {
        QFETCH(QString, rest);
        // Exactly as many characters as the preview shows. The codes in front and behind come on
        // top, because the limit counts shown characters and not the bytes of the line.
        const std::string head(PreviewCharacterLimit, 'a');
        const std::string tail = rest.toStdString();
        f->Open();
        f->LoadLines({("^1" + head + tail).c_str()});
        // Both rows must show the same text: nothing of a longer rest appears, not even a part of
        // its color code.
        QCOMPARE(f->PreviewText(), QString::fromStdString(head));
        f->Trigger("mnuEditShowColors");
        SelectInPreview(0, 1);
        ClickColor(6);
        // White on the first character takes it out of the red run, so ^1 moves behind it. The
        // rest that isn't shown must follow unchanged, or each edit would cut a long line short.
        QCOMPARE(f->Text(1), "a^1" + head.substr(1) + tail);
        SelectInPreview(0, 0);
        QTest::keyClick(f->Preview(), Qt::Key_Delete);
        // With the white character deleted, ^1 is first again. The head is one character shorter
        // and the rest is still there.
        QCOMPARE(f->Text(1), "^1" + head.substr(1) + tail);
    }

    void ctrlInThePreviewMovesTheFocusToTheList() {
        f->Open();
        f->LoadLines({"ab"});
        f->window->activateWindow();
        // A widget has the keyboard focus only while its window is active, so the focus checks
        // below must wait for that.
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        f->Preview()->setFocus();
        QVERIFY(f->Preview()->hasFocus());
        // Sends the press without the release, since the focus moves on the press. The release
        // then goes to the list, which holds the focus by that time.
        QTest::keyPress(f->Preview(), Qt::Key_Control);
        QVERIFY(List()->hasFocus());
        QTest::keyRelease(List(), Qt::Key_Control);
        QCOMPARE(f->Text(1), std::string("ab"));
    }

    // Button k writes the code k + 1, so red, button 0, gives ^1 and black, button 7, gives ^8.
    // The "c" outside the selection stays white and gets ^7, except when the whole text is white
    // and no code is needed.
    void paletteRecolorsTheSelectionAndCollapsesIt_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("red") << 0 << QStringLiteral("^1ab^7c");
        QTest::newRow("green") << 1 << QStringLiteral("^2ab^7c");
        QTest::newRow("yellow") << 2 << QStringLiteral("^3ab^7c");
        QTest::newRow("blue") << 3 << QStringLiteral("^4ab^7c");
        QTest::newRow("cyan") << 4 << QStringLiteral("^5ab^7c");
        QTest::newRow("magenta") << 5 << QStringLiteral("^6ab^7c");
        QTest::newRow("white") << 6 << QStringLiteral("abc");
        QTest::newRow("black") << 7 << QStringLiteral("^8ab^7c");
    }

    void paletteRecolorsTheSelectionAndCollapsesIt() {
        QFETCH(int, button);
        QFETCH(QString, expected);
        f->Open();
        f->LoadLines({"abc"});
        f->Trigger("mnuEditShowColors");
        SelectInPreview(0, 2);
        ClickColor(button);
        QCOMPARE(ToDisplayText(f->Text(1)), expected);
        QVERIFY(!f->Preview()->textCursor().hasSelection());
        // The caret ends at the start of the former selection, not at its end, which would be 2.
        QCOMPARE(f->Preview()->textCursor().position(), 0);
        QCOMPARE(f->PreviewText(), QStringLiteral("abc"));
    }

    void paletteWithoutSelectionColorsWhatIsTypedNext() {
        f->Open();
        f->LoadLines({"ab"});
        f->Trigger("mnuEditShowColors");
        // Equal ends select nothing and just place the caret behind "b".
        SelectInPreview(2, 2);
        ClickColor(3);
        // The click alone must not touch the line, as no character has the new color yet. The code
        // appears with the first one typed.
        QCOMPARE(f->Text(1), std::string("ab"));
        QTest::keyClicks(f->Preview(), "c");
        QCOMPARE(f->Text(1), std::string("ab^4c"));
    }

    void paletteOnThePlaceholderWritesNothing() {
        f->Open();
        f->Trigger("mnuEditShowColors");
        // The placeholder's characters can be selected like any text, but there is no line behind
        // them that a color could be written to.
        SelectInPreview(0, 3);
        ClickColor(0);
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
    }

    void showColorsTogglesThePaletteAndTheLayout() {
        f->Open();
        f->window->resize(700, 400);
        QCoreApplication::processEvents();
        // Taken after the events are processed, so that the layout has caught up with the new
        // window size.
        const int clientWidth = f->window->centralWidget()->width();
        auto* palette = f->Child<PalettePanel>("picColors");
        QCOMPARE(f->Preview()->width(), clientWidth);

        f->Trigger("mnuEditShowColors");
        QVERIFY(f->window->ShowColors());
        QVERIFY(f->Action("mnuEditShowColors")->isChecked());
        QVERIFY(palette->isVisible());
        // A twip is 1/1440 of an inch, so 8 * 480 twips are 256 pixels at 96 pixels an inch, room
        // for eight buttons.
        QCOMPARE(palette->width(), TwipsToPixelsX(8 * 480, palette));
        // The preview gives up exactly the palette's width, and the two together fill the row. The
        // list below keeps its full width.
        QCOMPARE(f->Preview()->width(), clientWidth - palette->width());
        QCOMPARE(palette->x(), f->Preview()->width());
        QCOMPARE(palette->y(), f->Preview()->y());
        QCOMPARE(List()->width(), clientWidth);

        f->Trigger("mnuEditShowColors");
        QVERIFY(!f->window->ShowColors());
        QVERIFY(!f->Action("mnuEditShowColors")->isChecked());
        QVERIFY(!palette->isVisible());
        QCOMPARE(f->Preview()->width(), clientWidth);
    }

    void paletteButtonsSitAtTheirDesignPlaces() {
        f->Open();
        auto* palette = f->Child<PalettePanel>("picColors");
        for (int k = 0; k < 8; ++k) {
            auto* button = f->Child<QPushButton>(QStringLiteral("cmdColor%1").arg(k));
            QVERIFY(button != nullptr);
            QCOMPARE(button->parentWidget(), palette);
            // The buttons start 480 twips apart and are 375 wide, which leaves a gap of 105. At 96
            // pixels an inch that is a step of 32, a width of 25 and a gap of 7 pixels.
            QCOMPARE(button->geometry(),
                     QRect(TwipsToPixelsX(480 * k, palette), TwipsToPixelsY(50, palette),
                           TwipsToPixelsX(375, palette), TwipsToPixelsY(375, palette)));
            QCOMPARE(button->text(), QStringLiteral(" "));
        }
        QVERIFY(f->Child<QPushButton>("cmdColor8") == nullptr);
    }

    // Each button is its color in a dark frame, whatever the window's palette; the one the
    // keyboard reached carries the style's focus mark inside the frame, and only while focused.
    void paletteButtonsPaintTheirColorsAndTheFocusMark() {
        f->Open();
        f->Trigger("mnuEditShowColors");
        const QColor frame(0x40, 0x40, 0x40);
        // Kept as the reference for what a button looks like without the focus; the checks further
        // down compare whole images with it.
        QList<QImage> unfocused;
        for (int k = 0; k < MainPaletteSize; ++k) {
            auto* button = f->Child<QPushButton>(QStringLiteral("cmdColor%1").arg(k));
            const QImage image = button->grab().toImage();
            const QColor fill = ToQColor(PaletteButtons[static_cast<size_t>(k)].Fill);
            const int w = image.width(), h = image.height();
            // The four corners and the middle of the upper edge must be frame. With the points at
            // 1,1 and w-2,h-2 below being fill, the frame is exactly one pixel thick there.
            for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1),
                                        QPoint(w - 1, h - 1), QPoint(w / 2, 0)}) {
                QCOMPARE(image.pixelColor(corner), frame);
            }
            for (const QPoint inside : {QPoint(1, 1), QPoint(w / 2, h / 2), QPoint(w - 2, h - 2)}) {
                QCOMPARE(image.pixelColor(inside), fill);
            }
            unfocused.append(image);
        }
        f->Preview()->setFocus();
        auto* blue = f->Child<QPushButton>("cmdColor3");
        // Four Tabs from the preview must end on the fourth button, so the palette follows the
        // preview in the tab order. Every key goes to whichever widget has the focus at that
        // moment.
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), blue);
        const QImage focused = blue->grab().toImage();
        QCOMPARE(focused.pixelColor(0, 0), frame);
        QVERIFY(focused.pixelColor(1, 1) != unfocused[3].pixelColor(1, 1));
        // On every fill the mark holds a band at least 2 pixels wide in a color that stands
        // out from the fill (a contrast of 3 or more), on each of the four sides.
        for (int k = 0; k < MainPaletteSize; ++k) {
            auto* button = f->Child<QPushButton>(QStringLiteral("cmdColor%1").arg(k));
            // The reason says that the focus came by keyboard; a style may draw its focus mark for
            // that reason and not for others.
            button->setFocus(Qt::TabFocusReason);
            const QImage mark = button->grab().toImage();
            const QColor fill = ToQColor(PaletteButtons[static_cast<size_t>(k)].Fill);
            const int w = mark.width(), h = mark.height();
            // Each side is a starting point halfway along an edge, one pixel inside the frame, and
            // a step that leads inward.
            const QList<QList<QPoint>> sides = {{QPoint(1, h / 2), QPoint(1, 0)},
                                                {QPoint(w - 2, h / 2), QPoint(-1, 0)},
                                                {QPoint(w / 2, 1), QPoint(0, 1)},
                                                {QPoint(w / 2, h - 2), QPoint(0, -1)}};
            for (const QList<QPoint>& side : sides) {
                int run = 0, longest = 0;
                // A third of the width is far enough to cross a mark near the edge without
                // reaching the opposite one: 8 steps on a button 25 pixels wide.
                for (int step = 0; step < w / 3; ++step) {
                    const QPoint at = side[0] + step * side[1];
                    // Counts neighboring pixels that stand out and starts over at the first that
                    // does not. For high, high, low, high the run goes 1, 2, 0, 1 and the longest
                    // stays 2.
                    run = Contrast(mark.pixelColor(at), fill) >= 3.0 ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
                QVERIFY2(longest >= 2, qPrintable(button->objectName()));
            }
        }
        // Once another button has the focus, the mark must be gone without a trace: the whole
        // image has to equal the one taken before any focus.
        blue->setFocus(Qt::TabFocusReason);
        QCOMPARE(f->Child<QPushButton>("cmdColor2")->grab().toImage(), unfocused[2]);
        QTest::keyClick(blue, Qt::Key_Tab);
        QCOMPARE(blue->grab().toImage(), unfocused[3]);
    }

    // Next to characters of any color and on the gray, the caret holds a band at least
    // 2 pixels wide that stands out (a contrast of 3 or more), wherever it is.
    void theCaretStandsOutOnTheGrayAndOnEveryColor() {
        f->Open();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        // Covers the codes ^1 to ^9 one after the other, so the caret comes to stand between
        // characters of differing colors.
        f->LoadLines({"^1a^2b^3c^4d^5e^6f^7g^8h^9i"});
        QList<QColor> backgrounds = {ToQColor(PreviewBackground)};
        for (const PaletteButton& button : PaletteButtons) {
            backgrounds << ToQColor(button.Fill);
        }
        f->Preview()->setFocus();
        const int length = f->PreviewText().size();
        // Runs to the length itself, since the caret has one place more than there are characters:
        // nine characters give positions 0 to 9.
        for (int position = 0; position <= length; ++position) {
            QTextCursor cursor = f->Preview()->textCursor();
            cursor.setPosition(position);
            f->Preview()->setTextCursor(cursor);
            const QImage shown = f->Preview()->viewport()->grab().toImage();
            // The rectangle below is in widget units and the pixels are read by the same numbers,
            // which is right only at a ratio of 1.
            QCOMPARE(shown.devicePixelRatio(), 1.0);
            const QRect line = f->Preview()->cursorRect();
            for (const QColor& background : backgrounds) {
                int run = 0, longest = 0;
                // Searches 4 pixels to both sides of the caret's rectangle, as what is painted may
                // be wider than that. At position 0 the search stops at the left edge of the
                // image.
                for (int x = std::max(0, line.left() - 4); x <= line.left() + 4; ++x) {
                    bool standsOut = x < shown.width();
                    // A column counts only if every pixel in it stands out, leaving out a little
                    // at top and bottom. The loop ends at the first that does not, so a lone
                    // bright pixel of a letter can't pass for the caret.
                    for (int y = line.top() + 2; standsOut && y < line.bottom() - 2; ++y) {
                        standsOut = Contrast(shown.pixelColor(x, y), background) >= 3.0;
                    }
                    run = standsOut ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
                QVERIFY2(
                    longest >= 2,
                    qPrintable(QStringLiteral("at %1 on %2").arg(position).arg(background.name())));
            }
        }
    }

    void resizingFollowsTheLayoutRule() {
        f->Open();
        f->window->resize(800, 500);
        QCoreApplication::processEvents();
        const QSize client = f->window->centralWidget()->size();
        // 495 twips are 33 pixels at 96 pixels an inch. The preview keeps this height whatever the
        // window's size, and the list takes what remains below a gap of 20 twips.
        const int previewHeight = TwipsToPixelsY(495, List());
        QCOMPARE(f->Preview()->geometry(), QRect(0, 0, client.width(), previewHeight));
        QCOMPARE(List()->width(), client.width());
        QCOMPARE(List()->height(), client.height() - previewHeight - TwipsToPixelsY(20, List()));
        QVERIFY(List()->y() >= previewHeight);
    }

    void aWindowTooLowKeepsTheListHeight() {
        f->Open();
        f->window->resize(800, 500);
        QCoreApplication::processEvents();
        const int height = List()->height();
        // The window stops at a height that leaves the list its rows; below that least
        // height, lifted here, the rule still keeps the list's height.
        QWidget* client = f->window->centralWidget();
        client->setMinimumHeight(0);
        QCoreApplication::processEvents();
        client->resize(client->width(), 10);
        // Makes sure the case is really reached: 515 twips are the preview's 495 and the gap's 20,
        // so below that height nothing would be left for the list.
        QVERIFY(client->height() < TwipsToPixelsY(515, List()));
        QCOMPARE(List()->height(), height);
    }

    void theWindowIsNeverNarrowerThan7500Twips() {
        f->Open();
        f->window->resize(200, 400);
        QCoreApplication::processEvents();
        // 7500 twips are 500 pixels at 96 pixels an inch, so the requested 200 must be raised.
        QCOMPARE(f->window->width(), TwipsToPixelsX(7500, f->window.get()));
    }

    void inPlaceEditingOpensOnAClickOnTheSelectedText() {
        // Stored before Open, which reads it and turns editing in the list on.
        f->StoreSetting("EditItem", "1");
        f->Open();
        f->LoadLines({"one", "two"}, 2);
        ClickRow(1, ScriptTableModel::TextColumn);
        auto* editor = List()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QVERIFY(editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, "^5zwei");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the list commits the editor's text posted
        QCOMPARE(f->Text(2), std::string("^5zwei"));
        // Editing in the list replaces the text alone; the line keeps its time.
        QCOMPARE(f->Script().GetLine(2).Time, std::string("15"));
        QCOMPARE(f->PreviewText(), QStringLiteral("zwei"));
    }

    void inPlaceEditingNeedsTheLineToBeSelectedFirst() {
        f->StoreSetting("EditItem", "1");
        f->Open();
        f->LoadLines({"one", "two"}, 1);
        ClickRow(1, ScriptTableModel::TextColumn);
        QCOMPARE(f->Script().SelectedPosition(), 2);
        QVERIFY(!HasVisibleEditor());
        ClickRow(1, ScriptTableModel::TimeColumn);
        QVERIFY(!HasVisibleEditor());
    }

    // F2 then opens the Edit Line window instead.
    void noInPlaceEditingWhileEditItemIsOff() {
        f->Open();
        QStringList opened;
        f->window->RunModal = [&opened](QDialog& dialog) {
            opened << dialog.objectName();
            return int(QDialog::Rejected);
        };
        f->LoadLines({"one", "two"}, 2);
        ClickRow(1, ScriptTableModel::TextColumn);
        // A click on selected text, a double-click and F2 are tried in turn. The list of opened
        // windows is compared as a whole, so the three together must open exactly one.
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(1, 0));
        QTest::keyClick(List(), Qt::Key_F2);
        QVERIFY(!HasVisibleEditor());
        QCOMPARE(opened, QStringList{QStringLiteral("frmEdit")});
        QCOMPARE(f->Text(2), std::string("two"));
    }

    void f2EditsInPlaceWhileInPlaceEditingIsOn() {
        f->StoreSetting("EditItem", "1");
        f->Open();
        f->LoadLines({"one", "two"}, 2);
        f->window->RunModal = [](QDialog&) {
            // Called as a function because the QFAIL macro returns without a value, which a lambda
            // returning int does not allow.
            QTest::qFail("F2 edits in the list, not in a window", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        };
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_F2);
        QVERIFY(HasVisibleEditor());
        auto* editor = List()->findChild<QLineEdit*>();
        editor->selectAll();
        QTest::keyClicks(editor, "zwei");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(f->Text(2), std::string("zwei"));
    }

    void exitAndTheCloseButtonEndTheProgramAtOnce() {
        f->Open();
        f->LoadLines({"unsaved"});
        f->Trigger("mnuFileExit");
        // The fixture counts the calls instead of ending the program, so the window is still there
        // for the second way out, the close button.
        QCOMPARE(f->endProgramCalls, 1);
        f->window->close();
        QCOMPARE(f->endProgramCalls, 2);
        QCOMPARE(f->MessageCount(), size_t{0});
        // Only the window's place is kept for the next start; the six settings are not written.
        const auto& stored = f->services.Settings->Stored();
        // Compares the number of entries, so any setting written besides the window's place would
        // fail here.
        QCOMPARE(stored.size(), size_t{1});
        QCOMPARE(stored.begin()->first.second, std::string("WindowPlace"));
    }

    // The next start finds the window as it was left: its size and place, the palette, the
    // player's pace and the engine chosen in the script window.
    void theWindowAsItWasLeftIsKeptForTheNextStart() {
        f->Open();
        QVERIFY(!f->Action("mnuEditShowColors")->isChecked());
        QVERIFY(f->Child("picColors")->isHidden());
        // Makes the window larger than it opened, so that finding the same size later can't be
        // mere chance of the default.
        f->window->setGeometry(QRect(QPoint(40, 50), f->window->size() + QSize(120, 80)));
        const QSize size = f->window->size();
        f->Trigger("mnuEditShowColors");
        f->Trigger("mnuEditGameSpeed");
        {
            // The inner scope destroys the script window before the test goes on, so the engine
            // chosen in it has to be stored by then.
            Services bundle = f->services.Bundle();
            ScriptWindow script(AnimationScript{}, AppSettings{}, bundle);
            script.findChild<QComboBox*>(QStringLiteral("cmbEngine"))->setCurrentIndex(1);
        }
        // The engine in use is held outside the window and would outlive it. Setting it back means
        // that the value found after reopening must have come from the stored settings.
        SetScriptCheckEngine(Engine::Retail);
        f->Trigger("mnuFileExit");

        // Destroys the first window before a new one opens on the same services, as a next start
        // of the program would.
        f->window.reset();
        f->Open();
        QCOMPARE(f->window->size(), size);
        QVERIFY(f->Action("mnuEditShowColors")->isChecked());
        QVERIFY(f->window->ShowColors());
        QVERIFY(f->Child("picColors")->isVisible());
        QVERIFY(f->Action("mnuEditGameSpeed")->isChecked());
        QCOMPARE(ScriptCheckEngine(), Engine::IoRtcw);
        // Puts the engine back for the tests that follow, which get a new fixture but share this
        // value.
        SetScriptCheckEngine(Engine::Retail);
    }

    void keyboardShortcutsReachTheEditMenuFromTheList() {
        f->Open();
        f->LoadLines({"^1name"});
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        // The shortcuts belong to the window's menu entries, so they must also work while the list
        // has the focus and gets the keys first.
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(f->services.Clipboard->Text(), QStringLiteral("^1name"));
        QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->Script().LineCount(), 2);
        QTest::keyClick(List(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f->Script().LineCount(), 1);
    }

    // Typing and pasting take different ways into the preview, and both must replace the
    // characters that a line cannot hold.
    void thePreviewShowsWhatTheLineHolds_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("typed") << QStringLiteral("typed");
        QTest::newRow("pasted") << QStringLiteral("pasted");
    }

    void thePreviewShowsWhatTheLineHolds() {
        QFETCH(QString, route);
        f->Open();
        f->LoadLines({""});
        f->Preview()->setFocus();
        // One character a key event, an emoji being two halves of one character.
        const QStringList typed = {u"\u65E5"_s, u"\u672C"_s, u" "_s,     u"\U0001F600"_s,
                                   u" "_s,      u"\u03A9"_s, u"\u00E9"_s};
        if (route == u"typed") {
            for (const QString& text : typed) {
                // The event carries just a text and no known key, the way input methods may
                // deliver it. Both halves of the emoji arrive in one event.
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
                QApplication::sendEvent(f->Preview(), &key);
            }
        } else {
            QGuiApplication::clipboard()->setText(typed.join(QString()));
            f->Preview()->paste();
        }
        // Two ideographs, the emoji and the omega become a question mark apiece, while the
        // accented e is kept. Replacing the emoji's two halves separately would give one mark too
        // many.
        QCOMPARE(f->PreviewText(), u"?? ? ?\u00E9"_s);
        QCOMPARE(f->Text(1), FromDisplayText(u"?? ? ?\u00E9"_s));
    }

    void aFileDroppedOnThePreviewNeverBecomesText() {
        f->Open();
        f->LoadLines({"abc"});
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/anim.cmq"))});
        // The text next to the URL is what an editor would normally insert, so it has to be there
        // for the refusal to mean something.
        file.setText(QStringLiteral("file:///tmp/anim.cmq"));
        QWidget* area = f->Preview()->viewport();
        const QPoint at = area->rect().center();
        // Both events go to the viewport, the widget that receives drags in a scrolling editor.
        // The drop is sent whether or not the enter was accepted.
        QDragEnterEvent enter(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDropEvent drop(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        // Needs a copy on the heap, because the clipboard takes ownership of the data it is given
        // and "file" lives on the stack.
        auto* copied = new QMimeData;
        copied->setUrls(file.urls());
        copied->setText(file.text());
        QGuiApplication::clipboard()->setMimeData(copied);
        f->Preview()->paste();
        QCOMPARE(f->PreviewText(), QStringLiteral("abc"));
        QCOMPARE(f->Text(1), std::string("abc"));
    }

  private:
    // The contrast ratio of two colors as the web's accessibility guidelines count it.
    static double Contrast(const QColor& a, const QColor& b) {
        // Undoes the gamma of each channel before weighting, since the ratio is defined on linear
        // light.
        const auto luminance = [](const QColor& c) {
            const auto linear = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) +
                   0.0722 * linear(c.blueF());
        };
        const double la = luminance(a), lb = luminance(b);
        // The lighter color goes on top, so the order of the arguments doesn't matter and the
        // result is at least 1. Black and white give 1.05 / 0.05, which is 21.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // Gives "name:caption" in menu order. A separator has an empty text and so comes out as its
    // name and a colon.
    static QStringList Entries(const QMenu* menu) {
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            // The caption as shown, without the mnemonic's marker; iconText would also drop
            // a trailing "...".
            entries << action->objectName() + ':' + QString(action->text()).remove(u'&');
        }
        return entries;
    }

    // Looks the list up anew on each call, so it stays right when a test opens a second window. It
    // is of use only after Open.
    ScriptListView* List() const { return f->Child<ScriptListView>("lvwMain"); }

    // visualRect counts in viewport coordinates, so the point has to be used on the viewport and
    // not on the list. Row and column count from 0.
    QPoint RowCenter(int row, int column) const {
        return List()->visualRect(f->window->Model().index(row, column)).center();
    }

    void ClickRow(int row, int column) const {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(row, column));
    }

    // An editor may still exist as a child after it was closed, so finding one is not enough; it
    // must be visible too.
    bool HasVisibleEditor() const {
        auto* editor = List()->findChild<QLineEdit*>();
        return editor != nullptr && editor->isVisible();
    }

    // The anchor stays at start and the caret ends at end. Positions count shown characters,
    // without color codes, and equal values just place the caret.
    void SelectInPreview(int start, int end) const {
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        f->Preview()->setTextCursor(cursor);
    }

    // The callers show the palette first. A missing button marks the test as failed but returns
    // from this helper alone, so the caller goes on.
    void ClickColor(int k) const {
        auto* button = f->Child<QPushButton>(QStringLiteral("cmdColor%1").arg(k));
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Replaced by init and dropped by cleanup around every row. The window inside exists only once
    // the test has called Open.
    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

// Supplies main() with the application object the widgets need; the generated moc code has to
// follow because the class is defined in this .cpp file.
QTEST_MAIN(cmq::MainWindowTest)
#include "main_window_test.moc"
