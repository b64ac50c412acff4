/*
 * Builds the whole key-stepped script before writing, so a failed build leaves the target
 * untouched.
 */
#include "stepper_output.h"

#include "command.h"
#include "command_io.h"
#include "engine_profile.h"
#include "key_stepper.h"
#include "text_encoding.h"

namespace cmq::cli {

int WriteKeyStepper(const AnimationScript& script, const std::string& key,
                    const std::optional<std::string>& target, std::ostream& out,
                    std::ostream& err) {
    const auto stepper = BuildKeyStepper(script, key);
    if (!stepper) {
        ReportError(err, Cp1252ToUtf8(stepper.error().Description));
        return ExitFailure;
    }
    for (const std::string& notice : stepper.value().Notices) {
        err << Cp1252ToUtf8(notice) << '\n';
    }
    const std::string& text = stepper.value().Text;
    // This is only a warning: the script is still written, and WriteOutput alone decides the exit
    // status. A script of exactly RetailScriptLimit bytes passes without it.
    if (text.size() > RetailScriptLimit) {
        err << "the key-stepped script has " << text.size()
            << " bytes: the retail game does not run a script over " << RetailScriptLimit
            << " bytes\n";
    }
    return WriteOutput(target, text, out, err);
}

} // namespace cmq::cli
