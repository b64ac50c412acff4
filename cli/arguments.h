#pragma once

#include "result.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cmq::cli {

// One option of a command, as the parser takes it and the help describes it.
struct OptionInfo {
    std::string_view Name;                      // "-o" (one letter) or "--engine"
    std::string_view ValueName = {};            // "OUT"; empty for a flag standing alone
    std::vector<std::string_view> Allowed = {}; // the only values taken; empty takes any
    std::string_view Default = {};              // the value meant when the option is not given
    std::string_view Description = {};          // one sentence
    bool Required = false;                      // the command cannot work without it

    bool TakesValue() const { return !ValueName.empty(); }
};

// One option as the command line gave it; Value is empty for a flag.
struct GivenOption {
    const OptionInfo* Option = nullptr;
    std::string Value;
};

// The arguments as getopt_long reads them, before any option's own rules are applied.
struct ScannedArguments {
    std::vector<GivenOption> Options; // in the order given
    std::vector<std::string> Operands;
    // The first misuse; the scan goes on past it, as getopt_long's callers do.
    std::optional<std::string> Problem;

    bool Gave(std::string_view option) const;
};

enum class OperandsEnd { Options, Permuted };

// getopt_long's rules: "-abc" is -a -b -c, and a short option that takes a value takes the
// rest of its argument ("-oFILE") or the next one; "--name=VALUE" or "--name VALUE"; a long
// option may be shortened to any prefix that names it alone; "--" ends the options and "-" is
// an operand. Options stand anywhere (Permuted), or end at the first operand (Options), as
// with getopt's "+".
ScannedArguments ScanArguments(const std::vector<std::string>& args,
                               std::span<const OptionInfo> options,
                               OperandsEnd operandsEnd = OperandsEnd::Permuted);

struct Arguments {
    std::vector<std::string> Positionals;
    std::map<std::string, std::string, std::less<>> Values;
    std::set<std::string, std::less<>> Flags;

    bool Has(std::string_view flag) const { return Flags.contains(flag); }
    std::optional<std::string> Value(std::string_view option) const;
};

// The scan with each option's own rules: a value among the Allowed, no option given twice,
// the Required ones given; an option not given holds its Default, if it has one. Flags and
// Values are keyed by the option's full Name. The error describes the misuse, to be shown
// above the usage line.
Result<Arguments> ArgumentsOf(const ScannedArguments& scanned, std::span<const OptionInfo> options);

Result<Arguments> ParseArguments(const std::vector<std::string>& args,
                                 std::span<const OptionInfo> options);

} // namespace cmq::cli
