#pragma once

#include "result.h"

#include <string>
#include <string_view>

namespace cmq {

// True when the path names a file that can be opened for reading now (a folder cannot).
bool FileExists(const std::string& path);

Result<std::string> ReadWholeFile(const std::string& path);

// Replaces the file's content as a whole: the bytes go to a temporary file beside it, which
// is renamed over the target, so a failure leaves the old file as it was.
Status WriteFileAtomically(const std::string& path, std::string_view bytes);

// Walks text line by line; CR LF, CR alone and LF alone each end a line, and a last line
// without a line end still counts.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    bool Next(std::string_view& line);

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

inline constexpr const char* LineEnd = "\r\n";

} // namespace cmq
