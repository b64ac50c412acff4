/*
 * Plays thousands of random but repeatable user actions on a real main window and checks after
 * each one that the list, the selection and the script still agree. Soak::Step() picks a weighted
 * action, and before a command runs it works out which questions will be asked and queues their
 * answers. A question without an answer, or an answer left over, counts as a failure. Modal
 * dialogs are driven by zero timers that fire inside the dialog's own event loop. All choices come
 * from one seeded Dice, so the order of its calls is part of what a seed replays.
 */
#include "import_command.h"
#include "main_window_fixture.h"

#include "animation_file.h"
#include "effect_engine.h"
#include "file_io.h"
#include "game_check.h"
#include "game_script.h"
#include "script_chain.h"
#include "script_list_view.h"
#include "script_text_edit.h"
#include "script_window.h"
#include "unsaved_script.h"
#include "wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>
#include <cstdio>
#include <deque>
#include <limits>
#include <random>
#include <span>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define CMQ_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
// Clang tells of the sanitizer through __has_feature. The test needs an #if of its own, because a
// preprocessor without that macro could not parse it on the #elif line.
#define CMQ_SOAK_ASAN 1
#endif
#endif

namespace cmq {
namespace {

// A fixed default makes plain runs repeat the same choices; CMQ_SOAK_SEED picks others.
constexpr unsigned DefaultSeed = 20240611;
constexpr int DefaultActions = 4000;
// Actions kept for the report; older ones are dropped from the front of the log.
constexpr int LogLength = 20;
constexpr int TypedLongest = 400;
// A modal window still open after this long is taken to hang.
constexpr int WatchdogMilliseconds = 30000;
// Longer scripts get a sample of their rows checked after each action.
constexpr int RowsCheckedInFull = 1500;

// An unset variable, text that is no number and a negative number all give the fallback. A plain 0
// is a valid number and is returned as such.
unsigned EnvironmentNumber(const char* name, unsigned fallback) {
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// The single source of chance in a run. One more or one fewer call anywhere changes every choice
// after it, so an edit to an action also changes what an old seed plays.
class Dice {
  public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    // Gives 0 to n - 1. For n of 1 or less it returns 0 and leaves the engine untouched. The
    // standard does not fix how the distribution maps the engine's numbers, so another standard
    // library may play a seed differently.
    int Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    // Both ends are included: Between(1, 6) is 1 + Below(6), so 1 to 6.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    // The items must not be empty, since Below(0) gives 0 and there would be no first item to
    // return.
    template <class T> const T& Pick(std::span<const T> items) {
        return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
    }
    template <class T, size_t N> const T& Pick(const T (&items)[N]) {
        return Pick(std::span<const T>(items, N));
    }

  private:
    std::mt19937 engine_;
};

// Pieces of text a user may type or paste: codes, blanks, line breaks, characters
// Windows-1252 holds ("€", "é") and ones it does not ("ā", "😀", U+2028), a NUL.
const char16_t* const TextPieces[] = {
    u"a",     u"b",  u"Q",      u"z",      u"0",      u"7",          u" ",       u"  ",
    u"^",     u"^1", u"^9",     u"^^",     u"^a",     u"€",          u"é",       u"ÿ",
    u"ā",     u"😀",  u"\u2028", u"\u00A0", u"\t",     u";",          u"\"",      u"\\",
    u"[QRX]", u"\n", u"\r\n",   u"\r",     u"\u2029", u"set name x", u"wait 15",
};

// Long texts for pastes; typed ones stay shorter, since every key lays the whole line out again.
QString RandomText(Dice& dice, int longChance, int longest = 3000) {
    const int count =
        dice.Chance(longChance) ? dice.Between(longest / 10, longest) : dice.Below(12);
    QString text;
    for (int i = 0; i < count; ++i) {
        // One piece in a hundred is a NUL. It is added by hand, because fromUtf16 stops at the
        // terminator and would make an empty string of it.
        text += dice.Chance(1) ? QString(QChar(0)) : QString::fromUtf16(dice.Pick(TextPieces));
    }
    return text;
}

// Only CR and LF count as line breaks; U+2028 and U+2029 are typed as ordinary characters.
bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Types text key by key; line breaks are Enter in a text area and nothing in a one-line box.
void TypeInto(QWidget* widget, const QString& text, bool textArea) {
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the first 65536, such as the emoji, takes two QChars. They go out in
        // one key event, since half a pair is no character.
        qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // CR LF is one press of Enter; taken apart it would make two new lines.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            length = 2;
        }
        const QString piece = text.mid(i, length);
        i += length;
        if (IsLineBreak(piece[0])) {
            if (textArea) {
                QTest::keyClick(widget, Qt::Key_Return);
            }
            continue;
        }
        const QChar c = piece[0];
        // Only ASCII letters and digits have a key code that follows from the character: "z"
        // becomes "Z", which is the value of Qt::Key_Z. Anything else is sent as an unknown key,
        // and the widget takes the character from the event's text.
        const bool plain = piece.size() == 1 && c.unicode() < 128 && c.isLetterOrNumber();
        const auto key = plain ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, piece, Qt::NoModifier);
    }
}

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

bool SystemClipboardEmpty() {
    return QGuiApplication::clipboard()->text().isEmpty();
}

// The bytes the script window saves, which decide the questions its Save asks.
std::string ScriptWindowBytes(const ScriptTextEdit* text) {
    // The closing line end counts too: SaveFromScriptWindow() compares this size with
    // RetailScriptLimit to foresee the question about a chain.
    return text->Text(LineEnd) + LineEnd;
}

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The files the dialogs are answered with, in a folder of their own.
class SoakFiles {
  public:
    // Must succeed before the window opens. Besides sound scripts it lays out the awkward cases:
    // read-only files, an empty one, garbage, one with too many frames, and a folder where a file
    // is expected.
    bool Create() {
        if (!dir_.isValid() || !QDir(dir_.path()).mkdir(QStringLiteral("folder"))) {
            return false;
        }
        AnimationScript small;
        // Four lines with color codes, bracketed text, plain text and no text at all.
        for (const char* text : {"^1Q^2u^3i", "^0[QRX]^9Quillon", "plain", ""}) {
            small.AppendLine(NewLine(text));
        }
        small.SelectLine(1);
        // Long enough that its game script passes the retail limit and is saved as a chain.
        AnimationScript medium;
        for (int p = 1; p <= 600; ++p) {
            medium.AppendLine(
                NewLine("^" + std::to_string(p % 10) + "[QRX]^7Quillon" + std::to_string(p)));
        }
        medium.SelectLine(300);
        AnimationScript full;
        // Fills a script to its limit, so that commands which add lines meet a script that cannot
        // take any more.
        for (int p = 1; p <= AnimationScript::MaxLines; ++p) {
            full.AppendLine(NewLine("^" + std::to_string(p % 10) + "x"));
        }
        full.SelectLine(1);
        // The bytes start with a NUL, so the length has to come from sizeof, less the terminator;
        // read as a C string the content would be empty.
        static const char Garbage[] = "\0\xff\r\r\n#v050#\n^";
        std::string huge;
        // Ten more name and wait pairs than a script can hold lines, so importing this file runs
        // into the limit.
        for (int p = 0; p < AnimationScript::MaxLines + 10; ++p) {
            huge += "set name \"n\"\r\nwait 15\r\n";
        }
        // The chain stops at the first failure and gives false. The permissions come last, since a
        // read-only file has to be written before it is locked.
        return WriteAnimationFile(Native("lines.cmq"), small) &&
               WriteAnimationFile(Native("readonly.cmq"), small) &&
               WriteAnimationFile(Native("medium.cmq"), medium) &&
               WriteAnimationFile(Native("full.cmq"), full) &&
               WriteFileAtomically(Native("game.cfg"), GenerateGameScript(small, {})) &&
               WriteFileAtomically(Native("readonly.cfg"), "set name x\r\n") &&
               WriteFileAtomically(Native("huge.cfg"), huge) &&
               WriteFileAtomically(Native("garbage.cmq"),
                                   std::string(Garbage, sizeof Garbage - 1)) &&
               WriteFileAtomically(Native("empty.cmq"), "") &&
               QFile::setPermissions(Path("readonly.cmq"), QFile::ReadOwner) &&
               QFile::setPermissions(Path("readonly.cfg"), QFile::ReadOwner);
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    std::string Native(const char* name) const { return NativePath(Path(name)); }
    // Only makes up a path; nothing is created. The counter is shared with FreshFolder(), so a
    // number is used once: new1.cmq may be followed by chain2.
    QString Fresh(const char* extension) {
        return dir_.filePath(QStringLiteral("new%1.%2").arg(++fresh_).arg(extension));
    }
    // An empty folder of its own, so that no part of a chain saved there exists yet.
    QString FreshFolder() {
        const QString name = QStringLiteral("chain%1").arg(++fresh_);
        QDir(dir_.path()).mkdir(name);
        return dir_.filePath(name);
    }

  private:
    QTemporaryDir dir_;
    int fresh_ = 0;
};

class Soak;
// Lets the crash hooks reach the running soak, as they are plain functions that are handed no
// object. It is null outside a run.
Soak* CurrentSoak = nullptr;

class Soak {
  public:
    Soak(unsigned seed, int actions) : seed_(seed), actions_(actions), dice_(seed) {}

