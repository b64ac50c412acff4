#include "file_io.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cmq {
namespace fs = std::filesystem;
namespace {

// NAME_MAX of the common file systems.
constexpr size_t NameLimit = 255;

Error ErrnoError(int number) {
    return {number, std::strerror(number)};
}

Error LastError() {
    return ErrnoError(errno ? errno : EIO);
}

Error NotRegularFile() {
    return {ErrorNumber::NotRegularFile, NotRegularFileText};
}

Error FileTooLarge() {
    return {ErrorNumber::FileTooLarge, FileTooLargeText};
}

// Owns an open file descriptor and closes it once.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // Linux closes the descriptor even when close reports EINTR, so that is no failure.
    Status Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 || errno == EINTR ? Status{} : Status{LastError()};
    }

  private:
    int fd_;
};

int OpenFile(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = detail::Calls().Open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Bytes read into buffer: fewer than size only at the end of the file; -1 on an error.
ssize_t ReadUpTo(int fd, char* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

Status WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = detail::Calls().Write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? LastError() : ErrnoError(EIO);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

Status Sync(int fd) {
    while (detail::Calls().Fsync(fd) != 0) {
        if (errno != EINTR) {
            return LastError();
        }
    }
    return {};
}

// What ReadWhole needs of the buffer it fills; the bytes it grows by are read into at once.
void SetSize(std::string& content, size_t size) {
    content.resize(size);
}

void SetSize(ByteBuffer& content, size_t size) {
    content.Resize(size);
}

void Add(std::string& content, std::string_view bytes) {
    content.append(bytes);
}

void Add(ByteBuffer& content, std::string_view bytes) {
    content.Append(bytes);
}

// A file that grew after fstat is read on, never beyond the limit.
template <class Buffer> Status ReadRest(int fd, Buffer& content) {
    char chunk[1 << 16];
    for (ssize_t n; (n = ReadUpTo(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0) {
            return LastError();
        }
        if (content.size() + static_cast<size_t>(n) > ReadLimit) {
            return FileTooLarge();
        }
        Add(content, {chunk, static_cast<size_t>(n)});
    }
    return {};
}

// Links a follower may not trust: in a sticky folder anyone may write to, one owned neither by
// the follower nor by the folder's owner may have been put there to catch it.
bool IsTrap(const fs::path& link, const struct stat& linkInfo) {
    struct stat folder {};
    const fs::path parent = link.parent_path().empty() ? fs::path(".") : link.parent_path();
    if (::stat(parent.c_str(), &folder) != 0) {
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && linkInfo.st_uid != ::geteuid() && linkInfo.st_uid != folder.st_uid;
}

// Follows links to the final target, which need not exist yet: saving through a link, even a
// dangling one, writes the file it points to.
Result<fs::path> ResolveTarget(const std::string& path, bool refuseLinks) {
    fs::path at(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return at;
        }
        if (refuseLinks) {
            return Error{ELOOP, at.string() + " is a link, which is not followed here."};
        }
        if (IsTrap(at, info)) {
            return Error{EACCES, at.string() +
                                     " is another user's link in a shared folder; it is not "
                                     "followed."};
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) {
            return ErrnoError(ec.value());
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return ErrnoError(ELOOP);
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A device or pipe cannot be replaced; it is written as it stands.
Status WriteInPlace(const fs::path& target, std::string_view bytes) {
    // Without a reader a pipe then gives ENXIO at once instead of waiting for one.
    Descriptor file(OpenFile(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK));
    if (!file) {
        return LastError();
    }
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return LastError();
    }
    Status written = WriteAll(file.Get(), bytes);
    Status closed = file.Close();
    return written ? closed : written;
}

// Makes the rename itself last; a file system that cannot sync a folder has nothing to lose.
Status SyncFolder(const fs::path& folder) {
    Descriptor dir(OpenFile(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (!dir) {
        return {}; // the file is in place; a folder we may not read cannot be synced
    }
    Status synced = Sync(dir.Get());
    if (!synced && synced.error().Number == EINVAL) {
        return {};
    }
    return synced;
}

int SystemOpen(const char* path, int flags, unsigned mode) {
    return ::open(path, flags, static_cast<mode_t>(mode));
}

long SystemWrite(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

} // namespace

namespace {

// More than a process ever has open at once: a save, an export and a kept copy.
constexpr int LiveSlots = 16;
std::atomic<const char*> liveTemporaries[LiveSlots];

} // namespace

void detail::LiveTemporary::Register(const std::string& path) {
    Release();
    path_ = std::make_unique<char[]>(path.size() + 1);
    std::memcpy(path_.get(), path.c_str(), path.size() + 1);
    for (int i = 0; i < LiveSlots; ++i) {
        const char* free = nullptr;
        if (liveTemporaries[i].compare_exchange_strong(free, path_.get())) {
            slot_ = i;
            return;
        }
    }
}

void detail::LiveTemporary::Release() noexcept {
    if (slot_ >= 0) {
        liveTemporaries[slot_].store(nullptr);
        slot_ = -1;
    }
}

void RemoveLiveTemporaries() noexcept {
    for (std::atomic<const char*>& slot : liveTemporaries) {
        if (const char* path = slot.exchange(nullptr)) {
            ::unlink(path);
        }
    }
}

detail::FileCalls& detail::Calls() {
    static FileCalls calls{&SystemOpen, &SystemWrite, &::fsync, &::rename};
    return calls;
}

bool FileExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // Non-blocking, so that a pipe without a writer does not hold the caller.
    Descriptor file(OpenFile(path.c_str(), O_RDONLY | O_NONBLOCK));
    struct stat info {};
    return file && ::fstat(file.Get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

Status FitsReadLimit(size_t size) {
    if (size <= ReadLimit) {
        return {};
    }
    return Error{ErrorNumber::FileTooLarge, "The file would be " + std::to_string(size) +
                                                " bytes; at most " + std::to_string(ReadLimit) +
                                                " (64 MiB) can be read back."};
}

namespace {

template <class Buffer> Result<Buffer> ReadWhole(const std::string& path, bool refuseLinks) {
    Descriptor file(OpenFile(path.c_str(), O_RDONLY | O_NONBLOCK | (refuseLinks ? O_NOFOLLOW : 0)));
    struct stat info {};
    if (!file || ::fstat(file.Get(), &info) != 0) {
        return LastError();
    }
    if (S_ISDIR(info.st_mode)) {
        return ErrnoError(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegularFile();
    }
    if (static_cast<uintmax_t>(info.st_size) > ReadLimit) {
        return FileTooLarge();
    }
    Buffer content;
    SetSize(content, static_cast<size_t>(info.st_size));
    const ssize_t got = ReadUpTo(file.Get(), content.data(), content.size());
    if (got < 0) {
        return LastError();
    }
    if (static_cast<size_t>(got) < content.size()) {
        SetSize(content, static_cast<size_t>(got)); // it shrank meanwhile
        return content;
    }
    if (Status rest = ReadRest(file.Get(), content); !rest) {
        return rest.error();
    }
    return content;
}

} // namespace

Result<std::string> ReadWholeFile(const std::string& path, bool refuseLinks) {
    return ReadWhole<std::string>(path, refuseLinks);
}

Result<ByteBuffer> ReadWholeFileBytes(const std::string& path, bool refuseLinks) {
    return ReadWhole<ByteBuffer>(path, refuseLinks);
}

fs::path TemporaryPathFor(const fs::path& target) {
    static std::mt19937 random{std::random_device{}()};
    constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i) {
        suffix += letters[random() % letters.size()];
    }
    // Hidden, so that a save killed halfway leaves no visible clutter.
    const std::string name = target.filename().string();
    return target.parent_path() / ("." + name.substr(0, NameLimit - 1 - suffix.size()) + suffix);
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      live_(std::move(other.live_)), fd_(other.fd_), replacesOld_(other.replacesOld_),
      oldOwner_(other.oldOwner_), oldGroup_(other.oldGroup_), oldMode_(other.oldMode_),
      ruleMode_(other.ruleMode_), buffer_(std::move(other.buffer_)), flushed_(other.flushed_),
      inPlaceBytes_(std::move(other.inPlaceBytes_)), inPlace_(other.inPlace_) {
    other.temporary_.clear();
    other.fd_ = -1;
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::remove(temporary_, ec);
        live_.Release();
    }
}

namespace {
// Few writes for a file written in small pieces.
constexpr size_t BufferSize = size_t{1} << 16;
} // namespace

Status PendingFile::Append(std::string_view bytes) {
    if (inPlace_) {
        inPlaceBytes_.append(bytes);
        return {};
    }
    if (fd_ < 0) {
        return ErrnoError(EBADF);
    }
    if (buffer_.empty() && bytes.size() >= BufferSize) {
        flushed_ += bytes.size();
        return WriteAll(fd_, bytes);
    }
    buffer_.append(bytes);
    return buffer_.size() >= BufferSize ? Flush() : Status{};
}

Status PendingFile::Flush() {
    Status written = WriteAll(fd_, buffer_);
    flushed_ += buffer_.size();
    buffer_.clear();
    return written;
}

Status PendingFile::Patch(std::uint64_t offset, std::string_view bytes) {
    if (inPlace_) {
        inPlaceBytes_.replace(static_cast<size_t>(offset), bytes.size(), bytes);
        return {};
    }
    if (fd_ < 0) {
        return ErrnoError(EBADF);
    }
    if (offset >= flushed_) {
        buffer_.replace(static_cast<size_t>(offset - flushed_), bytes.size(), bytes);
        return {};
    }
    if (Status flushed = Flush(); !flushed) {
        return flushed;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? LastError() : ErrnoError(EIO);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return {};
}

// The new file takes the old one's owner, group and mode; a new name gets what fopen gives,
// unless the rules name a mode.
Status PendingFile::Complete() {
    Status done = Flush();
    if (done && replacesOld_ && ::fchown(fd_, oldOwner_, oldGroup_) != 0 && errno != EPERM) {
        done = LastError();
    }
    const mode_t mode = ruleMode_ >= 0 ? static_cast<mode_t>(ruleMode_)
                        : replacesOld_ ? oldMode_
                                       : 0666 & ~CurrentUmask();
    if (done && ::fchmod(fd_, mode) != 0) {
        done = LastError();
    }
    if (done) {
        done = Sync(fd_);
    }
    Descriptor file(fd_);
    fd_ = -1;
    Status closed = file.Close();
    return done ? closed : done;
}

Status PendingFile::Commit() {
    if (inPlace_) {
        return WriteInPlace(target_, inPlaceBytes_);
    }
    if (fd_ >= 0) {
        if (Status completed = Complete(); !completed) {
            return completed;
        }
    }
    if (detail::Calls().Rename(temporary_.c_str(), target_.c_str()) != 0) {
        return LastError();
    }
    temporary_.clear();
    live_.Release();
    return SyncFolder(target_.parent_path());
}

Result<PendingFile> StartFile(const std::string& path, const WriteRules& rules) {
    PendingFile pending;
    auto resolved = ResolveTarget(path, rules.RefuseLinks);
    if (!resolved) {
        return resolved.error();
    }
    pending.target_ = std::move(resolved).value();
    pending.ruleMode_ = rules.Mode;
    const fs::path& target = pending.target_;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return LastError();
    }
    if (exists && S_ISDIR(old.st_mode)) {
        return ErrnoError(EISDIR);
    }
    if (exists && !S_ISREG(old.st_mode) && !rules.InPlaceDevices) {
        return NotRegularFile();
    }
    if (exists && !S_ISREG(old.st_mode)) {
        pending.inPlace_ = true;
        return pending;
    }
    // A rename would replace a file the user may not write, wherever the folder lets it.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return LastError();
    }
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        pending.temporary_ = TemporaryPathFor(target);
        fd = OpenFile(pending.temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno != EEXIST) {
            pending.temporary_.clear();
            return LastError();
        }
    }
    if (fd < 0) {
        pending.temporary_.clear();
        return ErrnoError(EEXIST);
    }
    pending.live_.Register(pending.temporary_.string());
    pending.fd_ = fd;
    pending.replacesOld_ = exists;
    pending.oldOwner_ = old.st_uid;
    pending.oldGroup_ = old.st_gid;
    pending.oldMode_ = old.st_mode & 07777;
    return pending;
}

Result<PendingFile> PrepareFile(const std::string& path, std::string_view bytes,
                                const WriteRules& rules) {
    auto pending = StartFile(path, rules);
    if (!pending) {
        return pending;
    }
    PendingFile& file = pending.value();
    Status filled = file.Append(bytes);
    if (filled && !file.inPlace_) {
        filled = file.Complete();
    }
    if (!filled) {
        return filled.error();
    }
    return pending;
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes,
                           const WriteRules& rules) {
    auto pending = PrepareFile(path, bytes, rules);
    return pending ? pending.value().Commit() : Status{pending.error()};
}

Status WriteEditorFile(const std::string& path, std::string_view bytes, WriteRules rules) {
    if (Status fits = FitsReadLimit(bytes.size()); !fits) {
        return fits;
    }
    rules.InPlaceDevices = false;
    return WriteFileAtomically(path, bytes, rules);
}

namespace {

// The high bit of each byte of word that equals byte, and no other bit.
std::uint64_t BytesEqual(std::uint64_t word, char byte) {
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t x = word ^ (0x0101010101010101 * static_cast<unsigned char>(byte));
    return ~(((x & lows) + lows) | x | lows);
}

bool IsLineBreakByte(char c) {
    return c == '\r' || c == '\n';
}

// How many bytes of a BytesEqual mask are set, without a library call for popcount.
size_t CountMarked(std::uint64_t mask) {
    return static_cast<size_t>(((mask >> 7) * 0x0101010101010101) >> 56);
}

} // namespace

#if defined(__SSE2__)
namespace {

// Sums the bytes of a vector of per-byte counts (each -1 per hit) into a total.
size_t SumCounts(__m128i negatives) {
    const __m128i counts = _mm_sub_epi8(_mm_setzero_si128(), negatives);
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// Counts, sixteen bytes at a time from i on, the bytes hits marks; i ends where fewer than
// sixteen are left. A byte's counter holds at most 255 before it is summed.
template <class Hits> size_t CountVectors(const char* text, size_t& i, size_t size, Hits hits) {
    size_t total = 0;
    while (size - i >= 16) {
        __m128i counts = _mm_setzero_si128();
        for (int round = 0; round < 255 && size - i >= 16; ++round, i += 16) {
            counts = _mm_add_epi8(counts, hits(text + i));
        }
        total += SumCounts(counts);
    }
    return total;
}

__m128i Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

} // namespace
#endif

size_t CountLineBreakBytes(std::string_view text) {
    size_t breaks = 0;
    size_t i = 0;
#if defined(__SSE2__)
    breaks += CountVectors(text.data(), i, text.size(), [](const char* at) {
        const __m128i bytes = Load(at);
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
    });
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; text.size() - i >= 8; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            breaks += CountMarked(BytesEqual(word, '\r') | BytesEqual(word, '\n'));
        }
    }
    for (; i < text.size(); ++i) {
        breaks += IsLineBreakByte(text[i]) ? 1 : 0;
    }
    return breaks;
}

size_t CountLines(std::string_view text) {
    size_t breaks = 0;
    size_t i = 0;
    bool afterCr = false;
#if defined(__SSE2__)
    // Each byte is looked at with the one before it: an LF right after a CR ends no line.
    if (!text.empty()) {
        breaks += IsLineBreakByte(text[0]) ? 1 : 0;
        i = 1;
        breaks += CountVectors(text.data(), i, text.size(), [](const char* at) {
            const __m128i cr = _mm_set1_epi8('\r');
            const __m128i bytes = Load(at);
            const __m128i afterCrs = _mm_cmpeq_epi8(Load(at - 1), cr);
            return _mm_or_si128(
                _mm_cmpeq_epi8(bytes, cr),
                _mm_andnot_si128(afterCrs, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        });
        afterCr = text[i - 1] == '\r';
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; text.size() - i >= 8; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            const std::uint64_t cr = BytesEqual(word, '\r');
            const std::uint64_t lf = BytesEqual(word, '\n');
            // A CR LF pair is one line end: an LF right after a CR, in this word or the last.
            const std::uint64_t pairs = lf & ((cr << 8) | (afterCr ? 0x80 : 0));
            breaks += CountMarked(cr | (lf & ~pairs));
            afterCr = (cr >> 63) != 0;
        }
    }
    for (; i < text.size(); ++i) {
        breaks += text[i] == '\r' || (text[i] == '\n' && !afterCr);
        afterCr = text[i] == '\r';
    }
    const bool openLast = !text.empty() && text.back() != '\r' && text.back() != '\n';
    return breaks + (openLast ? 1 : 0);
}

} // namespace cmq
