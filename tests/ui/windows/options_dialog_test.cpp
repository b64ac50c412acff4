/*
 * Drives the options dialog against scripted services and checks what it shows, what it writes to
 * the settings store and when it calls back. init() stores a known set of settings and builds the
 * service bundle that each test hands to the dialog, together with the callback from Reload().
 * That callback reads the store again at the moment it is called, so reloaded_ shows what had been
 * written by then and reloads_ how often it ran. Tests press buttons found by object name, then
 * compare widgets, stored strings and the result code.
 */
#include "options_dialog.h"

#include "app_settings.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace cmq;
using namespace cmq::testing;

namespace {

// QVERIFY returns from the function it stands in, so a failed save is recorded as a failure and
// leaves this helper, while init() goes on.
void Store(MemorySettingsStore& store, const AppSettings& settings) {
    QVERIFY(SaveSettings(store, settings));
}

// The fallback is a text no test expects, so a value that is absent cannot pass for the empty
// string, which the cancelled browse rows do expect.
std::string Stored(const MemorySettingsStore& store, const char* valueName) {
    return ReadSetting(store, SettingsKey, valueName, "<absent>");
}

} // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // Qt Test calls init() before each test function and each data row, so no row sees what
        // another has stored or queued.
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
        reloads_ = 0;
        reloaded_ = AppSettings{};
        // The two flags at the end, Reverse and EditItem, differ on purpose: a dialog that mixed
        // up its two check boxes would fail.
        stored_ = {"/open", "/save", "Quillon", "[QRX]", true, false};
        Store(*scripted_->Settings, stored_);
    }

    void opensWithWhatIsStored() {
        OptionsDialog dialog(services_, Reload());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(Child<QLineEdit>(&dialog, "txtOpen")->text(), QStringLiteral("/open"));
        QCOMPARE(Child<QLineEdit>(&dialog, "txtSave")->text(), QStringLiteral("/save"));
        QCOMPARE(Child<QLineEdit>(&dialog, "txtName")->text(), QStringLiteral("Quillon"));
        QCOMPARE(Child<QLineEdit>(&dialog, "txtClan")->text(), QStringLiteral("[QRX]"));
        QVERIFY(Child<QCheckBox>(&dialog, "chkReverse")->isChecked());
        QVERIFY(!Child<QCheckBox>(&dialog, "chkEditItem")->isChecked());
        QCOMPARE(Child<QCheckBox>(&dialog, "chkEditItem")->toolTip(),
                 QStringLiteral("Edit item by clicking on the selected item"));
    }

    // OK writes values that were not touched, too. EditItem starts as something other than a
    // string, shows as off, and is the string "0" afterwards.
    void okWithoutEditingWritesEverythingBack() {
        scripted_->Settings->PutNonString(SettingsKey, "EditItem");
        OptionsDialog dialog(services_, Reload());
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(reloads_, 1);
        stored_.EditItem = false;
        // reloaded_ was read from the store inside the callback, so this compares what was
        // written, not what the dialog holds.
        QCOMPARE(reloaded_, stored_);
        QCOMPARE(Stored(*scripted_->Settings, "EditItem"), std::string("0"));
        QCOMPARE(Stored(*scripted_->Settings, "Reverse"), std::string("1"));
    }

    void storedFlags_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");

        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("true") << "true" << false;
    }

    // Just "1" counts as on. OK then writes the flag back in its plain form: a stored "2" or
    // "true" opens unticked and becomes "0".
    void storedFlags() {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        QVERIFY(scripted_->Settings->Write(SettingsKey, "Reverse", stored.toStdString()));
        QVERIFY(scripted_->Settings->Write(SettingsKey, "EditItem", stored.toStdString()));
        OptionsDialog dialog(services_, Reload());
        QCOMPARE(Child<QCheckBox>(&dialog, "chkReverse")->isChecked(), ticked);
        QCOMPARE(Child<QCheckBox>(&dialog, "chkEditItem")->isChecked(), ticked);

        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        const std::string written = ticked ? "1" : "0";
        QCOMPARE(Stored(*scripted_->Settings, "Reverse"), written);
        QCOMPARE(Stored(*scripted_->Settings, "EditItem"), written);
    }

    void editsTakeEffectAtOnce() {
        OptionsDialog dialog(services_, Reload());
        Child<QCheckBox>(&dialog, "chkEditItem")->setChecked(true);
        Child<QCheckBox>(&dialog, "chkReverse")->setChecked(false);
        // The folder does not exist and ends in a blank, and the name begins with one: both must
        // be stored as typed, neither checked nor trimmed.
        Child<QLineEdit>(&dialog, "txtOpen")->setText(QStringLiteral("/no/such/folder "));
        Child<QLineEdit>(&dialog, "txtName")->setText(QStringLiteral(" Name"));

        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);

        // The reload runs after the store holds every new value.
        QCOMPARE(reloads_, 1);
        QVERIFY(reloaded_.EditItem);
        QVERIFY(!reloaded_.Reverse);
        QCOMPARE(reloaded_.OpenDir, std::string("/no/such/folder "));
        QCOMPARE(reloaded_.Name, std::string(" Name"));
        QCOMPARE(reloaded_.SaveDir, std::string("/save"));
    }

    void cancelWritesNothing() {
        // A copy of the whole store, so a write to a value this test does not edit would show as
        // well.
        const MemorySettingsStore::Values before = scripted_->Settings->Stored();
        OptionsDialog dialog(services_, Reload());
        Child<QCheckBox>(&dialog, "chkEditItem")->setChecked(true);
        Child<QLineEdit>(&dialog, "txtName")->setText(QStringLiteral("changed"));

        QTest::mouseClick(Child<QPushButton>(&dialog, "Command2"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(reloads_, 0);
        QVERIFY(scripted_->Settings->Stored() == before);
    }

    void browse_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("picked"); // empty: the picker is cancelled
        QTest::addColumn<QString>("setting");

        const QString openTitle = QStringLiteral("Select default 'Open script' directory");
        const QString saveTitle = QStringLiteral("Select default 'Save script' directory");
        QTest::newRow("open folder") << "cmdBrowse1"
                                     << "txtOpen" << openTitle << "/picked"
                                     << "OpenDir";
        QTest::newRow("open cancelled") << "cmdBrowse1"
                                        << "txtOpen" << openTitle << ""
                                        << "OpenDir";
        QTest::newRow("save folder") << "cmdBrowse2"
                                     << "txtSave" << saveTitle << "/picked"
                                     << "SaveDir";
        QTest::newRow("save cancelled") << "cmdBrowse2"
                                        << "txtSave" << saveTitle << ""
                                        << "SaveDir";
    }

    void browse() {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(QString, picked);
        QFETCH(QString, setting);
        // The answer is queued before the click because the picker is asked while the click is
        // handled.
        if (picked.isEmpty()) {
            scripted_->Folders->QueueCancel();
        } else {
            scripted_->Folders->QueueFolder(picked);
        }
        OptionsDialog dialog(services_, Reload());
        // The temporary byte array lives until the end of the statement, long enough for the
        // lookup to read the name.
        auto* box = Child<QLineEdit>(&dialog, field.toLatin1().constData());
        const QString before = box->text();

        QTest::mouseClick(Child<QPushButton>(&dialog, button.toLatin1().constData()),
                          Qt::LeftButton);

        QCOMPARE(scripted_->Folders->Requests().size(), size_t{1});
        QCOMPARE(scripted_->Folders->Requests()[0].Title, title);
        QCOMPARE(scripted_->Folders->Requests()[0].StartFolder, before);
        // A cancelled picker gives an empty folder and the box takes it: "/open" becomes "", and
        // OK then stores the empty string.
        QCOMPARE(box->text(), picked);
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(Stored(*scripted_->Settings, setting.toLatin1().constData()),
                 picked.toStdString());
    }

    void cleanup() { QVERIFY(!scripted_->Unexpected()); }

  private:
    // The settings passed in are ignored and the store is read instead, so a callback made before
    // the writing would leave old values in reloaded_. A failed save returns at the QVERIFY,
    // before the count goes up.
    OptionsDialog::Written Reload() {
        return [this](const AppSettings&, const Status& saved) {
            QVERIFY(saved.ok());
            ++reloads_;
            reloaded_ = LoadSettings(*scripted_->Settings);
        };
    }

    // Declared before services_, so it is destroyed after the bundle made from it.
    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
    AppSettings stored_;
    AppSettings reloaded_;
    int reloads_ = 0;
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
