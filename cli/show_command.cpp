#include "command_io.h"
#include "commands.h"
#include "terminal_text.h"
#include "text_encoding.h"

namespace cmq::cli {

int ShowCommand::Run(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                     std::ostream& err) {
    const auto parsed = ParseOrReport(*this, args, {}, 1, false, err);
    if (!parsed) {
        return ExitUsage;
    }
    return WriteOutput(std::nullopt,
                       TerminalColoredText(Utf8ToCp1252(parsed->Positionals[0])) + '\n', out, err);
}

} // namespace cmq::cli
