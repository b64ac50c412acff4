#include "arguments.h"
#include "fuzz_check.h"

#include "../tests/cli/getopt_reading.h"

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
    const auto expected = cmq::cli::testing::ReadThroughGetopt(args, options, stopAtOperand);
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
