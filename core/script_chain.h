#pragma once

#include "result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cmq {

// A part of a chain for the retail game: the rest of its command buffer holds the keys and
// console commands queued while the part before runs.
inline constexpr size_t ChainPartLimit = 15000;
// Cmd_Exec_f copies the name into a MAX_QPATH (64) buffer: at most 63 characters.
inline constexpr size_t ExecNameLimit = 63;
// The longest base name a part's name can grow from: "_N.cfg" for the shortest chain.
inline constexpr size_t ChainBaseNameLimit = ExecNameLimit - std::string_view("_N.cfg").size();

// The most bytes of a part for a game that runs scripts of up to scriptLimit bytes, with the
// retail part's room to spare for what queues behind it.
size_t ChainPartLimitFor(size_t scriptLimit);

struct ChainPart {
    std::string FileName; // FILE.cfg, FILE_2.cfg, ...
    std::string Bytes;

    friend bool operator==(const ChainPart&, const ChainPart&) = default;
};

// A base name the game's exec can run: no blanks, no ';', '"', slashes or bytes above 127, and
// at most ChainBaseNameLimit characters.
bool IsChainBaseName(std::string_view baseName);

// Splits a saved game script (lines ended by CR LF) into parts of at most maxBytes each, at line
// boundaries and never between a set name line and its wait line; every part but the last ends
// with the line that execs the next. baseName is the file name without folders and ".cfg".
// Fails when the name of the chain's last part (the longest) is too long for exec.
Result<std::vector<ChainPart>> SplitIntoChain(std::string_view script, const std::string& baseName,
                                              size_t maxBytes = ChainPartLimit);

// Every part is written beside its file before any replaces one, so a part that cannot be written
// leaves every old part as it was; then they take their places from the last to the first.
Status WriteChain(const std::string& folder, const std::vector<ChainPart>& parts);

} // namespace cmq
