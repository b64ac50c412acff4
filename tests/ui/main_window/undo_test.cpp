#include "animation_file.h"
#include "main_window_fixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace cmq {

// Every change a user makes in the main window is one step back with Ctrl+Z and forward
// with Ctrl+Shift+Z or Ctrl+Y, and the entries name it.
class UndoTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs this before each test; two tests also call it themselves, to drop the window in
    // use and start again from the same three lines.
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
        f->LoadLines({"^1a", "b", "c"}, 2);
        // Without the clear, a step left by loading the lines would keep Undo enabled and upset
        // the counts of steps below.
        f->window->Document().UndoStack().clear();
    }
    void cleanup() {
        QVERIFY(!f->services.Unexpected());
        f.reset();
    }

    void theEntriesStartDisabled() {
        QVERIFY(!f->Action("mnuEditUndo")->isEnabled());
        QVERIFY(!f->Action("mnuEditRedo")->isEnabled());
        QCOMPARE(f->Action("mnuEditUndo")->iconText(), QStringLiteral("Undo"));
        QCOMPARE(f->Action("mnuEditUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        // shortcuts() is compared as a list, so the order counts too: the first key is the one a
        // menu shows beside the entry.
        QCOMPARE(f->Action("mnuEditRedo")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
    }

    void everyChangeUndoesAndRedoes() {
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("saved.cmq"));
        AnimationScript other;
        other.AppendLine(NewLine("^4opened"));
        QVERIFY(WriteAnimationFile(saved.toStdString(), other).ok());

        struct Case {
            const char* name;
            std::function<void()> change;
            const char* undoText;
        };
        // Each row makes one change by another route. The lambdas use f through this, so they act
        // on the fixture that init() has just made, not on the one in place when the table was
        // built.
        const std::vector<Case> cases{
            {"add after", [&] { f->Trigger("btnaddafter"); }, "Undo Add Line"},
            {"copy all lines", [&] { f->Trigger("btncopyall"); }, "Undo Copy All Lines"},
            {"remove", [&] { f->Trigger("btnremove"); }, "Undo Remove Line"},
            {"cut", [&] { f->Trigger("mnuEditCut"); }, "Undo Cut"},
            {"paste",
             [&] {
                 f->services.Clipboard->SetText(QStringLiteral("^2p"));
                 f->Trigger("mnuEditPaste");
             },
             "Undo Paste"},
            {"new", [&] { f->Trigger("mnuFileNew"); }, "Undo New"},
            {"open",
             [&] {
                 // The name has to be queued before the trigger, since the command asks for it
                 // while it runs.
                 f->services.Files->QueueFileName(saved);
                 f->Trigger("mnuFileOpen");
             },
             "Undo Open"},
            {"delete key", [&] { QTest::keyClick(List(), Qt::Key_Delete); }, "Undo Delete"},
            {"typing in the preview", [&] { QTest::keyClicks(f->Preview(), "xyz"); },
             "Undo Typing"},
            {"edit dialog",
             [&] {
                 // The dialog is filled in and accepted without an event loop: this function takes
                 // the place of running it and returns the result code itself.
                 f->window->RunModal = [](QDialog& dialog) {
                     dialog.findChild<QLineEdit*>("txtTime")->setText(QStringLiteral("40"));
                     return int(QDialog::Accepted);
                 };
                 f->Trigger("btnedit");
             },
             "Undo Edit Line"},
            {"a window's replacement",
             [&] {
                 AnimationScript made;
                 made.AppendLine(NewLine("^3w"));
                 f->window->ReplaceScript(std::move(made), QStringLiteral("Wizard"));
             },
             "Undo Wizard"},
        };
        for (const Case& c : cases) {
            // Without a new window for each row, the steps of earlier rows would still be on the
            // stack and the check that Undo is disabled after one step would fail.
            init();
            const AnimationScript before = f->Script();
            c.change();
            const AnimationScript after = f->Script();
            // A change that did nothing would pass the undo and redo checks below, because before
            // and after would be equal.
            QVERIFY2(!(after == before), c.name);
            QCOMPARE(f->Action("mnuEditUndo")->iconText(), QString::fromLatin1(c.undoText));

            // The keys go to the list, not to the preview, so this also covers the shortcuts while
            // the list receives the keyboard.
            QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(f->Script() == before, c.name);
            QCOMPARE(f->PreviewText(), QStringLiteral("b"));
            // Undo is disabled after one step back, so the change was a single entry on the stack
            // and not several.
            QVERIFY2(!f->Action("mnuEditUndo")->isEnabled(), c.name);

            QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(f->Script() == after, c.name);
            // Goes back once more, so that Ctrl+Y has a step to redo after Ctrl+Shift+Z has used
            // it.
            QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(List(), Qt::Key_Y, Qt::ControlModifier);
            QVERIFY2(f->Script() == after, c.name);
        }
    }

    // A second row naming a command's step would be passed over without a word.
    void eachStepIsNamedInOneRowOfTheTables() {
        std::map<MainCommand, int> namedRows;
        const auto count = [&namedRows](const auto& row) {
            // Rows with an empty step name are not counted, so a command may appear in several
            // tables as long as one row at most names its step.
            if (*row.StepName != '\0') {
                ++namedRows[row.Command];
            }
        };
        for (const MenuSpec& menu : MainMenus()) {
            std::ranges::for_each(menu.Entries, count);
        }
        std::ranges::for_each(AddMenuEntries(), count);
        std::ranges::for_each(ToolbarButtons(), count);
        for (const auto& [command, rows] : namedRows) {
            QCOMPARE(rows, 1);
        }
        QCOMPARE(StepNameOf(MainCommand::AddBefore), QStringLiteral("Add Line"));
        QCOMPARE(StepNameOf(MainCommand::Wizard), QStringLiteral("Wizard"));
        QVERIFY(StepNameOf(MainCommand::SaveAnimationAs).isEmpty());
    }

    void aCommandThatChangesNothingLeavesNoStep() {
        // Both commands are cancelled at their first question, one at the input box and one at the
        // file dialog.
        f->services.Input->QueueCancel();
        f->Trigger("btncopylastx");
        f->services.Files->QueueCancel();
        f->Trigger("mnuFileOpen");
        QVERIFY(!f->Action("mnuEditUndo")->isEnabled());
    }

    void keystrokesIntoOneLineAreOneStep() {
        QTest::keyClicks(f->Preview(), "xy");
        QTest::keyClick(f->Preview(), Qt::Key_Backspace);
        // Two letters and a Backspace are three key presses, yet one entry on the stack; one undo
        // then goes straight from "bx" back to "b".
        QCOMPARE(f->window->Document().UndoStack().count(), 1);
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Text(2), std::string("b"));
    }

    // Restore brings a script and the file it belonged to; its undo brings back the file in
    // use before it, with its saved mark, and the redo the restored one again.
    void undoingARestoreBringsBackTheFileBeforeIt() {
        QTemporaryDir folder;
        const QString wave = folder.filePath(QStringLiteral("wave.cmq"));
        const QString other = folder.filePath(QStringLiteral("other.cmq"));
        // An earlier session with its own fixture: it saves wave.cmq, changes the script once more
        // and exits, which leaves an unsaved copy in the shared state folder.
        auto first = std::make_unique<MainWindowFixture>();
        first->services.StateFolder = folder.filePath(QStringLiteral("state"));
        first->Open();
        first->Trigger("btnaddafter");
        first->services.Files->QueueFileName(wave);
        first->Trigger("mnuFileSaveAs");
        first->Trigger("btnaddafter");
        first->Trigger("mnuFileExit");
        // The first session has to be gone before the next window opens, because a running
        // session's copy is not offered for Restore.
        first.reset();

        init();
        f->services.StateFolder = folder.filePath(QStringLiteral("state"));
        // init() opened its window before this state folder was set, so the window is opened again
        // to find the copy kept there.
        f->Open();
        f->Trigger("btnaddafter");
        f->services.Files->QueueFileName(other);
        f->Trigger("mnuFileSaveAs");
        ScriptDocument& document = f->window->Document();
        QCOMPARE(document.FilePath(), other);
        f->Trigger("mnuFileRestore");
        QCOMPARE(document.FilePath(), wave);
        QVERIFY(document.IsModified());

        f->Trigger("mnuEditUndo");
        QCOMPARE(document.FilePath(), other);
        QVERIFY(!document.IsModified());
        f->Trigger("mnuEditRedo");
        QCOMPARE(document.FilePath(), wave);
        QVERIFY(document.IsModified());
        f->window.reset(); // its session's lock goes before the folder does
    }

    void aRecolorIsAStepOfItsOwn() {
        f->Trigger("mnuEditShowColors");
        QTest::keyClicks(f->Preview(), "xy");
        QTextCursor cursor = f->Preview()->textCursor();
        // Positions 1 to 3 of "bxy" select "xy", so the color code lands after the "b": "b^1xy".
        cursor.setPosition(1);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        f->Preview()->setTextCursor(cursor);
        QTest::mouseClick(f->Child<QPushButton>("cmdColor0"), Qt::LeftButton);
        QCOMPARE(f->Text(2), std::string("b^1xy"));
        QCOMPARE(f->Action("mnuEditUndo")->iconText(), QStringLiteral("Undo Recolor"));
        // The same color again is no new step.
        QTest::mouseClick(f->Child<QPushButton>("cmdColor0"), Qt::LeftButton);
        // Moving to the end drops the selection; otherwise "z" would replace "xy" instead of
        // following it.
        cursor.setPosition(f->Preview()->toPlainText().size());
        f->Preview()->setTextCursor(cursor);
        QTest::keyClicks(f->Preview(), "z");
        // Typing, recolor and typing again make three steps: the recolor between them keeps the
        // two runs of typing from merging.
        QCOMPARE(f->window->Document().UndoStack().count(), 3);

        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Text(2), std::string("b^1xy"));
        QCOMPARE(f->Action("mnuEditUndo")->iconText(), QStringLiteral("Undo Recolor"));
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Text(2), std::string("bxy"));
        QCOMPARE(f->Action("mnuEditUndo")->iconText(), QStringLiteral("Undo Typing"));
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Text(2), std::string("b"));
    }

    void undoShowsTheLineItTouched() {
        QTest::keyClicks(f->Preview(), "x");
        f->window->SelectLine(3);
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Script().SelectedPosition(), 2);
        QCOMPARE(f->PreviewText(), QStringLiteral("b"));
        QCOMPARE(f->Child<QAbstractItemView>("lvwMain")->currentIndex().row(), 1);
    }

  private:
    QWidget* List() const { return f->Child("lvwMain"); }

    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

QTEST_MAIN(cmq::UndoTest)
#include "undo_test.moc"
