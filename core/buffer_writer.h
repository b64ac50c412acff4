#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cmq {

// Puts bytes into a string that already has room for them, without a string's checks. The small
// fixed copies use the compiler's own memcpy: _FORTIFY_SOURCE's wrapper kept them from becoming
// plain moves, and a few bytes of a known count it has nothing to check on.
class BufferWriter {
  public:
    explicit BufferWriter(char* at) : at_(at) {}
    void Put(std::string_view bytes) {
        const size_t n = bytes.size();
        // Most pieces are a few bytes: two overlapping words copy them without a library call.
        if (n >= 16 && n <= 32) {
            Copy16(at_, bytes.data());
            Copy16(at_ + n - 16, bytes.data() + n - 16);
        } else if (n >= 8 && n < 16) {
            __builtin_memcpy(at_, bytes.data(), 8);
            __builtin_memcpy(at_ + n - 8, bytes.data() + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            __builtin_memcpy(at_, bytes.data(), 4);
            __builtin_memcpy(at_ + n - 4, bytes.data() + n - 4, 4);
        } else if (n > 0 && n < 4) {
            at_[0] = bytes[0];
            at_[n / 2] = bytes[n / 2];
            at_[n - 1] = bytes[n - 1];
        } else if (n > 0) {
            std::memcpy(at_, bytes.data(), n);
        }
        at_ += n;
    }
    char* At() const { return at_; }

  private:
    static void Copy16(char* to, const char* from) {
        std::uint64_t words[2];
        __builtin_memcpy(words, from, sizeof words);
        __builtin_memcpy(to, words, sizeof words);
    }

    char* at_;
};

} // namespace cmq
