#include "arguments.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using cmq::cli::Arguments;
using cmq::cli::OptionInfo;

using Options = std::vector<OptionInfo>;

bool IsFlag(const Options& options, std::string_view name) {
    return std::any_of(options.begin(), options.end(),
                       [name](const OptionInfo& o) { return o.Name == name && !o.TakesValue(); });
}

bool TakesValue(const Options& options, std::string_view name) {
    return std::any_of(options.begin(), options.end(),
                       [name](const OptionInfo& o) { return o.Name == name && o.TakesValue(); });
}

bool IsOption(const Options& options, std::string_view name) {
    return IsFlag(options, name) || TakesValue(options, name);
}

// "NAME=VALUE" split at its first '=', as the parser splits it.
std::string_view NameBeforeEquals(std::string_view arg) {
    return arg.substr(0, arg.find('='));
}

bool Given(const std::vector<std::string>& args, std::string_view arg) {
    return std::find(args.begin(), args.end(), arg) != args.end();
}

// An option's value may be "--" itself, so which "--" ended the options is not known here; one
// of them did, or none.
bool EndsWithArgumentsAfterSomeEnd(const std::vector<std::string>& args,
                                   const std::vector<std::string>& positionals) {
    for (size_t e = 0; e <= args.size(); ++e) {
        if (e < args.size() && args[e] != "--") {
            continue;
        }
        const size_t after = e == args.size() ? 0 : args.size() - e - 1;
        if (after <= positionals.size() &&
            std::equal(args.end() - static_cast<long>(after), args.end(),
                       positionals.end() - static_cast<long>(after))) {
            return true;
        }
    }
    return false;
}

// The positionals are arguments in their order, each one that could not be an option or that
// stood after a "--"; all that stood after the "--" that ended the options come last.
void CheckPositionals(const std::vector<std::string>& args, const Arguments& parsed) {
    const auto firstEnd = std::find(args.begin(), args.end(), "--");
    const auto canBePositional = [&](auto arg) {
        return arg > firstEnd || *arg == "-" || !arg->starts_with("-");
    };
    auto at = args.begin();
    for (const std::string& positional : parsed.Positionals) {
        while (at != args.end() && !(*at == positional && canBePositional(at))) {
            ++at;
        }
        FUZZ_CHECK(at != args.end());
        ++at;
    }
    FUZZ_CHECK(EndsWithArgumentsAfterSomeEnd(args, parsed.Positionals));
}

// Flags and values are options of the set that were given, a value right after its option or
// after its '='.
void CheckOptions(const std::vector<std::string>& args, const Options& options,
                  const Arguments& parsed) {
    for (const std::string& flag : parsed.Flags) {
        FUZZ_CHECK(IsFlag(options, flag) && Given(args, flag));
    }
    for (const auto& [option, value] : parsed.Values) {
        FUZZ_CHECK(TakesValue(options, option));
        bool found = Given(args, option + "=" + value);
        for (size_t i = 0; i + 1 < args.size() && !found; ++i) {
            found = args[i] == option && args[i + 1] == value;
        }
        FUZZ_CHECK(found);
    }
}

// What the parser found, written out plainly, reads back as the same.
void CheckRewritten(const Options& options, const Arguments& parsed) {
    std::vector<std::string> rewritten(parsed.Flags.begin(), parsed.Flags.end());
    for (const auto& [option, value] : parsed.Values) {
        rewritten.push_back(option);
        rewritten.push_back(value);
    }
    rewritten.push_back("--");
    rewritten.insert(rewritten.end(), parsed.Positionals.begin(), parsed.Positionals.end());
    const auto again = cmq::cli::ParseArguments(rewritten, options);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value().Positionals == parsed.Positionals);
    FUZZ_CHECK(again.value().Flags == parsed.Flags);
    FUZZ_CHECK(again.value().Values == parsed.Values);
}

// A misuse names an argument that was given, and is one the parser's rules make a misuse.
void CheckMisuse(const std::vector<std::string>& args, const Options& options,
                 const std::string& description) {
    const auto named = [&](std::string_view prefix, std::string_view suffix) {
        if (description.size() <= prefix.size() + suffix.size() ||
            !description.starts_with(prefix) || !description.ends_with(suffix)) {
            return std::string_view();
        }
        return std::string_view(description)
            .substr(prefix.size(), description.size() - prefix.size() - suffix.size());
    };
    const auto givenWithValue = [&](std::string_view option) {
        return std::count_if(args.begin(), args.end(), [option](std::string_view arg) {
            return arg == option || NameBeforeEquals(arg) == option;
        });
    };
    if (const std::string_view arg = named("option ", " needs a value"); !arg.empty()) {
        FUZZ_CHECK(TakesValue(options, arg));
        FUZZ_CHECK(!args.empty() && args.back() == arg);
    } else if (const std::string_view arg = named("option ", " given twice"); !arg.empty()) {
        FUZZ_CHECK(TakesValue(options, arg));
        FUZZ_CHECK(givenWithValue(arg) >= 2);
    } else if (const std::string_view arg = named("option ", " takes no value"); !arg.empty()) {
        FUZZ_CHECK(IsFlag(options, arg) && givenWithValue(arg) >= 1);
    } else if (const std::string_view arg = named("unknown option ", ""); !arg.empty()) {
        FUZZ_CHECK(Given(args, arg) && arg.starts_with("-") && arg != "-" && arg != "--");
        FUZZ_CHECK(!IsOption(options, arg));
        // "-" and "--" are never options, with a value after '=' or without.
        const std::string_view name = NameBeforeEquals(arg);
        FUZZ_CHECK(arg.find('=') == std::string_view::npos || name == "-" || name == "--" ||
                   !IsOption(options, name));
    } else {
        FUZZ_CHECK(!"a misuse of another kind");
    }
}

// Splits the input at NUL bytes.
std::vector<std::string> Pieces(std::string_view bytes) {
    std::vector<std::string> pieces;
    for (size_t pos = 0; pos <= bytes.size();) {
        const size_t end = std::min(bytes.find('\0', pos), bytes.size());
        pieces.emplace_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    return pieces;
}

} // namespace

// The first byte gives how many of the NUL-separated pieces after it name options (the low
// three bits) and which of those take a value (the others); the remaining pieces are the
// arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::vector<std::string> pieces =
        Pieces(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const size_t optionCount = std::min<size_t>(data[0] & 7, pieces.size());
    Options options;
    for (size_t i = 0; i < optionCount; ++i) {
        const bool takesValue = (data[0] >> (3 + i % 5)) & 1;
        options.push_back({.Name = pieces[i], .ValueName = takesValue ? "VALUE" : ""});
    }
    const std::vector<std::string> args(pieces.begin() + static_cast<long>(optionCount),
                                        pieces.end());
    const auto parsed = cmq::cli::ParseArguments(args, options);
    if (!parsed.ok()) {
        CheckMisuse(args, options, parsed.error().Description);
        return 0;
    }
    CheckPositionals(args, parsed.value());
    CheckOptions(args, options, parsed.value());
    CheckRewritten(options, parsed.value());
    return 0;
}
