#include "arguments.h"
#include "fuzz_check.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>

// The tool's scan and getopt_long read the same arguments alike: the same options with the
// same values in the same order, the same operands, and a refusal where getopt_long refuses.

namespace {

using cmq::cli::OptionInfo;
using cmq::cli::ScannedArguments;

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

// A piece of one letter or digit is a short option, any other without '=' a long one.
std::optional<std::string> OptionName(const std::string& piece) {
    if (piece.size() == 1 && std::isalnum(static_cast<unsigned char>(piece[0]))) {
        return "-" + piece;
    }
    if (piece.empty() || piece.find('=') != std::string::npos) {
        return std::nullopt;
    }
    return "--" + piece;
}

struct Reading {
    std::vector<std::pair<size_t, std::string>> Options; // index into the options, value
    std::vector<std::string> Operands;
    bool Refused = false;
};

Reading ThroughGetopt(const std::vector<std::string>& args, const std::vector<OptionInfo>& options,
                      bool stopAtOperand) {
    std::string shorts = stopAtOperand ? "+" : "";
    std::vector<std::string> names;
    names.reserve(options.size());
    std::vector<option> longs;
    constexpr int LongCode = 1000;
    for (size_t i = 0; i < options.size(); ++i) {
        const OptionInfo& o = options[i];
        const int has = o.TakesValue() ? required_argument : no_argument;
        if (o.Name.starts_with("--")) {
            names.emplace_back(o.Name.substr(2));
            longs.push_back({names.back().c_str(), has, nullptr, LongCode + static_cast<int>(i)});
        } else {
            shorts += std::string(1, o.Name[1]) + (o.TakesValue() ? ":" : "");
        }
    }
    longs.push_back({nullptr, 0, nullptr, 0});
    std::vector<std::string> storage{"tool"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    Reading reading;
    opterr = 0;
    optind = 0;
    for (int c;
         (c = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr)) != -1;) {
        if (c == '?' || c == ':') {
            reading.Refused = true;
            continue;
        }
        size_t index = static_cast<size_t>(c - LongCode);
        if (c < LongCode) {
            const std::string name = "-" + std::string(1, static_cast<char>(c));
            index = static_cast<size_t>(
                std::find_if(options.begin(), options.end(),
                             [&](const OptionInfo& o) { return o.Name == name; }) -
                options.begin());
        }
        reading.Options.emplace_back(index, optarg ? optarg : "");
    }
    reading.Operands.assign(argv.begin() + optind, argv.begin() + argc);
    return reading;
}

} // namespace

// The first byte gives how many of the NUL-separated pieces after it name options (the low
// three bits), which of those take a value (the next four), and whether the options end at the
// first operand (the top bit); the remaining pieces are the arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::vector<std::string> pieces =
        Pieces(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const size_t optionCount = std::min<size_t>(data[0] & 7, pieces.size());
    const bool stopAtOperand = (data[0] & 0x80) != 0;
    std::vector<std::string> names;
    names.reserve(optionCount);
    std::vector<OptionInfo> options;
    for (size_t i = 0; i < optionCount; ++i) {
        const auto name = OptionName(pieces[i]);
        if (!name || std::find(names.begin(), names.end(), *name) != names.end()) {
            continue;
        }
        names.push_back(*name);
        const bool takesValue = (data[0] >> (3 + i % 4)) & 1;
        options.push_back({.Name = names.back(), .ValueName = takesValue ? "VALUE" : ""});
    }
    const std::vector<std::string> args(pieces.begin() + static_cast<long>(optionCount),
                                        pieces.end());
    const Reading expected = ThroughGetopt(args, options, stopAtOperand);
    const ScannedArguments scanned = cmq::cli::ScanArguments(
        args, options,
        stopAtOperand ? cmq::cli::OperandsEnd::Options : cmq::cli::OperandsEnd::Permuted);
    FUZZ_CHECK(scanned.Problem.has_value() == expected.Refused);
    if (expected.Refused) {
        return 0;
    }
    FUZZ_CHECK(scanned.Options.size() == expected.Options.size());
    for (size_t i = 0; i < scanned.Options.size(); ++i) {
        FUZZ_CHECK(scanned.Options[i].Option == &options[expected.Options[i].first]);
        FUZZ_CHECK(scanned.Options[i].Value == expected.Options[i].second);
    }
    FUZZ_CHECK(scanned.Operands == expected.Operands);
    return 0;
}
