/*
 * Checks the About and Help windows through their widgets, looked up by object name. The About
 * tests first fix the raw text with its ^ color codes, then read the display back as colored
 * characters and compare the color of each piece. The Help tests click the copy buttons and read
 * the result from the clipboard of a ScriptedServices, which the window gets by reference.
 */
#include "about_window.h"
#include "help_window.h"

#include "coded_text_view.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace cmq;
using namespace cmq::testing;

namespace {

// The colors of a display's characters from position start on, one per character.
std::vector<RgbColor> ColorsOf(const ColoredText& colored, int start, int length) {
    std::vector<RgbColor> colors;
    for (int i = start; i < start + length; ++i) {
        colors.push_back(colored.at(static_cast<size_t>(i)).Color);
    }
    return colors;
}

// Gives one QChar for each ColoredChar, so an index found in the result is also an index into the
// colored text. aboutShowsTheBuildInColor relies on that when it passes the index to ColorsOf.
QString PlainText(const ColoredText& colored) {
    QString text;
    for (const ColoredChar& c : colored) {
        text.append(QLatin1Char(c.Char));
    }
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Qt::Key)

class AboutHelpTest : public QObject {
    Q_OBJECT

  private slots:
    void aboutTextOfAVersion() {
        // A ^ and the one digit after it form a color code. In "^80.5.0" the code is ^8 and the
        // version starts at 0; in "^812.0.3" below the version is 12.0.3.
        QCOMPARE(AboutText({0, 5, 0}),
                 std::string("^1Chroma^7marquee\r\n\r\nVersion ^80.5.0\r\nMade by "
                             "^7[QRX]^2Quillon\r\n"));
        QCOMPARE(AboutText({12, 0, 3}).find("Version ^812.0.3\r\n") != std::string::npos, true);
    }

    void aboutShowsTheBuildInColor_data() {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QColor>("color");

        const QString version = QStringLiteral(CMQ_TEST_VERSION);
        QTest::newRow("Chroma") << "Chroma" << QColor(255, 0, 0);
        QTest::newRow("marquee") << "marquee" << QColor(255, 255, 255);
        QTest::newRow("Version") << "Version " << QColor(255, 255, 255);
        QTest::newRow("number") << version << QColor(0, 0, 0);
        // This piece has no code of its own: the ^8 before the version number stays in force
        // across the line break.
        QTest::newRow("Made by") << "Made by " << QColor(0, 0, 0);
        QTest::newRow("[QRX]") << "[QRX]" << QColor(255, 255, 255);
        QTest::newRow("Quillon") << "Quillon" << QColor(0, 255, 0);
    }

    void aboutShowsTheBuildInColor() {
        QFETCH(QString, piece);
        QFETCH(QColor, color);
        AboutWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("About Chromamarquee"));
        auto* display = Child<QTextEdit>(&window, "txtPreview");
        // The codes are gone from the display's text, and each \r\n of the coded text counts as
        // one line break.
        QCOMPARE(display->toPlainText(), QStringLiteral("Chromamarquee\n\nVersion %1\nMade by "
                                                        "[QRX]Quillon\n")
                                             .arg(QStringLiteral(CMQ_TEST_VERSION)));
        const ColoredText colored = ReadColoredText(display);
        const int start = static_cast<int>(PlainText(colored).indexOf(piece));
        // indexOf gives -1 for a missing piece. This has to stop the test before ColorsOf turns
        // that into a huge size_t index.
        QVERIFY(start >= 0);
        const std::vector<RgbColor> colors =
            ColorsOf(colored, start, static_cast<int>(piece.size()));
        QVERIFY(std::all_of(colors.begin(), colors.end(),
                            [&color](RgbColor c) { return c == FromQColor(color); }));
    }

    void aboutClosesWithEscapeAndEnter_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Escape") << Qt::Key_Escape;
        QTest::newRow("Enter") << Qt::Key_Return;
    }

    void aboutClosesWithEscapeAndEnter() {
        QFETCH(Qt::Key, key);
        AboutWindow window;
        window.show();
        auto* cmdOK = Child<QPushButton>(&window, "cmdOK");
        QVERIFY(cmdOK->isDefault());
        // QWidget::focusWidget names the focus child of this window, which doesn't depend on the
        // window being the active one.
        QCOMPARE(window.focusWidget(), cmdOK);
        // The key goes to the window and not to the focused button, so closing depends on how the
        // window itself handles keys.
        QTest::keyClick(&window, key);
        QVERIFY(!window.isVisible());
    }

    void helpCopyButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");

        // Button and box numbers are one apart, Command2 with Text1 and so on, because Command1 is
        // the button that closes the window.
        QTest::newRow("web site") << "Command2"
                                  << "Text1" << QString::fromUtf8(SiteAddress);
        QTest::newRow("forum") << "Command3"
                               << "Text2" << QString::fromUtf8(ForumAddress);
        QTest::newRow("e-mail") << "Command4"
                                << "Text3" << QString::fromUtf8(ContactEmail);
        QTest::newRow("messenger") << "Command5"
                                   << "Text4" << QString::fromUtf8(ContactMessengerNumber);
    }

    void helpCopyButtons() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, value);
        // Without this an empty constant would match an empty box and an empty clipboard, and the
        // row would prove nothing.
        QVERIFY(!value.isEmpty());
        ScriptedServices scripted;
        HelpWindow window(*scripted.Clipboard);
        auto* text = Child<QLineEdit>(&window, box.toLatin1().constData());
        QCOMPARE(text->text(), value);
        // Read-only stops the user's typing but not setText, so the test can still change the box
        // below.
        QVERIFY(text->isReadOnly());
        // The fixed value is copied, whatever the box shows.
        text->setText(QStringLiteral("changed"));
        auto* copy = Child<QPushButton>(&window, button.toLatin1().constData());
        QCOMPARE(copy->toolTip(), QStringLiteral("Copy to clipboard"));

        QTest::mouseClick(copy, Qt::LeftButton);

        QCOMPARE(scripted.Clipboard->Text(), value);
    }

    void helpClosesOnlyWithClose() {
        ScriptedServices scripted;
        HelpWindow window(*scripted.Clipboard);
        QCOMPARE(window.windowTitle(), QStringLiteral("Help!!"));
        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        // This has to come before the click: if Escape had closed the window, the last check would
        // pass without the button doing anything.
        QVERIFY(window.isVisible());
        QTest::mouseClick(Child<QPushButton>(&window, "Command1"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(AboutHelpTest)
#include "about_help_test.moc"
