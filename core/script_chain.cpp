/*
 * Cuts a long game script into files that run one after another and writes them to a folder.
 * SplitIntoChain checks the base name, asks UnitEnds where cuts may fall, fills part after part,
 * and has CheckPartNames test the last name once the number of parts is known. It works in memory
 * alone; WriteChain takes the parts it returned and does the file work in two passes, first
 * preparing, then committing.
 */
#include "script_chain.h"

#include "engine_profile.h"
#include "file_io.h"

#include <algorithm>
#include <filesystem>

namespace cmq {
namespace {

std::string PartFileName(const std::string& baseName, int number) {
    return number == 1 ? baseName + ".cfg" : baseName + "_" + std::to_string(number) + ".cfg";
}

// Written with ".cfg": exec adds it only to a name without a dot, and a base name may hold one.
std::string ExecLine(const std::string& baseName, int number) {
    return "exec " + PartFileName(baseName, number) + LineEnd;
}

// The end offsets of the pieces a part may end after, each with its line end: the empty and
// comment lines before the first command (the banner), a set name line with its wait line, or
// any other line alone.
std::vector<size_t> UnitEnds(std::string_view text) {
    std::vector<size_t> lineEnds;
    for (size_t at = 0; (at = text.find(LineEnd, at)) != std::string_view::npos;) {
        // Steps over the two bytes of the line end, so an offset is also where the next line
        // starts, which startsWith relies on. Text after the last line end gets no offset, so the
        // caller must end the text with one.
        at += 2;
        lineEnds.push_back(at);
    }
    const auto startsWith = [&](size_t i, std::string_view prefix) {
        return text.substr(i == 0 ? 0 : lineEnds[i - 1]).starts_with(prefix);
    };
    const auto isBannerLine = [&](size_t i) {
        return startsWith(i, LineEnd) || startsWith(i, "//");
    };
    std::vector<size_t> unitEnds;
    size_t i = 0;
    while (i < lineEnds.size() && isBannerLine(i)) {
        ++i;
    }
    if (i > 0) {
        unitEnds.push_back(lineEnds[i - 1]);
    }
    for (; i < lineEnds.size(); ++i) {
        // Moving on to the wait line records only its end, so no cut can fall between the two. A
        // set name line that comes last stands alone.
        if (startsWith(i, "set name") && i + 1 < lineEnds.size() && startsWith(i + 1, "wait")) {
            ++i;
        }
        unitEnds.push_back(lineEnds[i]);
    }
    return unitEnds;
}

// A part's name grows with its number: the last part's is the longest of the chain.
Status CheckPartNames(const std::string& baseName, size_t partCount) {
    const std::string longest = PartFileName(baseName, static_cast<int>(partCount));
    if (longest.size() <= ExecNameLimit) {
        return {};
    }
    // Takes off the base name what the longest name has too much. A base of 57 characters fits up
    // to part 9 ("_9.cfg" makes 63), but part 10 makes 64, so 56 are allowed.
    const size_t allowed = baseName.size() - (longest.size() - ExecNameLimit);
    return Error{ErrorNumber::ChainNameNotRunnable,
                 "The game cannot exec \"" + longest + "\", the last of the " +
                     std::to_string(partCount) + " files of this chain: exec takes at most " +
                     std::to_string(ExecNameLimit) + " characters. Use a name of at most " +
                     std::to_string(allowed) + " characters for this chain."};
}

} // namespace

bool IsChainBaseName(std::string_view baseName) {
    return !baseName.empty() && baseName.size() <= ChainBaseNameLimit &&
           std::all_of(baseName.begin(), baseName.end(), [](char c) {
               // Read as unsigned, so the range test gives the same result whether char is signed
               // or not; it leaves 0x21 to 0x7E.
               const auto byte = static_cast<unsigned char>(c);
               return byte > ' ' && byte < 0x7F &&
                      std::string_view(";\"/\\").find(c) == std::string_view::npos;
           });
}

size_t ChainPartLimitFor(size_t scriptLimit) {
    // The same number of bytes is held back whatever the limit: RetailScriptLimit gives exactly
    // ChainPartLimit.
    constexpr size_t spare = RetailScriptLimit - ChainPartLimit;
    return scriptLimit - spare;
}

Result<std::vector<ChainPart>> SplitIntoChain(std::string_view script, const std::string& baseName,
                                              size_t maxBytes) {
    // IsChainBaseName refuses a long name too; testing the length first lets the message state the
    // limit. An empty name passes here and fails below.
    if (baseName.size() > ChainBaseNameLimit) {
        return Error{ErrorNumber::ChainNameNotRunnable,
                     "The game cannot exec a file named \"" + baseName +
                         "\": use a name of at most " + std::to_string(ChainBaseNameLimit) +
                         " characters."};
    }
    if (!IsChainBaseName(baseName)) {
        return Error{ErrorNumber::ChainNameNotRunnable,
                     "The game cannot exec a file named \"" + baseName +
                         "\": use a name without blanks, ';', '\"', folders or accents."};
    }
    std::string text(script);
    // Without this an unfinished last line would belong to no unit. An empty script stays empty
    // and gives one empty part.
    if (!text.empty() && !text.ends_with(LineEnd)) {
        text += LineEnd;
    }
    const std::vector<size_t> unitEnds = UnitEnds(text);
    std::vector<ChainPart> parts;
    size_t start = 0;
    auto unit = unitEnds.begin();
    for (int number = 1;; ++number) {
        // The rest needs no exec line, so it may use all of maxBytes. Only here is the number of
        // parts known, and with it the longest name.
        if (text.size() - start <= maxBytes) {
            parts.push_back({PartFileName(baseName, number), text.substr(start)});
            if (Status named = CheckPartNames(baseName, parts.size()); !named) {
                return named.error();
            }
            return parts;
        }
        const std::string exec = ExecLine(baseName, number + 1);
        size_t end = start;
        // Takes as many units as fit along with the exec line, whose length grows with the part
        // number. With units ending at 40, 80 and 120, a limit of 100 and an exec line of 14
        // bytes, the part ends at 80 and holds 94 bytes. The iterator is kept between parts, so no
        // unit that was taken is looked at again.
        for (; unit != unitEnds.end() && *unit - start + exec.size() <= maxBytes; ++unit) {
            end = *unit;
        }
        // Not even one unit fits beside the exec line. Going on would add parts without ever
        // moving start.
        if (end == start) {
            return Error{ErrorNumber::ChainLineTooLong,
                         "A line of the script does not fit in a file of " +
                             std::to_string(maxBytes) + " bytes."};
        }
        parts.push_back({PartFileName(baseName, number), text.substr(start, end - start) + exec});
        start = end;
    }
}

Status WriteChain(const std::string& folder, const std::vector<ChainPart>& parts) {
    std::vector<PendingFile> pending;
    pending.reserve(parts.size());
    for (const ChainPart& part : parts) {
        auto prepared =
            PrepareFile((std::filesystem::path(folder) / part.FileName).string(), part.Bytes);
        if (!prepared) {
            return prepared.error(); // the parts prepared so far are removed unrenamed
        }
        pending.push_back(std::move(prepared).value());
    }
    // The first part last: an old first part never leads into the new ones.
    for (auto part = pending.rbegin(); part != pending.rend(); ++part) {
        // Stops at the first failure, so the parts numbered below the failed one are not
        // committed.
        if (Status committed = part->Commit(); !committed) {
            return committed;
        }
    }
    return {};
}

} // namespace cmq
