#pragma once

#include "command.h"

#include <functional>

namespace cmq::cli {

class ListCommand : public Command {
  public:
    std::string_view Name() const override { return "list"; }
    std::string_view Synopsis() const override { return "FILE.cmq"; }
    std::string_view Help() const override {
        return "Prints one line per script line: position, Text, Time and Action, separated by "
               "tabs.\n"
               "In the fields a tab is written \\t, a backslash \\\\ and any other control "
               "byte\n"
               "\\xNN (two lowercase hex digits); other bytes go out as UTF-8.\n";
    }
    int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) override;
};

class GenerateCommand : public Command {
  public:
    std::string_view Name() const override { return "generate"; }
    std::string_view Synopsis() const override { return "FILE.cmq [-o OUT] [--stepper KEY]"; }
    std::string_view Help() const override {
        return "With --stepper, writes a script that shows the next frame at each press of KEY\n"
               "instead of playing the frames with waits.\n";
    }
    int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) override;
};

class ImportCommand : public Command {
  public:
    std::string_view Name() const override { return "import"; }
    std::string_view Synopsis() const override { return "FILE.cfg [-o OUT]"; }
    int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) override;
};

// A game script when FILE ends in ".cfg" (any case), an animation file otherwise; checked for
// the retail game unless --engine names another.
class CheckCommand : public Command {
  public:
    std::string_view Name() const override { return "check"; }
    std::string_view Synopsis() const override { return "FILE [--engine retail|iortcw|rtcwpro]"; }
    int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) override;
};

class EffectsCommand : public Command {
  public:
    // The Bounce confirmation is asked only when standard input is a terminal.
    explicit EffectsCommand(bool inputIsTerminal) : inputIsTerminal_(inputIsTerminal) {}
    std::string_view Name() const override { return "effects"; }
    std::string_view Synopsis() const override {
        return "[--name TEXT] [--clantag TEXT] [--reverse] [--yes] EFFECT... [-o OUT]";
    }
    int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) override;

  private:
    bool inputIsTerminal_;
};

class ShowCommand : public Command {
  public:
    std::string_view Name() const override { return "show"; }
    std::string_view Synopsis() const override { return "TEXT"; }
    int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) override;
};

class PlayCommand : public Command {
  public:
    // waitFrame is called before each frame; the tool's own waits one player period.
    explicit PlayCommand(std::function<void()> waitFrame) : waitFrame_(std::move(waitFrame)) {}
    std::string_view Name() const override { return "play"; }
    std::string_view Synopsis() const override { return "FILE.cmq"; }
    int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) override;

  private:
    std::function<void()> waitFrame_;
};

} // namespace cmq::cli
