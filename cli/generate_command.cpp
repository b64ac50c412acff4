#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "file_io.h"
#include "game_script.h"
#include "stepper_output.h"
#include "text_encoding.h"

namespace cmq::cli {

int GenerateCommand::Run(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                         std::ostream& err) {
    const auto parsed =
        ParseOrReport(*this, args, {.WithValue = {"-o", "--stepper"}}, 1, false, err);
    if (!parsed) {
        return ExitUsage;
    }
    const auto script = ReadInput(parsed->Positionals[0], ReadAnimationFile, err);
    if (!script) {
        return ExitFailure;
    }
    if (const auto key = parsed->Value("--stepper")) {
        return WriteKeyStepper(*script, *key, parsed->Value("-o"), out, err);
    }
    const auto notify = [&err](const std::string& notice) { err << Cp1252ToUtf8(notice) << '\n'; };
    // Saved as the script window saves it: the generated text, then one line end.
    const std::string gameScript = GenerateGameScript(*script, notify) + LineEnd;
    return WriteOutput(parsed->Value("-o"), gameScript, out, err);
}

} // namespace cmq::cli
