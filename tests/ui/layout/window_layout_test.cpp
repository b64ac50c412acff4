#include "main_window_fixture.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

#include <functional>
#include <memory>
#include <optional>

namespace cmq {
namespace {

QString Named(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString SizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Inside a scroll area's viewport content may be larger than what shows: it scrolls.
bool Scrolls(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
        if (area != nullptr && area->viewport() == up) {
            return true;
        }
    }
    return false;
}

// The height a wrapped label's text takes at its width; the label's own measure never goes
// below the minimum height it was given.
int WrappedHeight(const QLabel* label) {
    const int width = label->contentsRect().width();
    if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        document.setTextWidth(width);
        return static_cast<int>(std::ceil(document.size().height()));
    }
    return label->fontMetrics()
        .boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, label->text())
        .height();
}

// A push button's text and icon without the style's least width for short captions.
QSize ButtonNeed(const QPushButton* button) {
    const QFontMetrics metrics = button->fontMetrics();
    int width = metrics.size(Qt::TextShowMnemonic, button->text()).width();
    if (!button->icon().isNull()) {
        width += button->iconSize().width() + 4;
    }
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return {width + margin, std::min(button->sizeHint().height(), metrics.height() + 4)};
}

// What a control needs to show all it holds; an empty size when it is not measured.
QSize Need(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap() && !label->text().isEmpty()) {
            return {0, WrappedHeight(label)};
        }
        return label->text().isEmpty() && label->pixmap().isNull() ? QSize() : label->sizeHint();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        return ButtonNeed(button);
    }
    if (qobject_cast<const QAbstractButton*>(widget) != nullptr) {
        return widget->sizeHint();
    }
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    // A combo box and a spin box size their own line edits.
    const auto ownsEdit = [](const QWidget* parent) {
        return qobject_cast<const QComboBox*>(parent) != nullptr ||
               qobject_cast<const QAbstractSpinBox*>(parent) != nullptr;
    };
    if (edit != nullptr && !ownsEdit(edit->parentWidget())) {
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        return {edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * frame + 4,
                edit->minimumSizeHint().height()};
    }
    if (qobject_cast<const QComboBox*>(widget) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
        qobject_cast<const QGroupBox*>(widget) != nullptr) {
        return widget->minimumSizeHint();
    }
    return {};
}

// Every way a window cuts what it shows: a control smaller than its content, a control
// reaching out of its parent, and a window smaller than its layout.
QStringList Clipped(QWidget* window) {
    QStringList faults;
    if (window->layout() != nullptr) {
        const QSize least = window->layout()->totalMinimumSize();
        if (window->width() < least.width() || window->height() < least.height()) {
            faults << QStringLiteral("%1 is %2, its layout needs %3")
                          .arg(Named(window), SizeText(window->size()), SizeText(least));
        }
    }
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisibleTo(window) || Scrolls(widget)) {
            continue;
        }
        const QWidget* parent = widget->parentWidget();
        if (!parent->rect().contains(widget->geometry())) {
            faults << QStringLiteral("%1 at %2,%3 %4 reaches out of %5 (%6)")
                          .arg(Named(widget))
                          .arg(widget->x())
                          .arg(widget->y())
                          .arg(SizeText(widget->size()), Named(parent), SizeText(parent->size()));
        }
        const QSize need = Need(widget);
        if (widget->width() < need.width() || widget->height() < need.height()) {
            faults << QStringLiteral("%1 is %2, needs %3")
                          .arg(Named(widget), SizeText(widget->size()), SizeText(need));
        }
    }
    // A toolbar that hides buttons behind its overflow arrow.
    for (QToolBar* toolbar : window->findChildren<QToolBar*>()) {
        for (QAction* action : toolbar->actions()) {
            QWidget* button = toolbar->widgetForAction(action);
            if (!action->isSeparator() && button != nullptr && !button->isVisible()) {
                faults
                    << QStringLiteral("%1 is in the toolbar's overflow").arg(action->objectName());
            }
        }
    }
    return faults;
}

// "NAME@1x.png": the scale of the run and the font of the case.
QString ScaleTag(const QWidget* window) {
    if (window->devicePixelRatioF() > 1.0) {
        return QStringLiteral("@2x");
    }
    return window->logicalDpiX() > 96 ? QStringLiteral("@192dpi") : QStringLiteral("@1x");
}

