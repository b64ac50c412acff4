#include "command_line.h"

#include "command_io.h"
#include "commands.h"
#include "effect_table.h"
#include "export_command.h"
#include "result.h"

#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>

#ifndef CMQ_VERSION
#error "CMQ_VERSION must be defined by the build"
#endif

namespace cmq::cli {
namespace {

std::vector<std::unique_ptr<Command>> MakeCommands(const Environment& environment) {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<ListCommand>());
    commands.push_back(std::make_unique<GenerateCommand>());
    commands.push_back(std::make_unique<ImportCommand>());
    commands.push_back(std::make_unique<CheckCommand>());
    commands.push_back(std::make_unique<EffectsCommand>(environment.InputIsTerminal));
    commands.push_back(std::make_unique<ShowCommand>());
    commands.push_back(std::make_unique<PlayCommand>(environment.WaitFrame));
    commands.push_back(std::make_unique<ExportCommand>());
    return commands;
}

constexpr const char* ShortUsage = "usage: chromamarquee-cli COMMAND [ARGUMENTS] (see --help)";

int ShortUsageError(std::ostream& err, const std::string& problem) {
    err << ProgramName << ": " << problem << '\n' << ShortUsage << '\n';
    return ExitUsage;
}

// The effects as the effects command takes them: "NAME", or "NAME=VALUE" when a value is read.
std::string EffectForms() {
    const auto effects = Effects();
    std::string forms;
    for (size_t i = 0; i < effects.size(); ++i) {
        if (i > 0) {
            forms += i + 1 == effects.size() ? " or " : ", ";
        }
        forms += '"' + std::string(effects[i].Name);
        if (!effects[i].Parameter1.Placeholder.empty()) {
            forms += "=" + std::string(effects[i].Parameter1.Placeholder);
        }
        forms += '"';
    }
    return forms;
}

} // namespace

int RunCommand(Command& command, const std::vector<std::string>& args, std::istream& in,
               std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && args[0] == "--help") {
        out << UsageLine(command) << '\n' << command.Help();
        return ExitOk;
    }
    try {
        return command.Run(args, in, out, err);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    err << ProgramName << " " << command.Name() << ": " << OutOfMemoryText << '\n';
    return ExitFailure;
}

std::string Usage() {
    std::string usage = "usage:\n";
    for (const auto& command : MakeCommands({})) {
        usage += "  " + CommandLineOf(*command) + "\n";
    }
    usage += "  " + std::string(ProgramName) +
             " --help | --version\n"
             "\n"
             "Output goes to standard output without -o, or with -o -.\n";
    usage += "EFFECT is " + EffectForms() + ".\n";
    usage += "check reads FILE as a game script when it ends in .cfg, as an animation file\n"
             "otherwise, and shows what the game will do with it; it exits 1 on any finding.\n";
    return usage;
}

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, const Environment& environment) {
    if (args.empty()) {
        return ShortUsageError(err, "missing command");
    }
    if (args[0] == "--help") {
        out << Usage();
        return ExitOk;
    }
    if (args[0] == "--version") {
        out << ProgramName << " " << CMQ_VERSION << '\n';
        return ExitOk;
    }
    for (const auto& command : MakeCommands(environment)) {
        if (command->Name() != args[0]) {
            continue;
        }
        return RunCommand(*command, {args.begin() + 1, args.end()}, in, out, err);
    }
    return ShortUsageError(err, "unknown command " + args[0]);
}

} // namespace cmq::cli
