/*
 * Runs ImportGameScript on files in a temporary folder and checks the names, times and messages
 * that come out. Write creates a file, and Import queues its path as the file dialog's answer and
 * starts the command with the recorder as callback. The command begins with a note, so a message
 * about a problem is the second request. The recorder's call count tells whether a script was
 * handed over.
 */
#include "../../memory_limit.h"
#include "import_command.h"

#include "game_script.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cmq;
using namespace cmq::testing;

namespace {} // namespace

class ImportCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
        recorder_ = ScriptRecorder{};
        // The dialog state is changed by an import, so it is reset here with the rest. The folder
        // is kept, and files of earlier rows are still in it.
        dialogState_ = FileDialogState{};
        QVERIFY(folder_.isValid());
    }

    void generatedScriptComesBack() {
        AnimationScript original;
        original.AppendLine({"^1abc", "20", "[none]"});
        original.AppendLine({"", "15", "[none]"});
        original.AppendLine({" lead", "bad", "[none]"});
        original.AppendLine({"trail ", "250", "[none]"});
        const QString path = Write("anim.cfg", GenerateGameScript(original, {}) + "\r\n");

        Import(path);

        QCOMPARE(recorder_.Calls, 1);
        const AnimationScript& imported = recorder_.Last;
        // A game script changes some texts on the way: the empty line comes back as ^7 with a
        // blank, and " lead" gets ^7 before its leading blank. The blank at the end of "trail "
        // stays.
        QCOMPARE(Texts(imported), (QStringList{"^1abc", "^7 ", "^7 lead", "trail "}));
        // The wait values come back as Times; the Action is never in a game script.
        const std::vector<std::string> times{"20", "15", "15", "99"};
        // Times that can't be used as they are come back changed: "bad" as 15 and "250" as 99.
        // Lines are numbered from 1, the expected values from 0.
        for (int p = 1; p <= imported.LineCount(); ++p) {
            QCOMPARE(imported.GetLine(p).Time, times[static_cast<size_t>(p - 1)]);
            QCOMPARE(imported.GetLine(p).Action, std::string());
        }
    }

    void examples_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("commands on one line")
            << QByteArray("set name \"^1abc\";wait 10;set name \"^2def\"\r\n")
            << QStringList{"^1abc", "^2def"};
        QTest::newRow("upper case command") << QByteArray("SET NAME \"x\"") << QStringList{"x"};
        // A command has to begin with set name. Inside the quotes of a bind or behind echo it
        // isn't taken.
        QTest::newRow("other commands skipped")
            << QByteArray("say hi;bind x \"set name y\";echo set name z") << QStringList{};
        // "set name " with its blank is nine characters long, so the tenth is the first that can
        // belong to a name. The next row has no tenth and gives nothing.
        QTest::newRow("ten characters") << QByteArray("set name x") << QStringList{"x"};
        QTest::newRow("nine characters") << QByteArray("set name ") << QStringList{};
        // One blank after the command is dropped. The second blank and the two at the end belong
        // to the name, while the quotes go.
        QTest::newRow("blanks kept") << QByteArray("set name  \"ab\"  ") << QStringList{" ab  "};
        QTest::newRow("every quote removed")
            << QByteArray("set name \"a\"b\"c\"") << QStringList{"abc"};
        // The line is split at semicolons without regard to quotes, so the name ends at a and the
        // rest, b with its quote, is no command.
        QTest::newRow("semicolon inside quotes")
            << QByteArray("set name \"a;b\"") << QStringList{"a"};
        // Slashes make a comment at the start of a line, blanks before them allowed. Behind a
        // command they are part of the name.
        QTest::newRow("comment lines")
            << QByteArray("// a\r\n   // set name \"b\"\r\nset name \"c\" // d\r\n")
            << QStringList{"c // d"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("comments only") << QByteArray("// a\r\n// b\r\n") << QStringList{};
        QTest::newRow("an animation file")
            << QByteArray("#v050#\r\n^1abc\r\n15\r\n[none]\r\n") << QStringList{};
        // Line feeds without carriage returns separate commands too; otherwise the banner's
        // comment would swallow the whole file.
        QTest::newRow("line feeds alone")
            << QByteArray("// banner\nset name \"a\"\nwait 5\nset name \"b\"\n")
            << QStringList{"a", "b"};
    }

    void examples() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        Import(Write("example.cfg", content.toStdString()));
        // A file without a name to take leaves the script as it was, and says why.
        QCOMPARE(recorder_.Calls, names.isEmpty() ? 0 : 1);
        // Without names the recorder still holds the empty script from init, so the comparison
        // with an empty list fits both kinds of rows.
        QCOMPARE(Texts(recorder_.Last), names);
        const auto& requests = scripted_->Messages->Requests();
        // The note accounts for one request; the warning is a second one, shown when no name was
        // found.
        QCOMPARE(requests.size(), names.isEmpty() ? size_t{2} : size_t{1});
        if (names.isEmpty()) {
            QCOMPARE(requests[1].Text, QStringLiteral("The file holds no set name command."));
            QCOMPARE(requests[1].Icon, MessageIcon::Warning);
        }
    }

    void noteThenSharedDialog() {
        dialogState_ = {QStringLiteral("last.cmq"), QStringLiteral("/initial")};
        const QString path = Write("a.cfg", "set name a1");
        Import(path);

        const auto& note = scripted_->Messages->Requests().at(0);
        QCOMPARE(note.Text, QStringLiteral("Note: Currently only .cfg files can be imported!"));
        QCOMPARE(note.Title, QStringLiteral("Import note"));
        QCOMPARE(note.Icon, MessageIcon::Information);
        const auto& call = scripted_->Files->Calls().at(0);
        QVERIFY(!call.Save);
        QCOMPARE(call.Request.Title, QStringLiteral("Import file"));
        QCOMPARE(call.Request.Filter, QStringLiteral("RtCW Scripts (*.cfg)|*.cfg"));
        // The last file name is offered as it stands, even though its extension doesn't match the
        // filter for .cfg files.
        QCOMPARE(call.Request.FileName, QStringLiteral("last.cmq"));
        QCOMPARE(call.Request.InitialFolder, QStringLiteral("/initial"));
        // A chosen path becomes the new file name in the shared state, while the initial folder
        // stays the same.
        QCOMPARE(dialogState_.FileName, path);
        QCOMPARE(dialogState_.InitialFolder, QStringLiteral("/initial"));
    }

    void cancelChangesNothing() {
        // The test calls the command itself because Import would queue a path as the answer.
        scripted_->Files->QueueCancel();
        ImportGameScript(nullptr, services_, dialogState_, recorder_.Callback());
        QCOMPARE(recorder_.Calls, 0);
        QCOMPARE(scripted_->Messages->Requests().size(), size_t{1});
    }

    void failuresKeepTheScript_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");

        QTest::newRow("missing") << QStringLiteral("missing.cfg")
                                 << QStringLiteral("File not found!");
        QTest::newRow("a folder") << QStringLiteral("folder.cfg")
                                  << QStringLiteral("File not found!");
        QTest::newRow("too many names") << QStringLiteral("many.cfg")
                                        << QStringLiteral("The file holds more than 32767 names.");
        // Opening a pipe for reading waits until something writes to it, so the import has to
        // refuse it without such a wait or this row would hang.
        QTest::newRow("a pipe") << QStringLiteral("pipe.cfg")
                                << QStringLiteral("The file is not a regular file.");
        QTest::newRow("oversized")
            << QStringLiteral("oversized.cfg") << QStringLiteral("The file is larger than 64 MiB.");
    }

    void failuresKeepTheScript() {
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        // All the files are prepared for each row, so every step must work when they already
        // exist: mkpath accepts an existing folder, and mkfifo, which would fail, is skipped.
        QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("folder.cfg")));
        std::string many;
        // The loop includes MaxLines, so it writes MaxLines + 1 names, one more than a script can
        // hold.
        for (int i = 0; i <= AnimationScript::MaxLines; ++i) {
            many += "set name n;wait 15\r\n";
        }
        Write("many.cfg", many);
        const std::string pipe = QFile::encodeName(folder_.filePath("pipe.cfg")).toStdString();
        QVERIFY(std::filesystem::exists(pipe) || mkfifo(pipe.c_str(), 0600) == 0);
        // The shift binds before the |, so the size is 67108864 | 1 = 67108865 bytes, one over 64
        // MiB. Resizing sets the length without the test having to build that much content.
        std::filesystem::resize_file(Write("oversized.cfg", "").toStdString(),
                                     std::uintmax_t{64} << 20 | 1);

        Import(folder_.filePath(fileName));

        QCOMPARE(recorder_.Calls, 0);
        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{2});
        QCOMPARE(requests[1].Text, message);
        QCOMPARE(requests[1].Title, QStringLiteral("Import error"));
        QCOMPARE(requests[1].Icon, MessageIcon::Error);
        QCOMPARE(requests[1].Buttons, MessageButtons::Ok);
    }

    void runningOutOfMemoryKeepsTheScript() {
        if (UnderAddressSanitizer) {
            QSKIP("the address sanitizer cannot run under an address space limit");
        }
        // 48 MiB is below the 64 MiB limit on file size, so the file isn't refused for that, yet
        // it is far more than the 16 MiB given to MemoryLimit.
        const QString path = Write("large.cfg", std::string(48 << 20, 'x'));
        // Queued ahead of the limit, and without Import, so that the allocations of this step
        // don't fall under it.
        scripted_->Files->QueueFileName(path);
        {
            // The block ends the limit's life before the comparisons below, which need memory
            // themselves.
            const MemoryLimit limit(16 << 20);
            ImportGameScript(nullptr, services_, dialogState_, recorder_.Callback());
        }
        QCOMPARE(recorder_.Calls, 0);
        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{2});
        QCOMPARE(requests[1].Text, QStringLiteral("Out of memory."));
        QCOMPARE(requests[1].Title, QStringLiteral("Import error"));
        QCOMPARE(requests[1].Icon, MessageIcon::Error);
    }

    void cleanup() { QVERIFY(!scripted_->Unexpected()); }

  private:
    QString Write(const char* name, const std::string& content) {
        const QString path = folder_.filePath(QString::fromLatin1(name));
        WriteBytes(path, QByteArray::fromStdString(content));
        return path;
    }

    void Import(const QString& path) {
        // The answer has to be in the queue before the command runs, because the file dialog is
        // asked for during the call.
        scripted_->Files->QueueFileName(path);
        ImportGameScript(nullptr, services_, dialogState_, recorder_.Callback());
    }

    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
    ScriptRecorder recorder_;
    FileDialogState dialogState_;
    // Made once with the test object and shared by all rows, so a file name used twice refers to
    // the same file.
    QTemporaryDir folder_;
};

QTEST_MAIN(ImportCommandTest)
#include "import_command_test.moc"
