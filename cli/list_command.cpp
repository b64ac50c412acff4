#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "text_encoding.h"

namespace cmq::cli {

int ListCommand::Run(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                     std::ostream& err) {
    const auto parsed = ParseOrReport(*this, args, {}, 1, false, err);
    if (!parsed) {
        return ExitUsage;
    }
    const auto script = ReadInput(parsed->Positionals[0], ReadAnimationFile, err);
    if (!script) {
        return ExitFailure;
    }
    std::string listing;
    for (int p = 1; p <= script->LineCount(); ++p) {
        const ScriptLine& line = script->LineAt(p);
        listing += std::to_string(p) + '\t' + Cp1252ToUtf8(line.Text) + '\t' +
                   Cp1252ToUtf8(line.Time) + '\t' + Cp1252ToUtf8(line.Action) + '\n';
    }
    return WriteOutput(std::nullopt, listing, out, err);
}

} // namespace cmq::cli