    QString Setup();
    // Runs one random action and checks the window after it; a failure's report, or empty.
    QString Step(int index);
    int Actions() const { return actions_; }
    void PrintLog(FILE* out) const;

  private:
    using Run = void (Soak::*)();
    // One kind of user action. Weight is its share relative to the other rows, and a null Possible
    // means that the action can run at any time.
    struct Action {
        const char* Name;
        int Weight;
        Run Do;
        // Asked after the row has been drawn and before Do runs, so Do may rely on it: EditCell,
        // for one, uses the open editor without testing it for null.
        bool (Soak::*Possible)() const = nullptr;
    };
    using Driver = void (Soak::*)(QDialog&);
    // Ties a dialog's object name to the function that works through it.
    struct ModalDriver {
        const char* Name;
        Driver Drive;
    };

    const Action& PickAction();
    // Collects what the current action does, separated by blanks. Step() empties it first and puts
    // it into the log line afterwards, or PrintLog() prints it if the action never returns.
    void Note(const QString& text) { note_ += (note_.isEmpty() ? "" : " ") + text; }
    // Keeps the first reason only, since later ones tend to follow from it.
    void Fail(const QString& why) {
        if (failure_.isEmpty()) {
            failure_ = why;
        }
    }
    QString Report(int index) const;
    // This check and the three after it return an empty text when all is well, and otherwise the
    // words for the report.
    QString Inconsistency() const;
    QString RowMismatch(int row) const;
    QString SelectionMismatch() const;
    QString ServicesMismatch() const;

    ScriptListView* List() const { return f_.Child<ScriptListView>(QStringLiteral("lvwMain")); }
    QTextEdit* Preview() const { return f_.Preview(); }
    Wizard* OpenWizard() const { return f_.window->Wizards().Current(); }
    QLineEdit* OpenCellEditor() const;
    bool HasWizard() const { return OpenWizard() != nullptr; }
    bool HasCellEditor() const { return OpenCellEditor() != nullptr; }
    bool HasLines() const { return f_.Script().LineCount() > 0; }
    bool PaletteShown() const { return f_.Child(QStringLiteral("picColors"))->isVisible(); }

    // Main window actions.
    void TriggerEntry();
    void AddLines();
    void StartAnew();
    void PressListKey();
    void ClickRow();
    void EditCell();
    void TypeInPreview();
    void PressPreviewKey();
    void ClickMainPalette();
    void SetClipboard();
    void ClearClipboard();
    void TickPlayer();
    void ResizeWindow();
    void WizardStep();
    // What the machine does to the editor: a settings store that cannot be written, a state
    // folder that cannot hold the unsaved copy, copies kept by sessions that ended.
    void ToggleSettingsStore();
    void ToggleStateFolder();
    void PlantKeptCopies();
    void RefreshFileMenu();

    // Answers a command needs, queued before it asks.
    void PrepareFor(const QString& entry);
    // The path queued, empty when the dialog is cancelled.
    QString QueueOpen(std::span<const char* const> names);
    void QueueSave();
    // Save asks before an empty script replaces a file that holds lines.
    void QueueEmptySaveAnswer(const QString& path);
    void QueueCopyCount();
    void QueueFinish(Wizard& wizard);
    void QueueYesNo();
    void QueueExitAnswer();
    void QueueRestoreAnswer();

    // Modal windows, driven from inside their own event loop.
    void ExpectModal(const char* name);
    void DriveModal(int token, int attempt);
    void CloseLeftovers();
    void DriveEditLine(QDialog& dialog);
    void DriveColorEditor(QDialog& dialog);
    void DriveSimpleEdit(QDialog& dialog);
    void DriveOptions(QDialog& dialog);
    void DriveHelp(QDialog& dialog);
    void DriveAbout(QDialog& dialog);
    void DriveScriptWindow(QDialog& dialog);
    void DriveExport(QDialog& dialog);
    void SaveFromScriptWindow(QDialog& dialog);
    void PasteInto(QWidget* widget);
    void CloseBy(QDialog& dialog, std::span<const char* const> buttons, bool escapeCloses);

    unsigned seed_;
    int actions_;
    Dice dice_;
    // Holds the window and the scripted services that answer its questions.
    MainWindowFixture f_;
    SoakFiles files_;
    std::deque<QString> log_;
    QString note_;
    QString failure_;
    // Also serves as the token by which a late DriveModal() call finds that its action is over.
    int index_ = -1;
    // True only while the action's function runs. DriveModal() goes by it to tell a dialog that
    // may still open from one that never will.
    bool running_ = false;
    // The object name of the dialog the current action should open, or empty when it should open
    // none.
    QString expectedModal_;
    // Turns true once DriveModal() has found the expected dialog; if it is still false after the
    // action, Step() reports that the dialog did not open.
    bool modalSeen_ = false;
    QTimer watchdog_;
    bool trace_ = qEnvironmentVariableIsSet("CMQ_SOAK_TRACE");
    bool settingsFail_ = false;
    // Mirrors what ToggleStateFolder() did on disk; QueueExitAnswer() and PlantKeptCopies() decide
    // by it.
    bool stateBroken_ = false;
    int planted_ = 0;
};

// Entries are drawn with equal chance. A name the window does not know ends the run as a failure,
// so the table has to follow the window's entries.
constexpr const char* EntryNames[] = {
    "mnuFileNew",     "mnuFileOpen",   "mnuFileImport",  "mnuFileSave",      "mnuFileSaveAs",
    "mnuFileExit",    "mnuEditCut",    "mnuEditCopy",    "mnuEditPaste",     "mnuEditShowColors",
    "mnuHelpColor",   "mnuEditSimple", "mnuEditOptions", "mnuHelpHelp",      "mnuHelpAbout",
    "btnnew",         "btnopen",       "btnsave",        "btnadd",           "btnremove",
    "btnedit",        "btnwizard",     "btnpreview",     "btngenerate",      "btnaddbefore",
    "btnaddafter",    "btncopylast",   "btncopylastx",   "btncopyall",       "btncopyallreverse",
    "mnuFileRestore", "mnuEditUndo",   "mnuEditRedo",    "mnuEditGameSpeed", "mnuFileExport",
};

// Draws a row by weight. The reference it returns stays valid, as both tables are static.
const Soak::Action& Soak::PickAction() {
    static const Action Actions[] = {
        {"entry", 30, &Soak::TriggerEntry},
        {"add lines", 8, &Soak::AddLines},
        {"list key", 10, &Soak::PressListKey},
        {"click row", 10, &Soak::ClickRow, &Soak::HasLines},
        {"cell editor", 6, &Soak::EditCell, &Soak::HasCellEditor},
        {"type in preview", 8, &Soak::TypeInPreview},
        {"preview key", 8, &Soak::PressPreviewKey},
        {"palette", 4, &Soak::ClickMainPalette, &Soak::PaletteShown},
        {"set clipboard", 5, &Soak::SetClipboard},
        {"clear clipboard", 2, &Soak::ClearClipboard},
        {"tick", 6, &Soak::TickPlayer},
        {"resize", 1, &Soak::ResizeWindow},
        {"wizard", 12, &Soak::WizardStep, &Soak::HasWizard},
        {"settings store", 2, &Soak::ToggleSettingsStore},
        {"state folder", 2, &Soak::ToggleStateFolder},
        {"kept copies", 2, &Soak::PlantKeptCopies},
    };
    // A long script makes every step slow; New comes more often then.
    static const Action StartAnew{"new", 0, &Soak::StartAnew};
    // The row for New has weight 0 and is not in the table: it is reached only here, one time in
    // ten while the script has more than 2000 lines.
    if (f_.Script().LineCount() > 2000 && dice_.Chance(10)) {
        return StartAnew;
    }
    for (;;) {
        int total = 0;
        for (const Action& action : Actions) {
            total += action.Weight;
        }
        int roll = dice_.Below(total);
        for (const Action& action : Actions) {
            // The weights add up to 116. A roll of 35 becomes 5 after "entry" (30) and -3 after
            // "add lines" (8), so "add lines" is taken.
            roll -= action.Weight;
            if (roll < 0) {
                if (!action.Possible || (this->*action.Possible)()) {
                    return action;
                }
                // A row that is not possible now leads to a new roll. Going on to the next row
                // instead would give that one the weight of both. The loop ends because rows such
                // as "entry" are always possible.
                break;
            }
        }
    }
}

// Returns an empty text on success, otherwise what went wrong.
QString Soak::Setup() {
    if (!files_.Create()) {
        return QStringLiteral("could not create the files for the dialogs");
    }
    // Text left on the system clipboard from before the run would be pasted by some actions and
    // make a replay differ.
    QGuiApplication::clipboard()->clear();
    // Has to come before Open(), so that the window takes its state folder from the soak's own
    // files.
    f_.services.StateFolder = files_.Path("state");
    f_.Open();
    if (!f_.window) {
        return QStringLiteral("the main window did not open");
    }
    f_.window->activateWindow();
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(WatchdogMilliseconds);
    // A modal dialog runs its own event loop, which also serves this timer, so it can fire while
    // the action is still waiting inside the dialog. Closing the dialogs lets the action return
    // and the run end with a report.
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
        if (QApplication::activeModalWidget() != nullptr) {
            Fail(QStringLiteral("a modal window stayed open: %1")
                     .arg(QApplication::activeModalWidget()->objectName()));
            CloseLeftovers();
        }
    });
    // Set last, so a failed setup leaves no pointer to a Soak that is about to be destroyed.
    CurrentSoak = this;
    return {};
}