void SaveScreen(QWidget* window, const QString& name, int growth) {
    const QString folder = QStringLiteral(CMQ_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = name + ScaleTag(window) +
                         (growth > 0 ? QStringLiteral("+%1pt").arg(growth) : QString()) +
                         QStringLiteral(".png");
    QVERIFY2(window->grab().save(QDir(folder).filePath(file)), qPrintable(file));
}

// While it lives, every new window takes the application's font grown by some points.
class GrownFont {
  public:
    explicit GrownFont(int points) : old_(QApplication::font()) {
        QFont font = old_;
        font.setPointSizeF(old_.pointSizeF() + points);
        QApplication::setFont(font);
    }
    ~GrownFont() { QApplication::setFont(old_); }
    GrownFont(const GrownFont&) = delete;
    GrownFont& operator=(const GrownFont&) = delete;

  private:
    QFont old_;
};

// A layout that changes asks its parent's to follow with an event of its own: the window
// has its final geometry once a few rounds of them have run.
void Settle() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
    }
}

// The window's checks, once as it opens and once shrunk to its least size.
void CheckWindow(QWidget* window, const QString& name, int growth) {
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Settle();
    SaveScreen(window, name, growth);
    const QStringList opened = Clipped(window);
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QStringLiteral("; "))));
    window->resize(1, 1);
    Settle();
    const QStringList least = Clipped(window);
    QVERIFY2(least.isEmpty(), qPrintable(QStringLiteral("at %1: ").arg(SizeText(window->size())) +
                                         least.join(QStringLiteral("; "))));
}

// The first column, from the left, with a pixel much darker than the background at its
// left edge: where a text begins.
int FirstInk(const QImage& image) {
    const int background = qGray(image.pixel(0, image.height() / 2));
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (background - qGray(image.pixel(x, y)) > 96) {
                return static_cast<int>(x / image.devicePixelRatio());
            }
        }
    }
    return -1;
}

} // namespace

