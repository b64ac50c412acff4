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
    std::string_view Name;                      // "-o", "--engine"
    std::string_view ValueName = {};            // "OUT"; empty for a flag standing alone
    std::vector<std::string_view> Allowed = {}; // the only values taken; empty takes any
    std::string_view Default = {};              // the value meant when the option is not given
    std::string_view Description = {};          // one sentence
    bool Required = false;                      // the command cannot work without it

    bool TakesValue() const { return !ValueName.empty(); }
};

struct Arguments {
    std::vector<std::string> Positionals;
    std::map<std::string, std::string, std::less<>> Values;
    std::set<std::string, std::less<>> Flags;

    bool Has(std::string_view flag) const { return Flags.contains(flag); }
    std::optional<std::string> Value(std::string_view option) const;
};

// Options may stand anywhere; "--" ends them and "-" alone is an ordinary argument. A value
// is the argument after its option, or follows '=' in the same argument ("--engine=iortcw");
// an option not given holds its Default, if it has one. The error describes the misuse, to be
// shown above the usage line.
Result<Arguments> ParseArguments(const std::vector<std::string>& args,
                                 std::span<const OptionInfo> options);

} // namespace cmq::cli