QString Soak::Step(int index) {
    index_ = index;
    note_.clear();
    const Action& action = PickAction();
    running_ = true;
    // Starts the time afresh for each action; it is stopped only after the events below have been
    // handled.
    watchdog_.start();
    (this->*action.Do)();
    running_ = false;
    // Logged after the action, so the number of lines is the one it left behind.
    log_.push_back(QStringLiteral("#%1 %2: %3 [%4 lines]")
                       .arg(index)
                       .arg(action.Name, note_)
                       .arg(f_.Script().LineCount()));
    if (trace_) {
        std::fprintf(stderr, "%s\n", log_.back().toLocal8Bit().constData());
    }
    if (log_.size() > LogLength) {
        log_.pop_front();
    }
    // Stale drivers, deferred deletes and repaints happen here, as between two user actions.
    QCoreApplication::processEvents();
    // processEvents() leaves objects marked with deleteLater() alone when it is called outside an
    // event loop, so they are deleted explicitly. Otherwise closed dialogs and editors would pile
    // up through the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    watchdog_.stop();
    // Checked only after the events have been handled, which gives a driver still waiting in the
    // queue its chance.
    if (!expectedModal_.isEmpty() && !modalSeen_) {
        Fail(QStringLiteral("%1 did not open").arg(expectedModal_));
    }
    // From here on a driver left over from this action finds nothing expected and returns.
    expectedModal_.clear();
    if (QApplication::activeModalWidget() != nullptr) {
        Fail(QStringLiteral("a modal window is open between actions"));
        CloseLeftovers();
    }
    // The window is compared only when nothing has failed yet, so the first failure is the one
    // reported.
    if (failure_.isEmpty()) {
        failure_ = Inconsistency();
    }
    return failure_.isEmpty() ? QString() : Report(index);
}

// Steps count from 0, so a replay needs one action more than the index: a failure in action 41 is
// met again with CMQ_SOAK_ACTIONS=42.
QString Soak::Report(int index) const {
    QString report = QStringLiteral("%1\nseed %2, action %3 of %4; replay with CMQ_SOAK_SEED=%2 "
                                    "CMQ_SOAK_ACTIONS=%5\nlast actions:")
                         .arg(failure_)
                         .arg(seed_)
                         .arg(index)
                         .arg(actions_)
                         .arg(index + 1);
    for (const QString& line : log_) {
        report += QStringLiteral("\n  ") + line;
    }
    return report;
}

// For a crash in the middle of an action. That action has no log line yet, so its notes so far are
// printed last, marked as running.
void Soak::PrintLog(FILE* out) const {
    std::fprintf(out, "\nsoak: seed %u, action %d (CMQ_SOAK_SEED=%u CMQ_SOAK_ACTIONS=%d)\n", seed_,
                 index_, seed_, index_ + 1);
    for (const QString& line : log_) {
        std::fprintf(out, "  %s\n", line.toLocal8Bit().constData());
    }
    std::fprintf(out, "  #%d (running): %s\n", index_, note_.toLocal8Bit().constData());
    std::fflush(out);
}

// ---- checks after each action

QString Soak::Inconsistency() const {
    const AnimationScript& script = f_.Script();
    const int n = script.LineCount();
    if (n > AnimationScript::MaxLines) {
        return QStringLiteral("the script holds %1 lines").arg(n);
    }
    const ScriptTableModel& model = f_.window->Model();
    // Checks the window's own model and the one the list is attached to, since either could miss a
    // change of the script.
    if (model.rowCount() != n || List()->model()->rowCount() != n) {
        return QStringLiteral("the list has %1 rows, the script %2 lines")
            .arg(List()->model()->rowCount())
            .arg(n);
    }
    // The header counts the rows the view itself knows of. It can differ from the model when the
    // view was not told of rows added or removed.
    if (List()->verticalHeader()->count() != n) {
        return QStringLiteral("the list shows %1 rows of %2")
            .arg(List()->verticalHeader()->count())
            .arg(n);
    }
    if (n <= RowsCheckedInFull) {
        for (int row = 0; row < n; ++row) {
            if (QString why = RowMismatch(row); !why.isEmpty()) {
                return why;
            }
        }
    } else {
        // First, last, around the selection, and a spread between.
        const int selected = script.SelectedPosition() - 1;
        // The neighbours of the selection are held within the first and last row, so a row may be
        // checked twice but none past the ends.
        for (int row :
             {0, n - 1, selected, std::max(0, selected - 1), std::min(n - 1, selected + 1)}) {
            if (QString why = RowMismatch(row); !why.isEmpty()) {
                return why;
            }
        }
        // Checks at most 97 rows, however long the script is: 2000 lines give a step of 2000 / 97
        // + 1 = 21, which makes 96 rows.
        for (int row = 0; row < n; row += n / 97 + 1) {
            if (QString why = RowMismatch(row); !why.isEmpty()) {
                return why;
            }
        }
    }
    if (QString why = SelectionMismatch(); !why.isEmpty()) {
        return why;
    }
    return ServicesMismatch();
}

// Takes a row counted from 0 and compares it with line row + 1 of the script.
QString Soak::RowMismatch(int row) const {
    const ScriptTableModel& model = f_.window->Model();
    const ScriptLine& line = f_.Script().LineAt(row + 1);
    // The order must be that of the model's columns: text, time, action.
    const std::string* fields[] = {&line.Text, &line.Time, &line.Action};
    for (int column = 0; column < ScriptTableModel::ColumnCount; ++column) {
        const QModelIndex index = model.index(row, column);
        const QString shown = model.data(index).toString();
        // What the list displays is cut at ShownCharacters, while the edit role has to give the
        // whole field; otherwise editing a long cell would shorten it.
        const QString expected = ToDisplayText(
            std::string_view(*fields[column]).substr(0, ScriptTableModel::ShownCharacters));
        if (shown != expected ||
            model.data(index, Qt::EditRole) != ToDisplayText(*fields[column])) {
            return QStringLiteral("row %1 column %2 shows \"%3\", the line holds \"%4\"")
                .arg(row + 1)
                .arg(column)
                .arg(shown.left(80), expected.left(80));
        }
    }
    return {};
}

QString Soak::SelectionMismatch() const {
    const int n = f_.Script().LineCount();
    const int p = f_.Script().SelectedPosition();
    QItemSelectionModel* selection = List()->selectionModel();
    // With no lines the position must be 0 and nothing may be selected. With lines it is 1 to n,
    // and exactly that one row is selected.
    if (n == 0) {
        return p == 0 && !selection->hasSelection()
                   ? QString()
                   : QStringLiteral("an empty script has a selection (%1)").arg(p);
    }
    if (p < 1 || p > n) {
        return QStringLiteral("line %1 of %2 is selected").arg(p).arg(n);
    }
    const QModelIndexList rows = selection->selectedRows();
    if (rows.size() != 1 || rows.front().row() != p - 1) {
        return QStringLiteral("the list selects %1 rows (first %2), the script line %3")
            .arg(rows.size())
            .arg(rows.isEmpty() ? 0 : rows.front().row() + 1)
            .arg(p);
    }
    // The current row is separate from the selection in Qt. Arrow keys start from it, so if it
    // lagged behind, the next key would jump from the wrong line.
    if (List()->currentIndex().row() != p - 1) {
        return QStringLiteral("the list's current row is %1, the selected line %2")
            .arg(List()->currentIndex().row() + 1)
            .arg(p);
    }
    return {};
}

// Here the guesses of PrepareFor() and its helpers are put to the test: the window must have asked
// for exactly the answers that were queued.
QString Soak::ServicesMismatch() const {
    const ScriptedServices& s = f_.services;
    if (s.Unexpected()) {
        return QStringLiteral("a dialog asked without a queued answer");
    }
    // A leftover answer would be handed to some later question, so it is reported at once, in the
    // action that queued it.
    const size_t pending = s.Messages->PendingAnswers() + s.Input->PendingAnswers() +
                           s.Files->PendingAnswers() + s.Folders->PendingAnswers();
    if (pending != 0) {
        return QStringLiteral("%1 queued answers were not asked for").arg(pending);
    }
    const auto wizards = f_.window->findChildren<Wizard*>();
    // Only visible wizards count, since a closed one can remain a child of the window until it is
    // deleted.
    if (std::count_if(wizards.begin(), wizards.end(), [](Wizard* w) { return w->isVisible(); }) >
        1) {
        return QStringLiteral("more than one wizard is open");
    }
    return {};
}

// ---- main window actions

void Soak::TriggerEntry() {
    const QString name = QString::fromLatin1(dice_.Pick(EntryNames));
    QAction* action = f_.Action(name);
    Note(name);
    if (action == nullptr) {
        Fail(QStringLiteral("no entry %1").arg(name));
        return;
    }
    // Stops before PrepareFor(): a disabled entry asks nothing, so its answers would be left in
    // the queue.
    if (!action->isEnabled()) {
        Note(QStringLiteral("(disabled)"));
        return;
    }
    // trigger() returns only after the command's dialogs are done, so all answers and the dialog's
    // driver have to be in place before it.
    PrepareFor(name);
    action->trigger();
}

