#pragma once

#include "byte_buffer.h"
#include "result.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cmq {

// A script of 32767 lines is far smaller; anything larger is not one of ours.
inline constexpr size_t ReadLimit = size_t{64} << 20;
inline constexpr const char* NotRegularFileText = "The file is not a regular file.";
inline constexpr const char* FileTooLargeText = "The file is larger than 64 MiB.";

// True when the path names a file that can be opened for reading now (a folder cannot).
bool FileExists(const std::string& path);

// Fails with NotRegularFile for a device, pipe or socket, and with FileTooLarge past ReadLimit,
// before reading anything. With refuseLinks, a link at the path fails with ELOOP.
Result<std::string> ReadWholeFile(const std::string& path, bool refuseLinks = false);
// As ReadWholeFile, into a buffer that is not zero-filled before the read.
Result<ByteBuffer> ReadWholeFileBytes(const std::string& path, bool refuseLinks = false);

// Fails with FileTooLarge, naming the size and the limit, when a file of size bytes could not
// be read back; a save checks this before it writes anything.
Status FitsReadLimit(size_t size);

// How a replacement is made.
struct WriteRules {
    // The tool writes a device or pipe as it stands; the editor's saves take regular files only.
    bool InPlaceDevices = true;
    // The program's own state files: a link at the path is refused, never followed.
    bool RefuseLinks = false;
    // The new file's mode bits; below zero, the old file's, or what fopen gives a new one.
    int Mode = -1;
};

// Removes the replacements not yet in place; safe in a signal handler, so that a process a
// signal ends leaves no temporary behind.
void RemoveLiveTemporaries() noexcept;

namespace detail {

// A temporary's name where a signal handler can find it, for as long as the file may exist.
class LiveTemporary {
  public:
    LiveTemporary() = default;
    LiveTemporary(LiveTemporary&& other) noexcept
        : path_(std::move(other.path_)), slot_(std::exchange(other.slot_, -1)) {}
    LiveTemporary& operator=(LiveTemporary&&) = delete;
    ~LiveTemporary() { Release(); }

    void Register(const std::string& path);
    void Release() noexcept;

  private:
    std::unique_ptr<char[]> path_;
    int slot_ = -1;
};

} // namespace detail

// A replacement written beside its target, not yet in its place. Until Commit the old file is
// untouched; one never committed is removed.
class PendingFile {
  public:
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    ~PendingFile();

    // Adds bytes at the end, as they come; they reach the file in large writes.
    Status Append(std::string_view bytes);
    // Rewrites bytes already appended, from offset on.
    Status Patch(std::uint64_t offset, std::string_view bytes);
    // Syncs the replacement, renames it over the target and syncs the folder.
    Status Commit();

  private:
    friend Result<PendingFile> StartFile(const std::string& path, const WriteRules& rules);
    friend Result<PendingFile> PrepareFile(const std::string& path, std::string_view bytes,
                                           const WriteRules& rules);
    PendingFile() = default;
    Status Flush();
    // Gives the file the old one's owner and mode, syncs and closes it.
    Status Complete();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    detail::LiveTemporary live_;
    int fd_ = -1;
    bool replacesOld_ = false;
    uid_t oldOwner_ = 0;
    gid_t oldGroup_ = 0;
    mode_t oldMode_ = 0;
    int ruleMode_ = -1;
    std::string buffer_;
    std::uint64_t flushed_ = 0;
    // A device or pipe is written as it stands, at Commit.
    std::string inPlaceBytes_;
    bool inPlace_ = false;
};

// An empty replacement for the file at path, to be filled with Append. Refuses a folder
// (EISDIR) and an existing file the user may not write (EACCES). A link is followed to its
// final target, which is made when it is missing; a link another user owns in a shared sticky
// folder is refused (EACCES), as the kernel's protected_symlinks would.
Result<PendingFile> StartFile(const std::string& path, const WriteRules& rules = {});

// A replacement holding bytes, written and synced beside its target.
Result<PendingFile> PrepareFile(const std::string& path, std::string_view bytes,
                                const WriteRules& rules = {});

// Replaces the file's content as a whole: the bytes go to a temporary file beside it, which
// is renamed over the target, so a failure leaves the old file as it was.
Status WriteFileAtomically(const std::string& path, std::string_view bytes,
                           const WriteRules& rules = {});

// The editor's save of a file it reads again: refused before writing when too large to be
// read back, or when the target is not a regular file; rules may ask more of the target.
Status WriteEditorFile(const std::string& path, std::string_view bytes, WriteRules rules = {});

// Where the replacement of target is written before it takes the target's place.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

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

namespace detail {

// The first of the bytes from at on, a word at a time: a name line is shorter than the cost of
// a library call per line.
template <char... Bytes> const char* FindAnyOf(const char* at, const char* end) {
#if defined(__SSE2__)
    // Sixteen at a time where the processor compares them at once.
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int found = _mm_movemask_epi8((_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Bytes)) | ...));
        if (found != 0) {
            return at + std::countr_zero(static_cast<unsigned>(found));
        }
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highs = 0x8080808080808080;
        // A zero byte sets its high bit; a false one can only follow a true one.
        const auto zeros = [](std::uint64_t x) { return (x - ones) & ~x; };
        for (; end - at >= 8; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, sizeof word);
            const std::uint64_t found =
                (zeros(word ^ (ones * static_cast<unsigned char>(Bytes))) | ...) & highs;
            if (found != 0) {
                return at + std::countr_zero(found) / 8;
            }
        }
    }
    while (at != end && ((*at != Bytes) && ...)) {
        ++at;
    }
    return at;
}

// The first CR or LF from at on.
inline const char* FindLineBreak(const char* at, const char* end) {
    return FindAnyOf<'\r', '\n'>(at, end);
}

// Where the line that ends at stop is followed by the next: past its CR, LF or CR LF.
inline const char* PastLineBreak(const char* stop, const char* end) {
    if (end - stop >= 2) {
        // One comparison of both bytes, as nearly every line ends in CR LF.
        std::uint16_t pair;
        std::memcpy(&pair, stop, sizeof pair);
        constexpr std::uint16_t crLf = std::endian::native == std::endian::little ? 0x0A0D : 0x0D0A;
        return stop + (pair == crLf ? 2 : 1);
    }
    return stop == end ? end : stop + 1;
}

} // namespace detail

// Inline, as readers call it once a line.
inline bool LineReader::Next(std::string_view& line) {
    if (AtEnd()) {
        return false;
    }
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* const start = begin + pos_;
    const char* const stop = detail::FindLineBreak(start, end);
    line = std::string_view(start, static_cast<size_t>(stop - start));
    pos_ = static_cast<size_t>(detail::PastLineBreak(stop, end) - begin);
    return true;
}

// The number of lines a LineReader gives for text.
size_t CountLines(std::string_view text);
// The number of CR and LF bytes in text.
size_t CountLineBreakBytes(std::string_view text);

inline constexpr const char* LineEnd = "\r\n";

namespace detail {

// The system calls that put a file in place, one seam for tests to record or fail them.
struct FileCalls {
    int (*Open)(const char* path, int flags, unsigned mode);
    long (*Write)(int fd, const void* data, size_t size);
    int (*Fsync)(int fd);
    int (*Rename)(const char* from, const char* to);
};
FileCalls& Calls();

} // namespace detail

} // namespace cmq
