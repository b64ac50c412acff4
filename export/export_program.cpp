// Run by "chromamarquee-cli export" with its arguments checked: FILE.cmq OUT PACE ENGINE SCALE
// MAXFPS.
#include "animation_export.h"
#include "animation_file.h"
#include "command_io.h"
#include "end_signals.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using cmq::cli::ExitFailure;
using cmq::cli::ExitOk;
using cmq::cli::ExitUsage;

// Reads up to argv[6], so the caller must have checked the count. One bad argument refuses them
// all. The scale is compared as text, so "01" is refused like "3".
std::optional<cmq::ExportOptions> OptionsOf(char** argv) {
    const auto pace = cmq::PaceFromKey(argv[3]);
    const auto engine = cmq::EngineFromKey(argv[4]);
    const std::string scale = argv[5];
    const auto maxFps = cmq::MaxFpsFromText(argv[6]);
    if (!pace || !engine || (scale != "1" && scale != "2") || !maxFps) {
        return std::nullopt;
    }
    return cmq::ExportOptions{*pace, {*engine, *maxFps}, scale == "2" ? 2 : 1};
}

} // namespace

int main(int argc, char** argv) {
    cmq::cli::EndCleanlyOnSignals();
    // The parent's process id comes through the environment, not the arguments; without the
    // variable no parent is followed.
    if (const char* parent = std::getenv(cmq::cli::ExportParentVariable)) {
        cmq::cli::EndWithParent(static_cast<pid_t>(std::atol(parent)));
    }
    // The count is tested first, because OptionsOf indexes argv without looking at it.
    const auto options = argc == 7 ? OptionsOf(argv) : std::nullopt;
    if (!options) {
        std::cerr << "usage: chromamarquee-export FILE.cmq OUT editor|game ENGINE 1|2 MAXFPS\n";
        return ExitUsage;
    }
    // It only draws into images: no display is needed, nor asked for.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // Qt's own remarks (a missing XDG_RUNTIME_DIR) are no concern of the tool's user.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    // Qt is told of the program's name alone, so it does not take a file name or key for an option
    // of its own. It keeps a reference to the count, which must live as long as the application.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const std::string output = argv[2];
    const auto script = cmq::cli::ReadInput(argv[1], cmq::ParseAnimationFile, std::cin, std::cerr);
    if (!script) {
        return ExitFailure;
    }
    // No progress callback is passed, so this export cannot end as cancelled.
    const cmq::Status exported = cmq::ExportAnimation(*script, *options, output);
    if (!exported) {
        const cmq::Error& error = exported.error();
        // The program's own errors are printed as they stand; others get the output's name in
        // front to say what failed.
        cmq::cli::ReportError(std::cerr, cmq::IsOwnError(error)
                                             ? error.Description
                                             : "Cannot write " + output + ": " + error.Description);
        return ExitFailure;
    }
    return ExitOk;
}