void Soak::StartAnew() {
    f_.Trigger(QStringLiteral("btnnew"));
}

// Entries that add lines, so the script is not empty most of the time.
void Soak::AddLines() {
    static const char* const Adders[] = {"btnadd",      "btnaddafter", "btnaddbefore",
                                         "btncopylast", "btncopyall",  "mnuEditPaste"};
    const QString name = QString::fromLatin1(dice_.Pick(Adders));
    Note(name);
    // Unlike in TriggerEntry(), a missing or disabled entry is passed over here without a word.
    if (QAction* action = f_.Action(name); action != nullptr && action->isEnabled()) {
        PrepareFor(name);
        action->trigger();
    }
}

// Works out from the current state which questions the entry will ask, and queues an answer or a
// dialog driver for each. When a command gains or loses a question, its branch here has to change
// with it. Entries without a branch ask nothing.
void Soak::PrepareFor(const QString& entry) {
    // A name listed twice is drawn twice as often: lines.cmq has two chances in twelve. saved.cmq
    // exists only after some save has written it.
    static const char* const OpenNames[] = {"lines.cmq", "lines.cmq", "readonly.cmq", "garbage.cmq",
                                            "empty.cmq", "game.cfg",  "folder",       "missing",
                                            "saved.cmq", "full.cmq",  "medium.cmq",   "medium.cmq"};
    static const char* const ImportNames[] = {"game.cfg",    "game.cfg",  "huge.cfg",
                                              "garbage.cmq", "lines.cmq", "empty.cmq",
                                              "folder",      "missing",   "out.cfg"};
    const bool hasLines = HasLines();
    if (entry == u"mnuFileOpen" || entry == u"btnopen") {
        // A game script is offered for import first.
        static const MessageAnswer Answers[] = {MessageAnswer::Yes, MessageAnswer::No,
                                                MessageAnswer::Cancel};
        // As the file stands now: a save may have written an animation over it.
        if (const QString path = QueueOpen(OpenNames);
            !path.isEmpty() && LooksLikeGameScript(path)) {
            // Only a game script brings this question. A cancelled dialog gave an empty path, and
            // any other file is opened or refused without an answer from here.
            f_.services.Messages->QueueAnswer(dice_.Pick(Answers));
        }
    } else if (entry == u"mnuFileImport") {
        QueueOpen(ImportNames);
    } else if (entry == u"mnuFileSaveAs" || entry == u"btnsave") {
        // A save may ask up to three times for a name and each time about overwriting; QueueSave()
        // plays that through.
        QueueSave();
    } else if (entry == u"mnuFileSave" && f_.window->Document().FilePath().isEmpty()) {
        QueueSave(); // with no file in use yet, Save is Save As
    } else if (entry == u"mnuFileSave") {
        // Save with a file in use asks for no name. The one question left is whether an empty
        // script may replace lines.
        QueueEmptySaveAnswer(f_.window->Document().FilePath());
    } else if (entry == u"btnpreview" && !f_.window->IsPlaying() && !hasLines) {
        // Preview asks only when nothing is playing and there are no lines; while it plays, or
        // with lines, no answer must be queued.
        f_.services.Messages->QueueAnswer(dice_.Chance(50) ? MessageAnswer::Ok
                                                           : MessageAnswer::Cancel);
    } else if (entry == u"btncopylastx" && hasLines) {
        QueueCopyCount();
    } else if (entry == u"btnedit" && hasLines) {
        ExpectModal("frmEdit");
    } else if (entry == u"mnuHelpColor") {
        ExpectModal("frmColorEditor");
    } else if (entry == u"mnuEditSimple") {
        ExpectModal("frmSimpleEdit");
    } else if (entry == u"mnuEditOptions") {
        ExpectModal("frmOptions");
    } else if (entry == u"mnuHelpHelp") {
        ExpectModal("frmHelp");
    } else if (entry == u"mnuHelpAbout") {
        ExpectModal("frmAbout");
    } else if (entry == u"btngenerate") {
        ExpectModal("frmScript");
    } else if (entry == u"mnuFileExit") {
        QueueExitAnswer();
    } else if (entry == u"mnuFileRestore") {
        QueueRestoreAnswer();
    } else if (entry == u"mnuFileExport" && hasLines) {
        // Without lines no export dialog is expected, and ExpectModal() would then report that it
        // did not open.
        ExpectModal("frmExport");
    }
}

void Soak::ToggleSettingsStore() {
    settingsFail_ = !settingsFail_;
    Note(settingsFail_ ? QStringLiteral("failing") : QStringLiteral("working"));
    f_.services.Settings->FailWrites(settingsFail_, "Its lock is not a regular file.");
}

// A file where the folder should be: no copy can be kept until it goes again.
void Soak::ToggleStateFolder() {
    const QString state = files_.Path("state");
    const QString away = files_.Path("state-away");
    stateBroken_ = !stateBroken_;
    Note(stateBroken_ ? QStringLiteral("broken") : QStringLiteral("mended"));
    if (stateBroken_) {
        // The folder is moved aside with its contents, so copies kept so far are there again once
        // it is mended.
        QDir().rename(state, away);
        QFile blocker(state);
        if (!blocker.open(QIODevice::WriteOnly)) {
            Fail(QStringLiteral("cannot block the state folder"));
        }
    } else {
        // The blocking file has to go first, because rename does not replace something that has
        // the name already.
        QFile::remove(state);
        QDir().rename(away, state);
    }
}

// Copies as sessions that ended leave them, sound and damaged.
void Soak::PlantKeptCopies() {
    // The folder's name belongs to a plain file now, so there is no place to put a copy.
    if (stateBroken_) {
        Note(QStringLiteral("(state folder broken)"));
        return;
    }
    static const char* const Sources[] = {"lines.cmq", "medium.cmq", "garbage.cmq", "empty.cmq"};
    const QDir state(files_.Path("state"));
    // No session may have kept anything yet, in which case the folder does not exist.
    QDir().mkpath(state.path());
    const int count = dice_.Between(1, 3);
    for (int i = 0; i < count; ++i) {
        const char* source = dice_.Pick(Sources);
        // The running number keeps the names apart. QFile::copy does not overwrite, so with a name
        // used before, nothing new would be planted.
        const QString copy =
            state.filePath(QStringLiteral("unsaved-planted-%1.cmq").arg(++planted_));
        QFile::copy(files_.Path(source), copy);
        Note(QString::fromLatin1(source));
    }
    // The copies were put there behind the window's back, so Restore would still show its old
    // state without this.
    RefreshFileMenu();
    // Restore at once now and then, so that several copies are met at once too.
    if (QAction* restore = f_.Action(QStringLiteral("mnuFileRestore"));
        dice_.Chance(50) && restore->isEnabled()) {
        Note(QStringLiteral("restore"));
        PrepareFor(QStringLiteral("mnuFileRestore"));
        restore->trigger();
    }
}

// As opening the File menu would: Restore follows the copies there are.
void Soak::RefreshFileMenu() {
    if (auto* file = f_.window->findChild<QMenu*>(QStringLiteral("mnuFile"))) {
        emit file->aboutToShow();
    }
}

// Exit asks only when the copy of changes not yet saved cannot be kept.
void Soak::QueueExitAnswer() {
    // With a working folder, an unchanged script or no lines, Exit goes through without a
    // question.
    if (!stateBroken_ || !f_.window->Document().IsModified() || !HasLines()) {
        return;
    }
    const bool hasFile = !f_.window->Document().FilePath().isEmpty();
    static const MessageAnswer Answers[] = {MessageAnswer::Quit, MessageAnswer::Cancel,
                                            MessageAnswer::Save};
    // Save is last in the table and is left out when no file is in use, as it would then ask for a
    // file name too, and none is queued.
    const MessageAnswer answer =
        dice_.Pick(std::span<const MessageAnswer>(Answers, hasFile ? 3 : 2));
    Note(answer == MessageAnswer::Save   ? QStringLiteral("save")
         : answer == MessageAnswer::Quit ? QStringLiteral("quit")
                                         : QStringLiteral("cancel"));
    f_.services.Messages->QueueAnswer(answer);
}

// The newest copy that cannot be read asks to be discarded; several sound ones ask which.
void Soak::QueueRestoreAnswer() {
    // Looks at the state folder in the same way the window will and expects the same order, so
    // front() is the copy Restore tries first.
    const std::vector<KeptScript> others = UnsavedScripts(files_.Path("state")).Others();
    if (others.empty()) {
        return;
    }
    if (!UnsavedScripts::Read(others.front())) {
        Note(QStringLiteral("damaged"));
        // Whether the damaged copy is to be discarded is a yes or no question; a single sound copy
        // is restored without any.
        QueueYesNo();
    } else if (others.size() > 1) {
        static const MessageAnswer Answers[] = {MessageAnswer::Yes, MessageAnswer::No,
                                                MessageAnswer::Cancel};
        Note(QStringLiteral("%1 kept").arg(others.size()));
        f_.services.Messages->QueueAnswer(dice_.Pick(Answers));
    }
}