// Each window shows all it holds, at its opening size and at its least, with the system's
// font and with one two points larger; its picture goes to the build's artifacts.
class WindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        if (f && f->window) {
            f->window->Wizards().Close();
        }
        f.reset();
    }

    void nothingIsClipped_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("findings");
        QTest::addColumn<int>("growth");
        const struct {
            const char* Command;
            const char* Window;
            bool Findings;
        } windows[] = {
            {"", "frmMain", true},
            {"mnuEditOptions", "frmOptions", false},
            {"mnuEditSimple", "frmSimpleEdit", false},
            {"mnuHelpColor", "frmColorEditor", false},
            {"mnuHelpHelp", "frmHelp", false},
            {"mnuHelpAbout", "frmAbout", false},
            {"btngenerate", "frmScript", true},
            {"btngenerate", "frmScript", false},
            {"btnedit", "frmEdit", false},
            {"btnwizard", "frmWizard", false},
        };
        for (int growth : {0, 2}) {
            for (const auto& row : windows) {
                QTest::addRow("%s%s +%dpt", row.Window,
                              row.Findings && row.Command[0] != '\0' ? " with findings" : "",
                              growth)
                    << QString::fromLatin1(row.Command) << QString::fromLatin1(row.Window)
                    << row.Findings << growth;
            }
        }
    }

    void nothingIsClipped() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(bool, findings);
        QFETCH(int, growth);
        const GrownFont font(growth);
        Open(findings);
        const QString shot =
            window + (findings && !command.isEmpty() ? QStringLiteral("-findings") : QString());
        QString opened;
        f->window->RunModal = [&](QDialog& dialog) {
            opened = dialog.objectName();
            dialog.show();
            CheckWindow(&dialog, shot, growth);
            dialog.hide();
            return int(QDialog::Rejected);
        };
        if (command.isEmpty()) {
            opened = f->window->objectName();
            CheckWindow(f->window.get(), shot, growth);
        } else {
            f->Trigger(command);
        }
        if (QWidget* wizard = f->window->Wizards().Current()) {
            opened = wizard->objectName();
            CheckWindow(wizard, shot, growth);
            // Its other pages, one after the other.
            for (int page = 2; page <= 4; ++page) {
                QTest::mouseClick(testing::Child<QPushButton>(wizard, "cmdNext"), Qt::LeftButton);
                QVERIFY(testing::Child<QWidget>(wizard,
                                                qPrintable(QStringLiteral("picPage%1").arg(page)))
                            ->isVisible());
                CheckWindow(wizard, shot + QStringLiteral("-page%1").arg(page), growth);
            }
        }
        QCOMPARE(opened, window);
    }

    // The status bar shows the whole finding of the selected line, however narrow the window.
    void theStatusBarShowsTheWholeFinding() {
        Open(true);
        auto* finding = f->Child<QLabel>("lblFinding");
        QVERIFY(!finding->text().isEmpty());
        for (int width : {1, 640, 1200}) {
            f->window->resize(width, f->window->height());
            Settle();
            const bool fits = finding->wordWrap()
                                  ? WrappedHeight(finding) <= finding->height()
                                  : finding->fontMetrics().horizontalAdvance(finding->text()) <=
                                        finding->contentsRect().width();
            QVERIFY2(fits, qPrintable(QStringLiteral("width %1").arg(width)));
        }
    }

    // The Text of a line without a mark starts where its header's caption does.
    void theTextStartsUnderItsHeader() {
        Open(false);
        auto* list = f->Child<QTableView>("lvwMain");
        QCOMPARE(f->window->Model().LineFindings(1).size(), size_t(0));
        f->window->SelectLine(2);
        QCoreApplication::processEvents();
        const QRect row = list->visualRect(list->model()->index(0, ScriptTableModel::TextColumn));
        const QImage rows = list->viewport()->grab(row).toImage();
        QHeaderView* header = list->horizontalHeader();
        const QRect section(header->sectionViewportPosition(ScriptTableModel::TextColumn), 0,
                            header->sectionSize(ScriptTableModel::TextColumn), header->height());
        const QImage caption = header->grab(section).toImage();
        const int text = FirstInk(rows);
        const int heading = FirstInk(caption);
        QVERIFY(text >= 0 && heading >= 0);
        QVERIFY2(std::abs(text - heading) <= 4,
                 qPrintable(QStringLiteral("text at %1, caption at %2").arg(text).arg(heading)));
    }

    // The findings box shows only when there are findings, and not before the check of a
    // long script has run.
    void theFindingsBoxShowsOnlyWithFindings_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("findings");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << 2 << false << false;
        QTest::newRow("some") << 3 << true << true;
        QTest::newRow("long script, not yet checked") << 3000 << false << false;
    }

    void theFindingsBoxShowsOnlyWithFindings() {
        QFETCH(int, lines);
        QFETCH(bool, findings);
        QFETCH(bool, shown);
        Open(findings);
        if (lines > f->Script().LineCount()) {
            AnimationScript script;
            for (int p = 1; p <= lines; ++p) {
                script.AppendLine(NewLine("^1abc"));
            }
            script.SelectLine(1);
            f->window->ReplaceScript(std::move(script));
        }
        std::optional<bool> opened;
        f->window->RunModal = [&](QDialog& dialog) {
            opened = testing::Child<QWidget>(&dialog, "lstFindings")->isVisibleTo(&dialog);
            return int(QDialog::Rejected);
        };
        f->Trigger(QStringLiteral("btngenerate"));
        QVERIFY(opened.has_value());
        QCOMPARE(*opened, shown);
    }

  private:
    // A main window with a line the game changes (its finding shows in the status bar) or
    // with lines it takes as they are.
    void Open(bool findings) {
        f = std::make_unique<MainWindowFixture>();
        // The wizard's name page lets Next go on with a stored name.
        f->StoreSetting("Name", "Player");
        f->Open();
        if (findings) {
            f->LoadLines({"say \"hi\" ^1to ^2everyone here", "^1abc", "^^^"}, 1);
            f->window->RunCommand(MainCommand::ShowColors);
        } else {
            f->LoadLines({"^1abc", "^2def"}, 1);
        }
    }

    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

QTEST_MAIN(cmq::WindowLayoutTest)
#include "window_layout_test.moc"
