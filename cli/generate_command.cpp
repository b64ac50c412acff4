#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "game_script.h"
#include "stepper_output.h"
#include "text_encoding.h"

#include <ostream>

namespace cmq::cli {

int RunGenerate(const Invocation& invocation) {
    const Arguments& parsed = invocation.Args;
    std::ostream& out = invocation.Out;
    std::ostream& err = invocation.Err;
    const auto content = ReadInputBytes(parsed.Positionals[0], invocation.In, err);
    if (!content) {
        return ExitFailure;
    }
    if (const auto key = parsed.Value("--stepper")) {
        auto script = ParseAnimationFile(*content);
        if (!script) {
            ReportReadError(parsed.Positionals[0], script.error(), err);
            return ExitFailure;
        }
        return WriteKeyStepper(script.value(), *key, parsed.Value("-o"), out, err);
    }
    const auto notify = [&err](const std::string& notice) { err << Cp1252ToUtf8(notice) << '\n'; };
    const auto target = parsed.Value("-o");
    const bool toFile = target && *target != "-";
    // A file is replaced as a whole; standard output takes the script as it is made.
    std::string whole;
    const auto sink = [&](std::string_view bytes) {
        if (toFile) {
            whole.append(bytes);
        } else {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        return toFile || out.good();
    };
    const Status generated = GenerateGameScriptFromFile(*content, notify, sink);
    if (!generated) {
        ReportReadError(parsed.Positionals[0], generated.error(), err);
        return ExitFailure;
    }
    return toFile ? WriteReadableOutput(target, whole, out, err)
                  : WriteOutput(std::nullopt, {}, out, err);
}

} // namespace cmq::cli
