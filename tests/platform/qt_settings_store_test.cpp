/*
 * Runs the settings store against real ini files in a temporary folder and checks both what it
 * returns and what lands on disk. A typical case writes through one store, copies the file to a
 * new name and reads the copy through a second store, so the value must have passed through the
 * file. Other cases lay down old, damaged, oversized or unreadable files, or block the lock, and
 * expect absent values or a failed write rather than a hang. The store takes and gives
 * Windows-1252 bytes, while the file holds UTF-8. All cases share one folder, so a case that needs
 * untouched state must use a file name of its own.
 */
#include "app_settings.h"
#include "qt_services.h"
#include "qt_settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using cmq::QtSettingsStore;
using cmq::SettingsKey;

namespace {

// Stands for "no value" in comparisons, so that an absent value and a stored empty text give
// different results. No case may store this very text.
const QByteArray Absent("<absent>");

// QCOMPARE can compare and print the result, which keeps the bytes as they are; an optional would
// have to be unwrapped first.
QByteArray Shown(const std::optional<std::string>& stored) {
    return stored ? QByteArray::fromStdString(*stored) : Absent;
}

// VerifyNothingStored asks for these names only, so a value name missing here goes unchecked.
const char* const ValueNames[] = {"OpenDir", "SaveDir", "Name", "Clantag", "Reverse", "EditItem"};

} // namespace

class QtSettingsStoreTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    // Ends the run with qFatal on failure, because QVERIFY returns without a value and can't be
    // used in a function that returns one. The file is closed on return, so the content is on disk
    // before a store opens it.
    QString WithContent(const QString& name, const QByteArray& content) const {
        QFile file(PathOf(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            qFatal("cannot write the test file");
        }
        return file.fileName();
    }

    // A copy under a new name is parsed from disk, not served from QSettings' cache.
    QString FreshCopy(const QString& path, const QString& name) const {
        const QString copy = PathOf(name);
        // QFile::copy refuses to overwrite, so the copy left by an earlier data row has to go
        // first.
        QFile::remove(copy);
        if (!QFile::copy(path, copy)) {
            qFatal("cannot copy the settings file");
        }
        return copy;
    }

    // A file that can't be opened gives the same empty result as an empty file, so callers need a
    // check that fails on empty text.
    QByteArray RawText(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A failed QVERIFY2 leaves only this helper: the case is marked as failed, but its caller goes
    // on with the next statement.
    static void VerifyNothingStored(const QtSettingsStore& store) {
        for (const char* name : ValueNames) {
            QVERIFY2(!store.Read(SettingsKey, name), name);
        }
    }

  private slots:
    // When this fails, Qt Test runs none of the cases, which would otherwise write to a folder
    // that doesn't exist.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void textsRoundTripThroughTheFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("folder") << QByteArray("/home/player/rtcw scripts/");
        QTest::newRow("windows folder") << QByteArray("C:\\Games\\RtCW\\main");
        // Unquoted, a comma makes QSettings read a list instead of one string.
        QTest::newRow("comma") << QByteArray("Smith, John");
        QTest::newRow("ini syntax") << QByteArray("\"q\" =;#[x] @Variant(1)");
        // Blanks at either end of an unquoted ini value are dropped when it is read.
        QTest::newRow("blanks") << QByteArray("  two  ");
        QTest::newRow("windows-1252") << QByteArray("^1Ren\xE9 \x80 \x81 \x9F\xFF");
        QTest::newRow("line break") << QByteArray("a\r\nb");
        // QSettings uses a leading at sign for its own typed values, and this text is its mark for
        // an invalid one, so it must be escaped to come back as text.
        QTest::newRow("at sign first") << QByteArray("@Invalid()");
        // In an ini file a hex escape runs on over following hex digits: byte 1 written as \x1
        // before "a" would read back as the single byte 0x1a. The literal is split for the same
        // reason, since C++ escapes run on too.
        QTest::newRow("control bytes before hex digits") << QByteArray("\x01"
                                                                       "a\x7f"
                                                                       "7\tb\\");
    }
    void textsRoundTripThroughTheFile() {
        QFETCH(QByteArray, text);
        const QString path = PathOf(QStringLiteral("roundtrip.ini"));
        QtSettingsStore writer(path);
        QVERIFY(writer.Write(SettingsKey, "Name", text.toStdString()));

        const QtSettingsStore reader(FreshCopy(path, QStringLiteral("roundtrip-copy.ini")));
        QCOMPARE(Shown(reader.Read(SettingsKey, "Name")), text);
    }

    void textIsStoredAsUtf8() {
        const QString path = PathOf(QStringLiteral("utf8.ini"));
        QtSettingsStore store(path);
        // Byte E9 is U+00E9, in UTF-8 C3 A9; byte 80 is the euro sign U+20AC, in UTF-8 E2 82 AC.
        QVERIFY(store.Write(SettingsKey, "Name", "Ren\xE9\x80"));
        QVERIFY(RawText(path).contains("Ren\xC3\xA9\xE2\x82\xAC"));
    }

    void keyWithSlashIsOneSectionWrittenAsItReads() {
        const QString path = PathOf(QStringLiteral("key.ini"));
        QtSettingsStore store(path);
        QVERIFY(store.Write(SettingsKey, "OpenDir", "/x"));
        QVERIFY(store.Write(SettingsKey, "Name", "n"));
        // The second write of OpenDir must replace the first: the expected text has the name once,
        // with "/y", and after Name although it was written earlier.
        QVERIFY(store.Write(SettingsKey, "OpenDir", "/y"));

        QCOMPARE(RawText(path),
                 QByteArray("[Software/Chromamarquee]\nName=\"n\"\nOpenDir=\"/y\"\n"));
        QCOMPARE(Shown(QtSettingsStore(FreshCopy(path, QStringLiteral("key-copy.ini")))
                           .Read(SettingsKey, "OpenDir")),
                 QByteArray("/y"));
    }

    // Files written before the section was named as it reads still give their values, and
    // move them to the new section at the first write; other sections stay as they were.
    void anOldFileIsReadAndMovedToTheNewSection() {
        // QSettings decodes %25 to a percent sign, so this section is the group
        // "Software%2FChromamarquee", with the slash still escaped inside the name.
        const QString path = WithContent(QStringLiteral("old.ini"),
                                         "[Other]\nkept=1\n\n[Software%252FChromamarquee]\n"
                                         "Name=old\nOpenDir=/home/a b\nReverse=1\n");
        QtSettingsStore store(path);
        QCOMPARE(Shown(store.Read(SettingsKey, "Name")), QByteArray("old"));
        QCOMPARE(Shown(store.Read(SettingsKey, "OpenDir")), QByteArray("/home/a b"));

        // Writes Name alone, yet OpenDir and Reverse must move along with it, as the reads from
        // the copy check.
        QVERIFY(store.Write(SettingsKey, "Name", "new"));
        const QByteArray raw = RawText(path);
        QVERIFY2(!raw.contains("%25"), raw.constData());
        QVERIFY2(raw.startsWith("[Other]\nkept=1\n\n[Software/Chromamarquee]\n"), raw.constData());
        const QtSettingsStore again(FreshCopy(path, QStringLiteral("old-copy.ini")));
        QCOMPARE(Shown(again.Read(SettingsKey, "Name")), QByteArray("new"));
        QCOMPARE(Shown(again.Read(SettingsKey, "OpenDir")), QByteArray("/home/a b"));
        QCOMPARE(Shown(again.Read(SettingsKey, "Reverse")), QByteArray("1"));
        QCOMPARE(
            QSettings(path, QSettings::IniFormat).value(QStringLiteral("Other/kept")).toString(),
            QStringLiteral("1"));
    }

    // To QSettings a slash separates groups, so the first entry here has the path
    // Software/Chromamarquee/Name. The store must not take that nesting, nor the bare last part,
    // for its one section.
    void groupSoftwareHoldingChromamarqueeIsNotTheKey() {
        const QString path =
            WithContent(QStringLiteral("nested.ini"), "[Software]\nChromamarquee\\Name=nested\n"
                                                      "[Chromamarquee]\nName=bare\n");
        QCOMPARE(Shown(QtSettingsStore(path).Read(SettingsKey, "Name")), Absent);
    }

    void missingFileGivesNothingAndIsNotCreated() {
        const QString path = PathOf(QStringLiteral("never/written.ini"));
        VerifyNothingStored(QtSettingsStore(path));
        QVERIFY(!QFile::exists(path));
    }

    void writeCreatesTheFileAndItsFolders() {
        const QString path = PathOf(QStringLiteral("new/folder/settings.ini"));
        QtSettingsStore store(path);
        QVERIFY(store.Write(SettingsKey, "Reverse", "1"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(Shown(store.Read(SettingsKey, "Reverse")), QByteArray("1"));
    }

    void corruptFileGivesNothing_data() {
        QTest::addColumn<QByteArray>("content");
        // The explicit length of 17 is needed because the content starts with a zero byte, where a
        // plain C string would end.
        QTest::newRow("binary") << QByteArray("\x00\xFF\xFE[[[=\n\x01\x02]]]\xC3\n=\n", 17);
        QTest::newRow("brackets") << QByteArray("[[[\n]]]\n[\n=\n==\n\\\\\\\n");
        QTest::newRow("bad escapes") << QByteArray("[Software%2\nName=@Variant(\\x\n");
        // C0 AF is an overlong UTF-8 form of the slash. A lenient decoder would turn this section
        // into the real key and return "x".
        QTest::newRow("invalid utf-8 section") << QByteArray("[Software\xC0\xAF"
                                                             "Chromamarquee]\nName=x\n");
        // The header lacks its closing bracket, so the well-formed entries below it belong to no
        // valid section and must not be returned.
        QTest::newRow("readable entries after damage")
            << QByteArray("[Software%252FChromamarquee\nOpenDir=/x\nReverse=1\n");
    }
    void corruptFileGivesNothing() {
        QFETCH(QByteArray, content);
        const QString path = WithContent(QStringLiteral("corrupt-%1.ini")
                                             .arg(QTest::currentDataTag())
                                             .replace(QLatin1Char(' '), QLatin1Char('-')),
                                         content);
        QtSettingsStore store(path);
        VerifyNothingStored(store);

        // Damage doesn't block saving: the same store must accept a write and read it back.
        QVERIFY(store.Write(SettingsKey, "Name", "after"));
        QCOMPARE(Shown(store.Read(SettingsKey, "Name")), QByteArray("after"));
    }

    void unreadableFileGivesNothing() {
        // Permission bits don't stop root, so the file would be read and the case would fail.
        if (geteuid() == 0) {
            QSKIP("root reads any file");
        }
        const QString path = WithContent(QStringLiteral("unreadable.ini"),
                                         "[Software%252FChromamarquee]\nName=hidden\n");
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        VerifyNothingStored(QtSettingsStore(path));
    }

    // Neither may keep the editor from starting, nor be replaced by a write.
    void pipeOrOversizedFileGivesTheDefaultsAndStays_data() {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("oversized") << false;
        QTest::newRow("pipe") << true;
    }
    void pipeOrOversizedFileGivesTheDefaultsAndStays() {
        QFETCH(bool, pipe);
        // Over 1,048,576 bytes, nearly all in one comment line. The entry before it is well
        // formed, so only the size can be the reason that Name isn't returned.
        const QByteArray content =
            "[Software%252FChromamarquee]\nName=kept\n;" + QByteArray(1 << 20, 'x') + "\n";
        QString path = PathOf(QStringLiteral("odd-%1.ini").arg(QTest::currentDataTag()));
        if (pipe) {
            // Opening a pipe to read normally blocks until a writer comes, and none does here, so
            // a store that just opened the path would hang.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            path = WithContent(QFileInfo(path).fileName(), content);
        }
        cmq::Services services = cmq::MakeQtServices(path);
        QVERIFY(cmq::LoadSettings(*services.Settings) == cmq::AppSettings{});
        QtSettingsStore store(path);
        VerifyNothingStored(store);
        QVERIFY(!store.Write(SettingsKey, "Name", "new"));
        if (pipe) {
            // Would be true if the write had put a regular file in the pipe's place.
            QVERIFY(!QFileInfo(path).isFile());
        } else {
            QCOMPARE(RawText(path), content);
        }
    }

    void unwritablePlaceFailsTheWrite() {
        // A folder can't be made below a regular file, whatever rights the user has, so this case
        // needs no exception for root.
        const QString blocker = WithContent(QStringLiteral("blocker"), "a file, not a folder");
        QtSettingsStore store(blocker + QStringLiteral("/settings.ini"));
        QVERIFY(!store.Write(SettingsKey, "Name", "x"));
        QCOMPARE(Shown(store.Read(SettingsKey, "Name")), Absent);
    }

    // QSettings waits for its lock without end; a write must give up and say why.
    void aLockThatCannotBeTakenFailsTheWriteInBoundedTime_data() {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "is not a regular file";
        QTest::newRow("pipe") << "pipe"
                              << "is not a regular file";
        QTest::newRow("link") << "link"
                              << "is not a regular file";
        QTest::newRow("held") << "held"
                              << "is held by another program";
    }
    void aLockThatCannotBeTakenFailsTheWriteInBoundedTime() {
        QFETCH(QString, lock);
        QFETCH(QString, reason);
        const QString path = PathOf(QStringLiteral("locked-%1.ini").arg(lock));
        const QString lockPath = path + QStringLiteral(".lock");
        const QByteArray lockName = QFile::encodeName(lockPath);
        // Creating the object takes no lock. Only the "held" row locks it, and it stays locked
        // until the case ends.
        QLockFile holder(lockPath);
        if (lock == "folder") {
            QCOMPARE(::mkdir(lockName.constData(), 0700), 0);
        } else if (lock == "pipe") {
            QCOMPARE(mkfifo(lockName.constData(), 0600), 0);
        } else if (lock == "link") {
            QCOMPARE(::symlink("/dev/zero", lockName.constData()), 0);
        } else {
            QVERIFY(holder.tryLock(0));
        }
        // Shared with the thread, which also copies the path: if the write hangs, the detached
        // thread outlives this function and must not refer to its locals. A future from std::async
        // would wait in its destructor and hang the test as well.
        auto done = std::make_shared<std::promise<cmq::Status>>();
        std::future<cmq::Status> written = done->get_future();
        std::thread([done, path] {
            QtSettingsStore store(path);
            done->set_value(store.Write(SettingsKey, "Name", "x"));
        }).detach();
        // The store's own wait plus two seconds for a slow machine.
        const auto bound = std::chrono::milliseconds(QtSettingsStore::LockWaitMilliseconds + 2000);
        QVERIFY2(written.wait_for(bound) == std::future_status::ready, "the write hangs");
        const cmq::Status status = written.get();
        QVERIFY(!status);
        QVERIFY2(QString::fromStdString(status.error().Description).contains(reason),
                 status.error().Description.c_str());
        QVERIFY(!QFileInfo::exists(path));
    }

    void valueThatIsNotAStringIsAbsent() {
        const QString path = PathOf(QStringLiteral("types.ini"));
        {
            // The inner block destroys this object, which writes its data to disk before the lines
            // below are appended. The file has one section, so they fall into it.
            QSettings plain(path, QSettings::IniFormat);
            plain.setValue(QStringLiteral("Software%2FChromamarquee/Name"),
                           QStringList{QStringLiteral("a"), QStringLiteral("b")});
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("OpenDir=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n"
                   "SaveDir=@ByteArray(/tmp)\n"
                   "Clantag=@Invalid()\n"
                   "Reverse=1\n"
                   "EditItem=\"1, 2\"\n");
        file.close();

        const QtSettingsStore store(path);
        for (const char* name : {"Name", "OpenDir", "SaveDir", "Clantag"}) {
            // Name is a two-item list here, and the other three carry QSettings' type marks.
            // EditItem has a comma too, but its quotes keep it one string.
            QVERIFY2(!store.Read(SettingsKey, name), name);
        }
        QCOMPARE(Shown(store.Read(SettingsKey, "Reverse")), QByteArray("1"));
        QCOMPARE(Shown(store.Read(SettingsKey, "EditItem")), QByteArray("1, 2"));
    }

    void appSettingsSurviveARestart() {
        const QString path = PathOf(QStringLiteral("app.ini"));
        // The flags differ, so swapping them on the way would show.
        const cmq::AppSettings saved{"/open",
                                     "/save dir",
                                     "Fr\xE9"
                                     "d, jr",
                                     "[CM]",
                                     true,
                                     false};
        cmq::Services services = cmq::MakeQtServices(path);
        QVERIFY(cmq::SaveSettings(*services.Settings, saved));

        const QtSettingsStore restarted(FreshCopy(path, QStringLiteral("app-copy.ini")));
        QVERIFY(cmq::LoadSettings(restarted) == saved);
        QCOMPARE(Shown(restarted.Read(SettingsKey, "Reverse")), QByteArray("1"));
        QCOMPARE(Shown(restarted.Read(SettingsKey, "EditItem")), QByteArray("0"));
    }
};

// Starts without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(QtSettingsStoreTest)
#include "qt_settings_store_test.moc"