// Returns the queued path, so the caller can look at the file and foresee the next question.
QString Soak::QueueOpen(std::span<const char* const> names) {
    if (dice_.Chance(15)) {
        Note(QStringLiteral("cancel"));
        f_.services.Files->QueueCancel();
        return {};
    }
    const char* name = dice_.Pick(names);
    // The script of 32767 lines makes the following steps slow; it is opened now and then.
    if (std::string_view(name) == "full.cmq" && !dice_.Chance(20)) {
        name = "lines.cmq";
    }
    // "missing" becomes a fresh path that names no file, so opening it has to fail.
    const QString path =
        std::string_view(name) == "missing" ? files_.Fresh("cmq") : files_.Path(name);
    Note(QFileInfo(path).fileName());
    f_.services.Files->QueueFileName(path);
    return path;
}

// Plays through the save dialog in advance: a name, then the question about overwriting if the
// file exists, then a new name after a No. What is queued has to match the window's questions one
// for one.
void Soak::QueueSave() {
    static const char* const Names[] = {"saved.cmq", "saved.cmq",   "readonly.cmq",    "lines.cmq",
                                        "folder",    "nodir/x.cmq", "lines.cmq/x.cmq", "fresh"};
    static const MessageAnswer Overwrite[] = {MessageAnswer::Yes, MessageAnswer::No,
                                              MessageAnswer::Cancel};
    for (int round = 0; round < 3; ++round) {
        if (dice_.Chance(15)) {
            Note(QStringLiteral("cancel"));
            f_.services.Files->QueueCancel();
            return;
        }
        const char* name = dice_.Pick(Names);
        const QString path =
            std::string_view(name) == "fresh" ? files_.Fresh("cmq") : files_.Path(name);
        Note(QFileInfo(path).fileName());
        f_.services.Files->QueueFileName(path);
        // Nothing is there to overwrite, so no further question comes, even for a path in a folder
        // that does not exist.
        if (!FileExists(NativePath(path))) {
            return;
        }
        // The third round always says Yes, so the exchange ends without a fourth name being asked
        // for.
        const MessageAnswer answer = round == 2 ? MessageAnswer::Yes : dice_.Pick(Overwrite);
        Note(answer == MessageAnswer::Yes ? "yes" : answer == MessageAnswer::No ? "no" : "cancel");
        f_.services.Messages->QueueAnswer(answer);
        if (answer == MessageAnswer::Yes) {
            // Once overwriting is agreed, an empty script may bring one more question about the
            // same file.
            QueueEmptySaveAnswer(path);
        }
        if (answer != MessageAnswer::No) {
            return;
        }
    }
}

void Soak::QueueEmptySaveAnswer(const QString& path) {
    const std::string file = NativePath(path);
    if (HasLines() || !FileExists(file)) {
        return;
    }
    // The file is read as it stands now. One that cannot be read as an animation, or that holds no
    // lines, brings no question.
    const auto held = ReadAnimationFile(file);
    if (held && held.value().LineCount() > 0) {
        const bool yes = dice_.Chance(50);
        Note(yes ? "replace with nothing" : "keep the lines");
        f_.services.Messages->QueueAnswer(yes ? MessageAnswer::Yes : MessageAnswer::No);
    }
}

void Soak::QueueCopyCount() {
    // Numbers in and out of range, blanks, fractions and plain text. One answer is queued whatever
    // it is, so a command that asked again after a bad one would be reported.
    static const char* const Answers[] = {"5",   "0", "1",   "2",     "-3",    "2.5",
                                          "abc", "",  " 7 ", "32767", "40000", "1e3",
                                          "3",   "€", "20",  "^1",    "9999"};
    const char* answer = dice_.Pick(Answers);
    Note(QStringLiteral("\"%1\"").arg(QString::fromUtf8(answer)));
    f_.services.Input->QueueAnswer(QString::fromUtf8(answer));
}

void Soak::PressListKey() {
    static const Qt::Key Keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Home,   Qt::Key_End,
                                   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Delete, Qt::Key_Return,
                                   Qt::Key_Enter,  Qt::Key_Left,     Qt::Key_Right,  Qt::Key_Space,
                                   Qt::Key_A,      Qt::Key_F2,       Qt::Key_Escape, Qt::Key_Shift};
    const Qt::Key key = dice_.Pick(Keys);
    // Shift comes with 10 presses in 100. Ctrl gets 5 in 100 of the others, which is about 4.5 in
    // all.
    const Qt::KeyboardModifiers modifiers = dice_.Chance(10)  ? Qt::ShiftModifier
                                            : dice_.Chance(5) ? Qt::ControlModifier
                                                              : Qt::NoModifier;
    Note(QKeySequence(key | modifiers).toString());
    // Earlier actions may have left the focus in the preview or a cell editor.
    List()->setFocus();
    QTest::keyClick(List(), key, modifiers);
}

void Soak::ClickRow() {
    ScriptListView* list = List();
    const int n = f_.Script().LineCount();
    // Three times in ten the selected row is clicked again. The table offers this action only when
    // there are lines, so row 0 always exists.
    const int row = dice_.Chance(30) ? f_.Script().SelectedPosition() - 1 : dice_.Below(n);
    const int column = dice_.Below(ScriptTableModel::ColumnCount);
    const QModelIndex index = list->model()->index(row, column);
    // Has to come before visualRect(): a row out of view has its place outside the viewport, and
    // the click would miss it.
    list->scrollTo(index);
    const Qt::KeyboardModifiers modifiers = dice_.Chance(10)  ? Qt::ControlModifier
                                            : dice_.Chance(5) ? Qt::ShiftModifier
                                                              : Qt::NoModifier;
    const QPoint at = list->visualRect(index).center();
    Note(QStringLiteral("row %1 column %2%3")
             .arg(row + 1)
             .arg(column)
             .arg(modifiers ? " +mod" : ""));
    if (dice_.Chance(10)) {
        Note(QStringLiteral("double"));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, modifiers, at);
    } else if (dice_.Chance(5)) {
        // Below the last row, where there may be no row at all.
        Note(QStringLiteral("at the bottom"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          QPoint(at.x(), list->viewport()->height() - 2));
    } else {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
    }
}

// An editor just closed can stay a child of the viewport until its deferred delete, so only a
// visible one counts as open.
QLineEdit* Soak::OpenCellEditor() const {
    for (QLineEdit* editor : List()->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) {
            return editor;
        }
    }
    return nullptr;
}

void Soak::EditCell() {
    QLineEdit* editor = OpenCellEditor();
    switch (dice_.Below(4)) {
    case 0:
        Note(QStringLiteral("type"));
        TypeInto(editor, RandomText(dice_, 2, TypedLongest), false);
        break;
    case 1:
        Note(QStringLiteral("paste"));
        PasteInto(editor);
        break;
    case 2:
        Note(QStringLiteral("Enter"));
        QTest::keyClick(editor, Qt::Key_Return);
        break;
    default:
        Note(QStringLiteral("Escape"));
        QTest::keyClick(editor, Qt::Key_Escape);
        break;
    }
}

void Soak::TypeInPreview() {
    const QString text = RandomText(dice_, 3, TypedLongest);
    Note(QStringLiteral("%1 characters").arg(text.size()));
    TypeInto(Preview(), text, true);
}

void Soak::PressPreviewKey() {
    // Control and Tab are included as keys that bring no character of their own.
    static const Qt::Key Keys[] = {Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Left,
                                   Qt::Key_Right,     Qt::Key_Home,    Qt::Key_End,
                                   Qt::Key_Return,    Qt::Key_Control, Qt::Key_Tab};
    // One time in five it pastes, one in five it presses Ctrl with an editing key, and otherwise
    // it moves, deletes or breaks the line, sometimes with Shift.
    switch (dice_.Below(5)) {
    case 0:
        Note(QStringLiteral("paste"));
        PasteInto(Preview());
        return;
    case 1: {
        static const Qt::Key Edits[] = {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_Z};
        const Qt::Key key = dice_.Pick(Edits);
        Note(QKeySequence(key | Qt::ControlModifier).toString());
        QTest::keyClick(Preview(), key, Qt::ControlModifier);
        return;
    }
    default: {
        const Qt::Key key = dice_.Pick(Keys);
        const Qt::KeyboardModifiers modifiers =
            dice_.Chance(30) ? Qt::ShiftModifier : Qt::NoModifier;
        Note(QKeySequence(key | modifiers).toString());
        QTest::keyClick(Preview(), key, modifiers);
    }
    }
}

void Soak::ClickMainPalette() {
    const int k = dice_.Below(MainPaletteSize);
    Note(QStringLiteral("cmdColor%1").arg(k));
    Click(f_.Child(QStringLiteral("cmdColor%1").arg(k)));
}

void Soak::SetClipboard() {
    const QString text = RandomText(dice_, 5);
    // One time in five the system clipboard and the window's clipboard service get texts drawn
    // separately; otherwise they hold the same.
    const QString other = dice_.Chance(20) ? RandomText(dice_, 5) : text;
    Note(QStringLiteral("%1 characters").arg(text.size()));
    QGuiApplication::clipboard()->setText(text);
    f_.services.Clipboard->SetText(other);
}

