#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace cmq {

// The words of a finding. A long script has a finding on most of its lines, and nearly all of
// them say one of a few sentences: a fixed sentence is pointed at, and a made one is held once,
// with a count of its holders in front of it, by every copy of it. So copying a finding never
// copies its words, and a finding takes no more room than a view of them.
class FindingText {
  public:
    FindingText() = default;
    FindingText(std::string_view text) {
        const std::uint32_t size = SizeOf(text);
        if (size != 0) {
            char* const block = static_cast<char*>(::operator new(sizeof(Holders) + text.size()));
            new (block) Holders(1);
            std::memcpy(block + sizeof(Holders), text.data(), text.size());
            data_ = block + sizeof(Holders);
            size_ = size;
            owned_ = true;
        }
    }
    FindingText(const std::string& text) : FindingText(std::string_view(text)) {}
    FindingText(const char* text) : FindingText(std::string_view(text)) {}
    FindingText(const FindingText& other)
        : data_(other.data_), size_(other.size_), owned_(other.owned_) {
        if (owned_) {
            HoldersOfWords()->fetch_add(1, std::memory_order_relaxed);
        }
    }
    FindingText(FindingText&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(other.size_), owned_(other.owned_) {
        other.size_ = 0;
        other.owned_ = false;
    }
    FindingText& operator=(FindingText other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(owned_, other.owned_);
        return *this;
    }
    ~FindingText() {
        if (owned_ && HoldersOfWords()->fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Holders* const holders = HoldersOfWords();
            holders->~Holders();
            ::operator delete(static_cast<void*>(holders));
        }
    }

    // Words that last as long as the program does, as a string literal's: not copied.
    static FindingText Fixed(std::string_view text) {
        FindingText fixed;
        fixed.data_ = text.data();
        fixed.size_ = SizeOf(text);
        return fixed;
    }

    std::string_view View() const { return {data_, size_}; }
    operator std::string_view() const { return View(); }

    // One for each kind of text compared with, so that none has to be converted first.
    friend bool operator==(const FindingText& a, const FindingText& b) {
        return a.View() == b.View();
    }
    friend bool operator==(const FindingText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const FindingText& a, const std::string& b) { return a.View() == b; }
    friend bool operator==(const FindingText& a, const char* b) { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const FindingText& text) {
        return out << text.View();
    }

  private:
    using Holders = std::atomic<size_t>;
    static_assert(alignof(Holders) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    static std::uint32_t SizeOf(std::string_view text) {
        if (text.size() > UINT32_MAX) {
            throw std::length_error("a finding's words past 4 GiB");
        }
        return static_cast<std::uint32_t>(text.size());
    }

    Holders* HoldersOfWords() const {
        return std::launder(reinterpret_cast<Holders*>(const_cast<char*>(data_) - sizeof(Holders)));
    }

    const char* data_ = nullptr;
    std::uint32_t size_ = 0; // the words are read from files of at most 64 MiB
    bool owned_ = false;
};

} // namespace cmq
