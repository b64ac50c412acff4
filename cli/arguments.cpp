/*
 * Sorts a command's raw arguments into positionals, flags and option values, guided by the
 * OptionInfo list the caller passes. ParseArguments walks the arguments once. Values from both
 * spellings, separate or joined by '=', end up in TakeValue, which enforces Allowed and refuses
 * repeats. The first misuse ends the parse and comes back as an Error. Defaults are filled in only
 * after the walk, because TakeValue would otherwise take them for values already given.
 */
#include "arguments.h"

#include <algorithm>

namespace cmq::cli {
namespace {

// Matches the whole name, so "--engine=x" is not found here and goes on to TakeJoinedValue. The
// pointer refers into the caller's options and lives no longer than they do.
const OptionInfo* Find(std::span<const OptionInfo> options, std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [name](const OptionInfo& o) { return o.Name == name; });
    return found == options.end() ? nullptr : &*found;
}

Error Misuse(std::string description) {
    return {0, std::move(description)};
}

// "--engine" is told as "engine" in "unknown engine quake3".
std::string_view Noun(std::string_view option) {
    // For a string of dashes alone the search gives npos; min turns that into the size, so substr
    // returns an empty view instead of throwing.
    return option.substr(std::min(option.find_first_not_of('-'), option.size()));
}

Status TakeValue(Arguments& parsed, const OptionInfo& option, std::string value) {
    if (!option.Allowed.empty() &&
        std::find(option.Allowed.begin(), option.Allowed.end(), value) == option.Allowed.end()) {
        return Misuse("unknown " + std::string(Noun(option.Name)) + " " + value);
    }
    // emplace keeps the first value and reports false, so a second one is refused even when it is
    // the same text.
    if (!parsed.Values.emplace(option.Name, std::move(value)).second) {
        return Misuse("option " + std::string(option.Name) + " given twice");
    }
    return {};
}

// An argument "NAME=VALUE" whose NAME is an option: its value, or why it cannot have one.
Status TakeJoinedValue(Arguments& parsed, std::span<const OptionInfo> options,
                       const std::string& arg) {
    // Only the first '=' splits: "--name=a=b" gives the value "a=b", and "--name=" an empty one.
    const size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    // "-" and "--" alone are never options, so neither may take a value after '='.
    const OptionInfo* option =
        equals == std::string::npos || name == "-" || name == "--" ? nullptr : Find(options, name);
    if (!option) {
        return Misuse("unknown option " + arg);
    }
    if (!option->TakesValue()) {
        return Misuse("option " + std::string(option->Name) + " takes no value");
    }
    return TakeValue(parsed, *option, arg.substr(equals + 1));
}

} // namespace

std::optional<std::string> Arguments::Value(std::string_view option) const {
    const auto found = Values.find(option);
    if (found == Values.end()) {
        return std::nullopt;
    }
    return found->second;
}

Result<Arguments> ParseArguments(const std::vector<std::string>& args,
                                 std::span<const OptionInfo> options) {
    Arguments parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionInfo* option = Find(options, arg);
        Status taken;
        // Once "--" has been seen everything is positional, even "-o" or a second "--".
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            parsed.Positionals.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (!option) {
            taken = TakeJoinedValue(parsed, options, arg);
        } else if (!option->TakesValue()) {
            parsed.Flags.insert(arg);
        } else if (i + 1 >= args.size()) {
            return Misuse("option " + arg + " needs a value");
        } else {
            // The next argument is consumed whatever it looks like: "--name --reverse" makes
            // "--reverse" the name, not a flag.
            taken = TakeValue(parsed, *option, args[++i]);
        }
        if (!taken) {
            return taken.error();
        }
    }
    for (const OptionInfo& option : options) {
        // Checked before the default goes in, so a default never satisfies Required.
        if (option.Required && !parsed.Values.contains(option.Name)) {
            return Misuse("missing " + std::string(option.Name) + " " +
                          std::string(option.ValueName));
        }
        // An option not given holds its default, so the commands read one value.
        if (!option.Default.empty()) {
            // emplace leaves a value the user gave untouched.
            parsed.Values.emplace(option.Name, option.Default);
        }
    }
    return parsed;
}

} // namespace cmq::cli
