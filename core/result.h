#pragma once

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace cmq {

// A failure the caller can show: a stable number and a readable description.
struct Error {
    int Number = 0;
    std::string Description;
};

// Numbers of the failures that are ours rather than the operating system's.
namespace ErrorNumber {
inline constexpr int TooManyLines = 1001;
inline constexpr int NotRegularFile = 1002;
inline constexpr int FileTooLarge = 1003;
inline constexpr int OutOfMemory = 1004;
} // namespace ErrorNumber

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
