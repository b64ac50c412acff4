#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace cmq {
namespace fs = std::filesystem;
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

Error ErrnoError(int number) {
    return {number, std::strerror(number)};
}

Error ErrorOf(const std::error_code& ec) {
    return {ec.value(), ec.message()};
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Follows links, so that saving through a link replaces the file it points to.
fs::path ResolveTarget(const std::string& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? fs::path(path) : resolved;
}

Status WriteAll(std::FILE* f, std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        return ErrnoError(errno ? errno : EIO);
    }
    if (std::fflush(f) != 0) {
        return ErrnoError(errno ? errno : EIO);
    }
    return {};
}

Status WriteInPlace(const fs::path& target, std::string_view bytes) {
    errno = 0;
    FilePtr f(std::fopen(target.c_str(), "wb"));
    if (!f) {
        return ErrnoError(errno ? errno : EIO);
    }
    Status written = WriteAll(f.get(), bytes);
    if (std::fclose(f.release()) != 0 && written) {
        return ErrnoError(errno ? errno : EIO);
    }
    return written;
}

std::string TemporaryName(const fs::path& target) {
    static std::mt19937 random{std::random_device{}()};
    return target.string() + ".tmp" + std::to_string(random() % 1'000'000);
}

} // namespace

bool FileExists(const std::string& path) {
    if (path.empty() || IsFolder(path)) {
        return false;
    }
    FilePtr f(std::fopen(path.c_str(), "rb"));
    return f != nullptr;
}

Result<std::string> ReadWholeFile(const std::string& path) {
    if (IsFolder(path)) {
        return ErrnoError(EISDIR);
    }
    errno = 0;
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        return ErrnoError(errno ? errno : ENOENT);
    }
    std::string content;
    char buffer[1 << 16];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        content.append(buffer, got);
    }
    if (std::ferror(f.get())) {
        return ErrnoError(errno ? errno : EIO);
    }
    return content;
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const fs::path target = ResolveTarget(path);
    std::error_code ec;
    const auto status = fs::status(target, ec);
    if (fs::is_directory(status)) {
        return ErrnoError(EISDIR);
    }
    // A device or pipe cannot be replaced; it is written as it stands.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return WriteInPlace(target, bytes);
    }
    std::string temporary;
    FilePtr f;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        temporary = TemporaryName(target);
        errno = 0;
        f.reset(std::fopen(temporary.c_str(), "wbx"));
        if (!f && errno != EEXIST) {
            return ErrnoError(errno ? errno : EIO);
        }
    }
    if (!f) {
        return ErrnoError(EEXIST);
    }
    if (fs::exists(status)) {
        fs::permissions(temporary, status.permissions(), ec);
    }
    Status written = WriteAll(f.get(), bytes);
    if (std::fclose(f.release()) != 0 && written) {
        written = ErrnoError(errno ? errno : EIO);
    }
    if (written) {
        fs::rename(temporary, target, ec);
        if (ec) {
            written = ErrorOf(ec);
        }
    }
    if (!written) {
        fs::remove(temporary, ec);
    }
    return written;
}

bool LineReader::Next(std::string_view& line) {
    if (AtEnd()) {
        return false;
    }
    const size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
        line = text_.substr(pos_);
        pos_ = text_.size();
        return true;
    }
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
    }
    return true;
}

} // namespace cmq
