/*
 * Turns the program's arguments into one CommandLine value: a file to open, or a text and an exit
 * code to end with. NativeArguments makes the list, WithoutWindowSystemOptions can thin it, and
 * ParseCommandLine reads what is left. Nothing here prints or exits, so main can parse once before
 * there is a display and again after QApplication has shortened argv.
 */
#include "command_line.h"

#include "game_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace cmq {
namespace {

// The text reads "program: error" and carries exit code 1, which sends it to standard error. The
// fallback name serves only an empty list, as from an argc of 0.
CommandLine UsageError(const QStringList& arguments, const QString& error) {
    const QString program =
        QFileInfo(arguments.value(0, QStringLiteral("chromamarquee"))).fileName();
    return {{}, 1, program + QStringLiteral(": ") + error + QLatin1Char('\n')};
}

// Qt's options for every program, with a dash or two, as QGuiApplication and QApplication
// take them.
const char* const OptionsWithValue[] = {"platform",
                                        "platformpluginpath",
                                        "platformtheme",
                                        "plugin",
                                        "qwindowgeometry",
                                        "geometry",
                                        "qwindowtitle",
                                        "title",
                                        "qwindowicon",
                                        "icon",
                                        "session",
                                        "display",
                                        "name",
                                        "style",
                                        "stylesheet"};
const char* const OptionsAlone[] = {"reverse", "widgetcount", "testability",
                                    "nograb",  "dograb",      "sync"};

// Taken by reference, names stays an array, so std::end knows its length.
bool IsAmong(const QString& name, const auto& names) {
    return std::any_of(std::begin(names), std::end(names),
                       [&name](const char* n) { return name == QLatin1String(n); });
}

} // namespace

QStringList WithoutWindowSystemOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The program's name is kept even if it starts with a dash. What follows "--" is kept
        // unread, and "--" itself stays so that the parser also takes the rest as file names.
        if (i == 0 || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--")) {
            kept.append(argument);
            if (argument == QLatin1String("--")) {
                kept.append(arguments.mid(i + 1));
                break;
            }
            continue;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool joined = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        if (IsAmong(name, OptionsWithValue)) {
            // A value not joined by '=' is the next argument and goes too: in "-platform offscreen
            // a.cmq" i moves from 1 to 2, the loop steps to 3, and a.cmq is kept. If the option
            // comes last, i passes the end and the loop stops.
            i += joined ? 0 : 1;
        } else if (!IsAmong(name, OptionsAlone) && name != QLatin1String("qmljsdebugger")) {
            // An option in neither table stays, so that ParseCommandLine can accept it or report
            // it.
            kept.append(argument);
        }
    }
    return kept;
}

QStringList NativeArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(PathFromNative(argv[i]));
    }
    return arguments;
}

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
    // parse leaves errors to the caller, where process would print them and end the program
    // itself.
    if (!parser.parse(arguments)) {
        return UsageError(arguments, parser.errorText());
    }
    // Help wins over the version, and both over the count of files: "-h -v a b" prints the help
    // with exit code 0.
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