// Three ways a clipboard holds no text: cleared, an empty text, or data of no text format.
void Soak::ClearClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (dice_.Below(3)) {
    case 0:
        Note(QStringLiteral("cleared"));
        clipboard->clear();
        break;
    case 1:
        Note(QStringLiteral("empty text"));
        clipboard->setText(QString());
        break;
    default: {
        Note(QStringLiteral("no text format"));
        auto* data = new QMimeData;
        // The length is given because the first byte is a NUL, at which a C string would end.
        data->setData(QStringLiteral("application/x-soak"), QByteArray("\0\1", 2));
        // The clipboard takes ownership of the data, so it is not deleted here.
        clipboard->setMimeData(data);
        break;
    }
    }
    // The service holds text only, so all three ways look the same to it.
    f_.services.Clipboard->SetText(QString());
}

void Soak::TickPlayer() {
    ManualTimer* timer = f_.services.FindTimer(QStringLiteral("timAni"));
    const int ticks = dice_.Between(1, 6);
    Note(QStringLiteral("%1 ticks").arg(ticks));
    // The ticks come whether or not something is playing. Before the player's timer exists there
    // is nothing to tick.
    for (int i = 0; i < ticks && timer != nullptr; ++i) {
        timer->Tick();
    }
}

void Soak::ResizeWindow() {
    const QSize size(dice_.Between(100, 1400), dice_.Between(60, 1000));
    Note(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    f_.window->resize(size);
}

void Soak::PasteInto(QWidget* widget) {
    if (SystemClipboardEmpty()) {
        Note(QStringLiteral("(empty clipboard)"));
    }
    // Half of the pastes go through the key and half straight to the widget's paste(), as a
    // context menu would do it. ScriptTextEdit needs a case of its own, since the casts before it
    // do not cover it.
    if (dice_.Chance(50)) {
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->paste();
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        text->paste();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->paste();
    } else if (auto* script = qobject_cast<ScriptTextEdit*>(widget)) {
        script->paste();
    }
}

// ---- the wizard, modeless

void Soak::QueueYesNo() {
    // Yes comes 40 times in 100. In the wizard that leaves more than half of the attempts to
    // cancel it without effect, so it gets further.
    const bool yes = dice_.Chance(40);
    Note(yes ? "yes" : "no");
    f_.services.Messages->QueueAnswer(yes ? MessageAnswer::Yes : MessageAnswer::No);
}

void Soak::WizardStep() {
    // The action is offered only while HasWizard() holds, so there is a wizard to refer to.
    Wizard& wizard = *OpenWizard();
    // Gives null for a control that is on another page, hidden or disabled; the step then does
    // nothing, as a user could not reach it either.
    const auto visible = [&wizard](const char* name) -> QWidget* {
        QWidget* w = wizard.findChild<QWidget*>(QString::fromLatin1(name));
        return w != nullptr && w->isVisible() && w->isEnabled() ? w : nullptr;
    };
    static const char* const Fields[] = {"txtNameOnly0", "txtNameOnly1", "txtClanTag", "txtParam1",
                                         "txtParam2"};
    static const char* const Buttons[] = {"optNameOnly0", "optNameOnly1", "chkClanTag",
                                          "cmdAddEffect", "cmdBack",      "cmdPreview"};
    static const char* const Parameters[] = {"0",   "1",  "2",   "3",   "5", "7",
                                             "abc", "-1", "100", "2.5", ""};
    Note(QStringLiteral("page %1").arg(wizard.CurrentPage()));
    switch (dice_.Below(9)) {
    case 0:
    case 1:
        if (wizard.CurrentPage() == Wizard::LastPage) {
            Note(QStringLiteral("Finish"));
            // The questions come while the click is being handled, so their answers have to be
            // queued before it.
            QueueFinish(wizard);
        } else {
            Note(QStringLiteral("Next"));
        }
        // Next and Finish are the same button; on the last page it finishes. Two of the nine cases
        // lead here, so the wizard moves on more often than it is cancelled.
        Click(wizard.findChild<QPushButton*>(QStringLiteral("cmdNext")));
        return;
    case 2:
        Note(QStringLiteral("Cancel"));
        QueueYesNo();
        Click(wizard.findChild<QPushButton*>(QStringLiteral("cmdCancel")));
        return;
    case 3:
        Note(QStringLiteral("Escape"));
        QueueYesNo();
        QTest::keyClick(&wizard, Qt::Key_Escape);
        return;
    case 4: {
        const char* name = dice_.Pick(Fields);
        if (QWidget* field = visible(name)) {
            // Parameter fields mostly get numbers or near misses, and random text in the other
            // three cases of ten.
            const bool parameter = std::string_view(name).starts_with("txtParam");
            Note(QString::fromLatin1(name));
            auto* line = static_cast<QLineEdit*>(field);
            if (dice_.Chance(50)) {
                line->clear();
            }
            TypeInto(line,
                     parameter && dice_.Chance(70) ? QString::fromLatin1(dice_.Pick(Parameters))
                                                   : RandomText(dice_, 1),
                     false);
        }
        return;
    }
    case 5: {
        const char* name = dice_.Pick(Buttons);
        if (QWidget* button = visible(name)) {
            Note(QString::fromLatin1(name));
            Click(button);
        }
        return;
    }
    case 6:
        // visible() may give null, and qobject_cast passes that on, so a page without the list of
        // effects is skipped.
        if (auto* effects = qobject_cast<QComboBox*>(visible("cmbEffects"))) {
            effects->setCurrentIndex(dice_.Below(effects->count()));
            Note(effects->currentText());
        }
        return;
    case 7:
        if (auto* list = qobject_cast<QTreeWidget*>(visible("lvwEffects"));
            list != nullptr && list->topLevelItemCount() > 0) {
            const int row = dice_.Below(list->topLevelItemCount());
            Note(QStringLiteral("effect %1").arg(row));
            list->setCurrentItem(list->topLevelItem(row));
        }
        return;
    default:
        if (QWidget* color = visible("cmdColor")) {
            Note(QStringLiteral("cmdColor"));
            // The color editor opens from inside the click, so its driver has to be waiting before
            // it.
            ExpectModal("frmColorEditor");
            Click(color);
        } else if (dice_.Chance(20)) {
            Note(QStringLiteral("close box"));
            // No answer is queued, so the close box must close the wizard without the question
            // that Cancel and Escape ask.
            wizard.close();
        }
        return;
    }
}

// Finish asks before long bounces and tells of effects that do not fit; the same effect list
// run here gives the questions in their order, each answered at random.
void Soak::QueueFinish(Wizard& wizard) {
    const auto text = [&wizard](const char* name) {
        return FromDisplayText(wizard.findChild<QLineEdit*>(QString::fromLatin1(name))->text());
    };
    const bool nameOnly =
        wizard.findChild<QRadioButton*>(QStringLiteral("optNameOnly0"))->isChecked();
    const std::string name = text(nameOnly ? "txtNameOnly0" : "txtNameOnly1");
    // With the first option the name stands alone, so what is left in the clan tag field must not
    // count.
    const std::string clanTag = nameOnly ? std::string() : text("txtClanTag");
    const bool reverse = wizard.findChild<QCheckBox*>(QStringLiteral("chkClanTag"))->isChecked();
    std::vector<MessageAnswer> answers;
    EffectHooks hooks;
    hooks.ConfirmRepeat = [this, &answers](const std::string&, const std::string&) {
        answers.push_back(dice_.Chance(50) ? MessageAnswer::Yes : MessageAnswer::No);
        // The rehearsal goes on with the same answer the window will get. The later questions can
        // depend on it, so a different one here would leave the queue out of step.
        return answers.back() == MessageAnswer::Yes;
    };
    hooks.Notify = [&answers](const std::string&) { answers.push_back(MessageAnswer::Ok); };
    // The rehearsal writes its lines in here, so the window's own script is not touched.
    AnimationScript scratch;
    // Has to be given the same input as the wizard uses on Finish, or the two would ask different
    // questions.
    RunEffectList(name, clanTag, reverse, wizard.EffectList(), scratch, hooks);
    Note(
        QStringLiteral("%1 effects, %2 boxes").arg(wizard.EffectList().size()).arg(answers.size()));
    for (MessageAnswer answer : answers) {
        f_.services.Messages->QueueAnswer(answer);
    }
}

// ---- modal windows

void Soak::ExpectModal(const char* name) {
    expectedModal_ = QString::fromLatin1(name);
    modalSeen_ = false;
    QTimer::singleShot(0, f_.window.get(), [this, token = index_] { DriveModal(token, 0); });
}

void Soak::DriveModal(int token, int attempt) {
    // The call is stale when its action is over, when no dialog is expected any more, or when the
    // dialog has already been driven.
    if (token != index_ || expectedModal_.isEmpty() || modalSeen_) {
        return;
    }
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // An unexpected dialog would wait forever for a user, so it is closed after the failure is
    // noted.
    if (dialog != nullptr && dialog->objectName() != expectedModal_) {
        Fail(QStringLiteral("%1 opened instead of %2").arg(dialog->objectName(), expectedModal_));
        CloseLeftovers();
        return;
    }
    // Tries again from the event loop up to 100 times while the action runs. After that it gives
    // up quietly, and Step() reports the missing dialog.
    if (dialog == nullptr) {
        // Not open yet while the command still runs; once it has returned, it never opened.
        if (running_ && attempt < 100) {
            QTimer::singleShot(0, f_.window.get(),
                               [this, token, attempt] { DriveModal(token, attempt + 1); });
        }
        return;
    }
    static const ModalDriver Drivers[] = {
        {"frmEdit", &Soak::DriveEditLine},
        {"frmColorEditor", &Soak::DriveColorEditor},
        {"frmSimpleEdit", &Soak::DriveSimpleEdit},
        {"frmOptions", &Soak::DriveOptions},
        {"frmHelp", &Soak::DriveHelp},
        {"frmAbout", &Soak::DriveAbout},
        {"frmScript", &Soak::DriveScriptWindow},
        {"frmExport", &Soak::DriveExport},
    };
    // Set before the driver runs, since the driver handles events itself and must not be started a
    // second time.
    modalSeen_ = true;
    // Closing may delete the dialog, and the guard then turns null; the plain pointer must not be
    // used after the driver.
    QPointer<QDialog> guard(dialog);
    for (const ModalDriver& driver : Drivers) {
        if (expectedModal_ == QLatin1String(driver.Name)) {
            (this->*driver.Drive)(*dialog);
        }
    }
    // A dialog still open would leave the command waiting, so after noting the failure it is
    // rejected to let the action return.
    if (guard && guard->isVisible()) {
        Fail(QStringLiteral("%1 stayed open after its closing step").arg(expectedModal_));
        guard->reject();
    }
}

// Cancel at once, or after OK, while the frames are being written.
void Soak::DriveExport(QDialog& dialog) {
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    if (dice_.Chance(50)) {
        Note(QStringLiteral("cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        return;
    }
    Note(QStringLiteral("OK, then cancel"));
    const QString out = files_.Fresh("gif");
    // OK asks for the file name first, so the name is queued before the click.
    f_.services.Files->QueueFileName(out);
    QPointer<QPushButton> during(cancel);
    // The click on OK goes on while the frames are written. The timer fires when that work lets
    // events through, and presses Cancel in the middle of it.
    QTimer::singleShot(0, &dialog, [during] {
        if (during && during->isVisible()) {
            during->click();
        }
    });
    dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // If the dialog is still there after OK has returned, it is idle again and a second Cancel
    // closes it.
    if (dialog.isVisible()) {
        cancel->click();
    }
}

// Rejecting a dialog ends its event loop, so commands waiting in nested dialogs can return.
// Modeless windows such as the wizard are left open.
void Soak::CloseLeftovers() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isModal()) {
            dialog->reject();
        }
    }
}

