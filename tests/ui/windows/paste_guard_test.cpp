/*
 * Pastes into the text area of each of five windows by three routes, the keys, the paste slot and
 * the context menu, and checks the area's text afterwards. Open builds a window by its short name
 * and finds its area, and Paste then acts on that area whatever its widget class is. One group of
 * tests fills the clipboard with nothing usable and expects no change; the other pastes two lines
 * and expects each area's own treatment of the line break. The clipboard belongs to the whole
 * process, so a test fills it just before pasting and cleanup empties it again.
 */
#include "about_window.h"
#include "color_editor.h"
#include "main_window.h"
#include "script_text_edit.h"
#include "script_window.h"
#include "simple_edit.h"

#include "game_script.h"
#include "game_text.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace cmq;
using namespace cmq::testing;

namespace {

// Every window of the program that holds a text area, with the area's name.
struct OpenedWindow {
    std::unique_ptr<QWidget> Window;
    // Points into Window's child widgets and owns nothing, so it is valid only as long as Window
    // lives.
    QWidget* Area = nullptr;
};

// The name has to be one of the five used here: any other leaves Window null, and the lookup and
// show() below need a window. The scripted services must outlive the result.
OpenedWindow Open(const QString& which, ScriptedServices& scripted, Services& services) {
    OpenedWindow opened;
    if (which == QStringLiteral("main")) {
        auto window = std::make_unique<MainWindow>(services);
        AnimationScript script;
        script.AppendLine(NewLine("^1ab"));
        // Gives the main window one line, so its preview has a text that a stray paste could
        // damage.
        window->ReplaceScript(script);
        opened.Window = std::move(window);
    } else if (which == QStringLiteral("color")) {
        opened.Window = std::make_unique<ColorEditor>(*scripted.Clipboard);
    } else if (which == QStringLiteral("simple")) {
        opened.Window = std::make_unique<SimpleEdit>(services, [](AnimationScript) {});
    } else if (which == QStringLiteral("script")) {
        opened.Window = std::make_unique<ScriptWindow>(AnimationScript{}, AppSettings{}, services);
    } else if (which == QStringLiteral("about")) {
        opened.Window = std::make_unique<AboutWindow>();
    }
    const char* name = which == QStringLiteral("script") ? "txtScript" : "txtPreview";
    opened.Area = Child<QWidget>(opened.Window.get(), name);
    opened.Window->show();
    return opened;
}

QString AreaText(QWidget* area) {
    // The area may be a QTextEdit, a QPlainTextEdit or a ScriptTextEdit, so the text is read
    // through the property they share by name. A class without that property would yield an empty
    // string.
    return area->property("plainText").toString();
}

void MoveCaretToStart(QWidget* area) {
    if (auto* rich = qobject_cast<QTextEdit*>(area)) {
        rich->moveCursor(QTextCursor::Start);
    } else if (auto* script = qobject_cast<ScriptTextEdit*>(area)) {
        script->SetCaret({});
    } else {
        // The last branch does not check its cast, so a new kind of text area needs a branch of
        // its own above. The same goes for ContextMenu.
        qobject_cast<QPlainTextEdit*>(area)->moveCursor(QTextCursor::Start);
    }
}

// The menu is handed over to the caller, and the unique_ptr deletes it together with its actions.
std::unique_ptr<QMenu> ContextMenu(QWidget* area) {
    if (auto* rich = qobject_cast<QTextEdit*>(area)) {
        return std::unique_ptr<QMenu>(rich->createStandardContextMenu());
    }
    if (auto* script = qobject_cast<ScriptTextEdit*>(area)) {
        return std::unique_ptr<QMenu>(script->CreateContextMenu());
    }
    return std::unique_ptr<QMenu>(qobject_cast<QPlainTextEdit*>(area)->createStandardContextMenu());
}

// A paste the way the user starts it: the keys, the slot behind Edit > Paste, or the area's
// own context menu.
void Paste(QWidget* area, const QString& route) {
    if (route == QStringLiteral("keys")) {
        area->setFocus();
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    } else if (route == QStringLiteral("slot")) {
        // invokeMethod returns false when the area has no such slot. A failed QVERIFY leaves only
        // this helper: the failure is recorded, but the calling test carries on.
        QVERIFY(QMetaObject::invokeMethod(area, "paste"));
    } else {
        std::unique_ptr<QMenu> menu = ContextMenu(area);
        // Looked up by object name, which does not depend on the language of the menu text.
        auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        // A read-only area offers no Paste at all.
        if (paste == nullptr) {
            QVERIFY(area->property("readOnly").toBool());
            return;
        }
        paste->trigger();
    }
}

void AddWindowsAndRoutes() {
    // Makes 15 rows, five windows by three routes, named like "main keys". The caller must have
    // added the window and route columns first, in that order.
    for (const char* window : {"main", "color", "simple", "script", "about"}) {
        for (const char* route : {"keys", "slot", "menu"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(window, route)))
                << QString::fromLatin1(window) << QString::fromLatin1(route);
        }
    }
}

} // namespace

class PasteGuardTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
    }

    // The clipboard outlives each test, so text left on it would reach the next one.
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    // No program owns the clipboard: depending on the platform there is no data at all, or
    // data of no format.
    void pasteWithoutTextChangesNothing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("route");
        AddWindowsAndRoutes();
    }

    void pasteWithoutTextChangesNothing() {
        QFETCH(QString, window);
        QFETCH(QString, route);
        const OpenedWindow opened = Open(window, *scripted_, services_);
        const QString before = AreaText(opened.Area);
        // Three ways to have no text: a cleared clipboard, data without any format, and data with
        // only a picture format. The clipboard takes ownership of the QMimeData objects.
        const std::function<void()> clipboards[] = {
            [] { QGuiApplication::clipboard()->clear(); },
            [] { QGuiApplication::clipboard()->setMimeData(new QMimeData); },
            [] {
                auto* pictureOnly = new QMimeData;
                pictureOnly->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
                QGuiApplication::clipboard()->setMimeData(pictureOnly);
            },
        };
        // All three run on the same window, so a change made by one paste would still show at the
        // later comparisons.
        for (const auto& fill : clipboards) {
            fill();
            Paste(opened.Area, route);
            QCOMPARE(AreaText(opened.Area), before);
        }
    }

    void pastedTextKeepsEachAreasLineBreaks_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("inserted");
        for (const char* route : {"keys", "slot", "menu"}) {
            const auto row = [route](const char* window, const char* inserted) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(window, route)))
                    << QString::fromLatin1(window) << QString::fromLatin1(route)
                    << QString::fromLatin1(inserted);
            };
            // In these two areas the break in "c\nd" becomes a space; the two below keep both
            // lines.
            row("main", "c d");
            row("color", "c d");
            row("simple", "c\nd");
            row("script", "c\nd");
        }
        // Read-only: the menu offers no Paste that does anything, and the keys insert nothing.
        QTest::newRow("about keys")
            << QStringLiteral("about") << QStringLiteral("keys") << QString();
        QTest::newRow("about slot")
            << QStringLiteral("about") << QStringLiteral("slot") << QString();
    }

    void pastedTextKeepsEachAreasLineBreaks() {
        QFETCH(QString, window);
        QFETCH(QString, route);
        QFETCH(QString, inserted);
        const OpenedWindow opened = Open(window, *scripted_, services_);
        // With the caret at the start, the expected text is simply the pasted text followed by the
        // old one, wherever the window first put the caret.
        MoveCaretToStart(opened.Area);
        const QString before = AreaText(opened.Area);
        QGuiApplication::clipboard()->setText(QStringLiteral("c\nd"));
        Paste(opened.Area, route);
        QCOMPARE(AreaText(opened.Area), inserted + before);
    }

    // The preview writes what is pasted into the selected line, so nothing must reach it
    // from an empty clipboard either.
    void pasteWithoutTextLeavesTheLineAlone() {
        const OpenedWindow opened = Open(QStringLiteral("main"), *scripted_, services_);
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        Paste(opened.Area, QStringLiteral("keys"));
        // LineAt counts from 1, so this is the one line Open put in. The raw text is compared,
        // colour code included, because the preview's own text alone would not show that the line
        // was rewritten.
        QCOMPARE(static_cast<MainWindow*>(opened.Window.get())->Script().LineAt(1).Text,
                 std::string("^1ab"));
    }

    // A long script's text takes a paste as a short one's does, the guard included.
    void pasteIntoALongScript_data() {
        QTest::addColumn<bool>("withText");
        QTest::newRow("no format") << false;
        QTest::newRow("text") << true;
    }

    void pasteIntoALongScript() {
        QFETCH(bool, withText);
        AnimationScript script;
        // The 3000 lines differ by their number, so a lost or swapped line would show in the
        // comparison.
        for (int i = 0; i < 3000; ++i) {
            script.AppendLine(NewLine("^1n" + std::to_string(i)));
        }
        ScriptWindow window(script, AppSettings{}, services_);
        window.show();
        if (withText) {
            QGuiApplication::clipboard()->setText(QStringLiteral("c\nd"));
        } else {
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
        }
        auto* area = Child<ScriptTextEdit>(&window, "txtScript");
        // No caret move comes first: the window opens with the caret at the start of the text,
        // which is why the inserted text is expected in front.
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        const QString inserted = withText ? QStringLiteral("c\nd") : QString();
        // The generated script ends its lines with CR LF while PlainText uses LF alone, so the
        // expected text is converted before the two are compared.
        QCOMPARE(area->PlainText(),
                 inserted + ToDisplayText(GenerateGameScript(script, {}))
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

  private:
    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
};

QTEST_MAIN(PasteGuardTest)
#include "paste_guard_test.moc"
