#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace cmq {

// The editor's version, as the build names it.
QString EditorVersion();

// What the editor's command line asks for.
struct CommandLine {
    QString File;                // the animation file to open; empty: none
    std::optional<int> ExitCode; // set: print Output and end with this code at once
    QString Output;              // for standard output when ExitCode is 0, else standard error
};

// The arguments as the system gave them, each byte of a name kept: see PathFromNative.
QStringList NativeArguments(int argc, const char* const* argv);

// Reads the arguments, the program's own name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// The arguments less the window system's own options (-platform NAME, -style=NAME, -reverse...),
// which QApplication takes away before the editor reads the rest.
QStringList WithoutWindowSystemOptions(const QStringList& arguments);

} // namespace cmq