// Closes through one of the dialog's own ways: a button, Escape, or its close box.
void Soak::CloseBy(QDialog& dialog, std::span<const char* const> buttons, bool escapeCloses) {
    // Each way has the same chance. With two buttons and Escape allowed the draw is 0 to 3: the
    // two buttons, the close box, then Escape. With no buttons, 0 is the close box.
    const int way = dice_.Below(static_cast<int>(buttons.size()) + (escapeCloses ? 2 : 1));
    if (way < static_cast<int>(buttons.size())) {
        Note(QString::fromLatin1(buttons[static_cast<size_t>(way)]));
        Click(
            dialog.findChild<QPushButton*>(QString::fromLatin1(buttons[static_cast<size_t>(way)])));
    } else if (way == static_cast<int>(buttons.size())) {
        Note(QStringLiteral("close box"));
        dialog.close();
    } else {
        Note(QStringLiteral("Escape"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }
}

void Soak::DriveEditLine(QDialog& dialog) {
    auto* time = dialog.findChild<QLineEdit*>(QStringLiteral("txtTime"));
    auto* action = dialog.findChild<QComboBox*>(QStringLiteral("cmbAction"));
    static const char* const Times[] = {"25", "2.5", "40000", "a", " 30 ", "-1", "€"};
    // Zero to three edits, so the dialog is sometimes closed untouched.
    for (int steps = dice_.Below(4); steps > 0; --steps) {
        switch (dice_.Below(4)) {
        case 0:
            TypeInto(time, QString::fromUtf8(dice_.Pick(Times)), false);
            break;
        case 1:
            QTest::keyClick(time, Qt::Key_Backspace);
            break;
        case 2:
            TypeInto(action->lineEdit(), RandomText(dice_, 1, TypedLongest), false);
            break;
        default:
            // The paste then replaces the old time instead of being added to it.
            time->selectAll();
            PasteInto(time);
            break;
        }
    }
    Note(QStringLiteral("time \"%1\"").arg(time->text()));
    // Enter in the time field has to close the dialog by itself, so no other way of closing
    // follows.
    if (dice_.Chance(20)) {
        Note(QStringLiteral("Enter"));
        QTest::keyClick(time, Qt::Key_Return);
        return;
    }
    static const char* const Closers[] = {"cmdOK", "cmdCancel"};
    CloseBy(dialog, Closers, true);
}

void Soak::DriveColorEditor(QDialog& dialog) {
    auto* text = dialog.findChild<QTextEdit*>(QStringLiteral("txtPreview"));
    for (int steps = dice_.Below(6); steps > 0; --steps) {
        switch (dice_.Below(5)) {
        case 0:
            TypeInto(text, RandomText(dice_, 1, TypedLongest), true);
            break;
        case 1:
            // This palette has its own size, so the color number is drawn below
            // ColorEditorPaletteSize and not MainPaletteSize.
            Click(dialog.findChild<QWidget*>(
                QStringLiteral("cmdColor%1").arg(dice_.Below(ColorEditorPaletteSize))));
            break;
        case 2:
            QTest::keyClick(text, Qt::Key_Left, Qt::ShiftModifier);
            break;
        case 3:
            PasteInto(text);
            break;
        default:
            Click(dialog.findChild<QPushButton*>(QStringLiteral("cmdClipboard")));
            break;
        }
    }
    static const char* const Closers[] = {"cmdClose"};
    CloseBy(dialog, Closers, true);
}

void Soak::DriveSimpleEdit(QDialog& dialog) {
    auto* text = dialog.findChild<QTextEdit*>(QStringLiteral("txtPreview"));
    for (int steps = dice_.Below(8); steps > 0; --steps) {
        switch (dice_.Below(7)) {
        case 0:
        case 1:
            TypeInto(text, RandomText(dice_, 2, TypedLongest), true);
            break;
        case 2:
            Click(dialog.findChild<QWidget*>(
                QStringLiteral("cmdColor%1").arg(dice_.Below(MainPaletteSize))));
            break;
        case 3:
            QTest::keyClick(text, dice_.Chance(50) ? Qt::Key_Up : Qt::Key_Left, Qt::ShiftModifier);
            break;
        case 4:
            QTest::keyClick(text, Qt::Key_Return,
                            dice_.Chance(50) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 5:
            PasteInto(text);
            break;
        default:
            // Saving does not close this dialog, so more edits and further saves may follow in the
            // same visit.
            Note(QStringLiteral("cmdSave"));
            Click(dialog.findChild<QPushButton*>(QStringLiteral("cmdSave")));
            break;
        }
    }
    if (dice_.Chance(30)) {
        Note(QStringLiteral("cmdSave"));
        Click(dialog.findChild<QPushButton*>(QStringLiteral("cmdSave")));
    }
    static const char* const Closers[] = {"cmdClose"};
    CloseBy(dialog, Closers, true);
}

void Soak::DriveOptions(QDialog& dialog) {
    static const char* const Fields[] = {"txtOpen", "txtSave", "txtClan", "txtName"};
    for (int steps = dice_.Below(5); steps > 0; --steps) {
        switch (dice_.Below(4)) {
        case 0: {
            // In-place editing on more often than off, so the list's editor gets its share.
            auto* edit = dialog.findChild<QCheckBox*>(QStringLiteral("chkEditItem"));
            edit->setChecked(dice_.Chance(70));
            Note(edit->isChecked() ? "EditItem on" : "EditItem off");
            break;
        }
        case 1:
            Click(dialog.findChild<QCheckBox*>(QStringLiteral("chkReverse")));
            break;
        case 2: {
            auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(dice_.Pick(Fields)));
            if (dice_.Chance(50)) {
                field->clear();
            }
            TypeInto(field, RandomText(dice_, 1, TypedLongest), false);
            break;
        }
        default: {
            const bool cancel = dice_.Chance(30);
            Note(cancel ? "browse, cancel" : "browse");
            // The folder dialog opens from inside the click below, so its answer is queued first.
            if (cancel) {
                f_.services.Folders->QueueCancel();
            } else {
                // One folder in five carries a NUL and more text behind it, as a path that is not
                // cut off at the NUL would.
                f_.services.Folders->QueueFolder(dice_.Chance(20)
                                                     ? files_.Path("folder") + QChar(0) + "junk"
                                                     : files_.Path("folder"));
            }
            Click(dialog.findChild<QPushButton*>(dice_.Chance(50) ? QStringLiteral("cmdBrowse1")
                                                                  : QStringLiteral("cmdBrowse2")));
            break;
        }
        }
    }
    if (dice_.Chance(15)) {
        Note(QStringLiteral("Enter"));
        QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("txtName")), Qt::Key_Return);
        return;
    }
    // cmdOK is listed twice, which gives it two of the five ways to close, so changed options are
    // kept more often.
    static const char* const Closers[] = {"cmdOK", "cmdOK", "Command2"};
    CloseBy(dialog, Closers, true);
}

