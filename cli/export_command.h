#pragma once

#include "command.h"

#include <string>

namespace cmq::cli {

// Where the export program is installed, seen from the tool's own file; empty when the
// tool's file cannot be read.
std::string ExportProgramBesideTool();

// Checks its arguments here, then runs the export program, which links Qt, so that no other
// command of the tool loads it.
class ExportCommand : public Command {
  public:
    explicit ExportCommand(std::string program = ExportProgramBesideTool())
        : program_(std::move(program)) {}
    std::string_view Name() const override { return "export"; }
    std::string_view Synopsis() const override {
        return "FILE.cmq -o OUT.gif|OUT.webp [--pace editor|game] [--engine "
               "retail|iortcw|rtcwpro] [--scale 1|2]";
    }
    std::string_view Help() const override {
        return "Writes the animation as an animated GIF or WebP that loops forever, one frame a\n"
               "line as the editor's preview shows it. --pace editor (the default) shows each\n"
               "frame 100 ms; --pace game waits each line's Time at the engine's frame rate.\n";
    }
    int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) override;

  private:
    std::string program_;
};

} // namespace cmq::cli
