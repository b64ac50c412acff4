/*
 * Turns the argument list into either a file name with no exit code, so that start-up goes on, or
 * an exit code with the text to print. Nothing is printed and the process is not ended here; the
 * caller does both, which lets it parse twice.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace cmq {
namespace {

CommandLine UsageError(const QStringList& arguments, const QString& error) {
    // An empty list falls back to the fixed name, and fileName drops the folder: "/usr/bin/editor"
    // gives "editor".
    const QString program =
        QFileInfo(arguments.value(0, QStringLiteral("chromamarquee"))).fileName();
    return {{}, 1, program + QStringLiteral(": ") + error + QLatin1Char('\n')};
}

} // namespace

QString EditorVersion() {
    return QStringLiteral(CMQ_VERSION);
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Editor for animated player names of RtCW."));
    // Not addHelpOption: its --help-all would tell of options that are not ours.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("Animation file (.cmq) to open."),
                                 QStringLiteral("[file]"));
    // parse only reports an error, where process would print it and exit by itself.
    if (!parser.parse(arguments)) {
        return UsageError(arguments, parser.errorText());
    }
    // Help goes before the version and the file count, so "-h a b" still prints help and gives 0.
    if (parser.isSet(help)) {
        return {{}, 0, parser.helpText()};
    }
    if (parser.isSet(version)) {
        return {{}, 0, QStringLiteral("Chromamarquee ") + EditorVersion() + QLatin1Char('\n')};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return UsageError(arguments, QStringLiteral("only one file can be opened"));
    }
    return {files.value(0), std::nullopt, {}};
}

} // namespace cmq