void Soak::DriveHelp(QDialog& dialog) {
    static const char* const Copies[] = {"Command2", "Command3", "Command4", "Command5"};
    for (int steps = dice_.Below(4); steps > 0; --steps) {
        Click(dialog.findChild<QPushButton*>(QString::fromLatin1(dice_.Pick(Copies))));
    }
    // Escape leaves Help open; only its button and close box close it.
    if (dice_.Chance(30)) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    static const char* const Closers[] = {"Command1"};
    // With Escape ruled out, CloseBy() is left with the button and the close box.
    CloseBy(dialog, Closers, false);
}

void Soak::DriveAbout(QDialog& dialog) {
    static const char* const Closers[] = {"cmdOK"};
    CloseBy(dialog, Closers, true);
}

void Soak::DriveScriptWindow(QDialog& dialog) {
    auto* text = dialog.findChild<ScriptTextEdit*>(QStringLiteral("txtScript"));
    auto* findings = dialog.findChild<QListView*>(QStringLiteral("lstFindings"));
    for (int steps = dice_.Below(5); steps > 0; --steps) {
        switch (dice_.Below(5)) {
        case 0:
            TypeInto(text, RandomText(dice_, 3, TypedLongest), true);
            break;
        case 1:
            Note(QStringLiteral("paste"));
            PasteInto(text);
            break;
        case 2:
            // Without findings, Below(0) would still give row 0, which does not exist.
            if (findings->model()->rowCount() > 0) {
                const int row = dice_.Below(findings->model()->rowCount());
                Note(QStringLiteral("finding %1").arg(row));
                // Sends the list's signal directly, so the finding need not be scrolled into view
                // and hit with the mouse.
                emit findings->doubleClicked(findings->model()->index(row, 0));
            }
            break;
        case 3:
            text->selectAll();
            QTest::keyClick(text, Qt::Key_Delete);
            break;
        default:
            SaveFromScriptWindow(dialog);
            break;
        }
    }
    if (dice_.Chance(40)) {
        SaveFromScriptWindow(dialog);
    }
    // Closing asks before edits not saved are lost; No leaves it open, to be closed again.
    if (static_cast<ScriptWindow&>(dialog).HasUnsavedEdits()) {
        const bool keep = dice_.Chance(30);
        Note(keep ? "keep the edits" : "discard the edits");
        f_.services.Messages->QueueAnswer(keep ? MessageAnswer::No : MessageAnswer::Yes);
        if (keep) {
            // This first attempt takes the No and leaves the window open. The Yes queued next is
            // for the closing at the end of the function.
            CloseBy(dialog, {}, true);
            f_.services.Messages->QueueAnswer(MessageAnswer::Yes);
        }
    }
    CloseBy(dialog, {}, true);
}

// The questions of Save, in their order: chain or not, the file, overwrite; No asks again.
void Soak::SaveFromScriptWindow(QDialog& dialog) {
    static const char* const Names[] = {"out.cfg",         "out.cfg", "readonly.cfg",
                                        "bad name.cfg",    "folder",  "nodir/x.cfg",
                                        "lines.cmq/x.cfg", "fresh",   "chain"};
    static const MessageAnswer Three[] = {MessageAnswer::Yes, MessageAnswer::No,
                                          MessageAnswer::Cancel};
    const std::string bytes =
        ScriptWindowBytes(dialog.findChild<ScriptTextEdit*>(QStringLiteral("txtScript")));
    ScriptedServices& s = f_.services;
    bool chained = false;
    Note(QStringLiteral("save %1 bytes").arg(bytes.size()));
    // Only a script above the limit brings the question about a chain; one of exactly that size is
    // saved without it.
    if (bytes.size() > RetailScriptLimit) {
        const MessageAnswer answer = dice_.Pick(Three);
        s.Messages->QueueAnswer(answer);
        if (answer == MessageAnswer::Cancel) {
            Note(QStringLiteral("no chain question answered"));
            // Save is triggered even for a Cancel, since the queued answer has to be used up.
            dialog.findChild<QAction*>(QStringLiteral("mnuSave"))->trigger();
            return;
        }
        chained = answer == MessageAnswer::Yes;
        Note(chained ? "chain" : "one file");
    }
    for (int round = 0;; ++round) {
        if (dice_.Chance(15)) {
            s.Files->QueueCancel();
            break;
        }
        const std::string_view name = dice_.Pick(Names);
        // A "chain" path always lies in a new folder, so none of its parts exist there yet.
        const QString path = name == "fresh"   ? files_.Fresh("cfg")
                             : name == "chain" ? files_.FreshFolder() + "/part.cfg"
                                               : files_.Path(name.data());
        Note(QFileInfo(path).fileName());
        s.Files->QueueFileName(path);
        bool exists = FileExists(NativePath(path));
        if (chained) {
            const QFileInfo file(path);
            // The parts are named after the file without its ending: both out.cfg and OUT.CFG lose
            // four characters, and a name without that ending is used whole.
            const QString base = file.fileName().endsWith(".cfg", Qt::CaseInsensitive)
                                     ? file.fileName().chopped(4)
                                     : file.fileName();
            const auto parts = SplitIntoChain(bytes, base.toStdString());
            // When the script cannot be split, saving ends there, and no question about
            // overwriting follows.
            if (!parts) {
                break;
            }
            const std::string folder = NativePath(file.absolutePath());
            // For a chain the parts are written, so the question depends on whether one of them
            // exists already, whatever name was chosen.
            exists =
                std::any_of(parts.value().begin(), parts.value().end(), [&](const ChainPart& part) {
                    return FileExists(folder + "/" + part.FileName);
                });
        }
        if (!exists) {
            break;
        }
        // As in QueueSave(), the third round says Yes, so the loop ends.
        const MessageAnswer answer = round == 2 ? MessageAnswer::Yes : dice_.Pick(Three);
        s.Messages->QueueAnswer(answer);
        if (answer != MessageAnswer::No) {
            break;
        }
    }
    dialog.findChild<QAction*>(QStringLiteral("mnuSave"))->trigger();
}

// A crash in the middle of a run tells which seed and action to replay.
void PrintSoakLog() {
    if (CurrentSoak != nullptr) {
        CurrentSoak->PrintLog(stderr);
    }
}

#if defined(CMQ_SOAK_ASAN)
void InstallCrashLog() {
    // The sanitizer catches fatal errors itself and ends the process, so the log is printed from
    // its callback and not from signal handlers.
    __sanitizer_set_death_callback(&PrintSoakLog);
}
#else
void OnFatalSignal(int signal) {
    PrintSoakLog();
    // With the default action back in place, raising the signal again ends the process as if it
    // had never been caught, so its exit status still names the signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
void InstallCrashLog() {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(signal, &OnFatalSignal);
    }
}
#endif

// Qt warns about every key a widget leaves unhandled and every window call the offscreen
// platform lacks; the soak makes thousands of both.
QtMessageHandler PreviousHandler = nullptr;
void QuietKeyWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("Keyboard event not accepted")) ||
        message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    // Everything else goes on to the handler that was in place before.
    PreviousHandler(type, context, message);
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

  private slots:
    void randomUserActionsKeepTheListAndTheScriptInStep() {
        const unsigned seed = EnvironmentNumber("CMQ_SOAK_SEED", DefaultSeed);
        const int actions = static_cast<int>(EnvironmentNumber("CMQ_SOAK_ACTIONS", DefaultActions));
        // CMQ_SOAK_SECONDS runs for that long instead, however many actions that takes; past five
        // minutes QTEST_FUNCTION_TIMEOUT (milliseconds) must allow it too.
        const unsigned seconds = EnvironmentNumber("CMQ_SOAK_SECONDS", 0);
        qInfo("soak: seed %u, %d actions", seed, actions);
        // In a timed run the number of actions is practically without limit, so the clock decides
        // when to stop.
        Soak soak(seed, seconds > 0 ? std::numeric_limits<int>::max() : actions);
        QElapsedTimer clock;
        clock.start();
        const QString setup = soak.Setup();
        QVERIFY2(setup.isEmpty(), qPrintable(setup));
        // Comes after Setup(), which sets the pointer the crash log needs.
        InstallCrashLog();
        PreviousHandler = qInstallMessageHandler(&QuietKeyWarnings);
        QString failure;
        int done = 0;
        for (; done < soak.Actions() && failure.isEmpty(); ++done) {
            failure = soak.Step(done);
            // Multiplied in 64 bits: 5000000 seconds are 5000000000 milliseconds, which is more
            // than an unsigned int of 32 bits holds. The time is looked at between actions, so the
            // last one always finishes.
            if (seconds > 0 && clock.elapsed() >= qint64{seconds} * 1000) {
                // break skips the loop's own increment, so the action just done is counted here.
                ++done;
                break;
            }
        }
        // On stderr: a long run passes QtTest's cap on messages and would lose the count.
        std::fprintf(stderr, "soak: seed %u, %d actions done in %lld s\n", seed, done,
                     static_cast<long long>(clock.elapsed() / 1000));
        qInstallMessageHandler(PreviousHandler);
        // soak is a local variable, so the pointer must not outlive this function.
        CurrentSoak = nullptr;
        // In full here: a test message is cut short.
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
        }
        // The first two lines are the reason and the seed with the replay settings; the log of
        // actions is left to stderr.
        QVERIFY2(failure.isEmpty(), qPrintable(failure.section(u'\n', 0, 1)));
    }
};

} // namespace cmq

QTEST_MAIN(cmq::SoakTest)
#include "soak_test.moc"
