#pragma once

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace cmq {

// Numbers of the failures that are ours rather than the operating system's; every one is
// above 1000, clear of the system's errno values.
enum class ErrorNumber : int {
    TooManyLines = 1001,
    NotRegularFile = 1002,
    FileTooLarge = 1003,
    OutOfMemory = 1004,
    // A script saved as a chain of files.
    ChainNameNotRunnable = 1010,
    ChainLineTooLong = 1011,
    // A key-stepped script.
    KeyNotBindable = 1020,
    NoFrameToStep = 1021,
    // An animated image.
    ExportCancelled = 1101,
    ExportUnknownFormat = 1102,
    NothingToExport = 1103,
    ExportBadScale = 1104,
    ExportTooWide = 1105,
    ExportEncoderFailed = 1106,
};

constexpr int NumberOf(ErrorNumber own) {
    return static_cast<int>(own);
}

// An Error's number is one of ours or the system's errno value.
constexpr bool operator==(int number, ErrorNumber own) {
    return number == NumberOf(own);
}

// A failure the caller can show: a stable number and a readable description.
struct Error {
    Error() = default;
    Error(int systemNumber, std::string description)
        : Number(systemNumber), Description(std::move(description)) {}
    Error(ErrorNumber own, std::string description)
        : Number(NumberOf(own)), Description(std::move(description)) {}

    int Number = 0;
    std::string Description;
};

// Ours carry their whole meaning in the description; the system's also need their number.
inline bool IsOwnError(const Error& error) {
    return error.Number > 1000;
}

template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const Error& error() const { return std::get<Error>(state_); }

  private:
    std::variant<T, Error> state_;
};

// The outcome of an operation that yields nothing but may fail.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

  private:
    std::optional<Error> error_;
};

inline constexpr const char* OutOfMemoryText = "Out of memory.";

// Runs fn; memory running out inside it becomes an error the caller shows, not the end of the
// program.
template <class F> auto CatchOutOfMemory(F&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return Error{ErrorNumber::OutOfMemory, OutOfMemoryText};
}

} // namespace cmq
