/*
 * Writes a game script from an animation file, or with --stepper a script built for the key given.
 * The input is read whole; on the usual path the generator then pushes script bytes into a sink
 * and notices into a counter that lives for one run. Notices go to the error stream, so they never
 * mix with a script sent to standard output. A read or generator failure returns before the final
 * write, whose result is otherwise the exit status.
 */
#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "game_script.h"
#include "stepper_output.h"
#include "text_encoding.h"

#include <array>
#include <ostream>

namespace cmq::cli {
namespace {

// The generator's notices on standard error, each with its line; past ShownPerKind of one
// kind, the rest are counted in one line at the end, unless every one is asked for.
class NoticeReport {
  public:
    static constexpr int ShownPerKind = 10;

    NoticeReport(std::ostream& err, bool everyOne) : err_(err), everyOne_(everyOne) {}

    // Counts a notice even when it is not printed, because TellTheRest works from the totals: 13
    // NameCut notices print ten lines here and leave 3 for the closing line.
    void Tell(const GeneratorNotice& notice) {
        int& told = told_[static_cast<size_t>(notice.What)];
        if (everyOne_ || told < ShownPerKind) {
            ReportError(err_,
                        "line " + std::to_string(notice.Line) + ": " + Cp1252ToUtf8(notice.Text));
        }
        ++told;
    }

    void TellTheRest() const {
        using Kind = GeneratorNotice::Kind;
        for (const Kind kind : {Kind::NameCut, Kind::WaitCut, Kind::NoNumber}) {
            const int rest = told_[static_cast<size_t>(kind)] - ShownPerKind;
            if (!everyOne_ && rest > 0) {
                ReportError(err_, std::to_string(rest) + " more " + (rest == 1 ? "line" : "lines") +
                                      RestText(kind, rest == 1));
            }
        }
    }

  private:
    static std::string RestText(GeneratorNotice::Kind kind, bool one) {
        switch (kind) {
        case GeneratorNotice::Kind::NameCut:
            return std::string(one ? " has its" : " have their") +
                   " name cut to 254 bytes, as the game empties a longer one";
        case GeneratorNotice::Kind::WaitCut:
            return std::string(one ? " has its" : " have their") +
                   " wait written shorter to fit the game's command line";
        case GeneratorNotice::Kind::NoNumber:
            break;
        }
        return std::string(one ? " has no number as its Time; it waits "
                               : " have no number as their Time; they wait ") +
               std::string(NoNumberWait);
    }

    std::ostream& err_;
    bool everyOne_;
    // Indexed by the numeric value of the kind, so every value must stay below 3; a new kind needs
    // a slot here and a place in TellTheRest.
    std::array<int, 3> told_{};
};

} // namespace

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
    NoticeReport report(err, parsed.Has("--verbose"));
    const GeneratorNoticeFunction notify = [&report](const GeneratorNotice& notice) {
        report.Tell(notice);
    };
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
        // Turns false once standard output has failed; bytes meant for a file only gather in
        // memory, so that branch reports true.
        return toFile || out.good();
    };
    const Status generated = GenerateGameScriptFromFile(*content, notify, sink);
    // Runs before the error check, so the counts are told even when generating failed partway.
    report.TellTheRest();
    if (!generated) {
        ReportReadError(parsed.Positionals[0], generated.error(), err);
        return ExitFailure;
    }
    // On standard output the script has already gone through the sink, so the empty write only
    // flushes and turns a failed stream into ExitFailure.
    return toFile ? WriteReadableOutput(target, whole, out, err)
                  : WriteOutput(std::nullopt, {}, out, err);
}

} // namespace cmq::cli
