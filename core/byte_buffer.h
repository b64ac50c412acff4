#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace cmq {

// Bytes in one block that is never filled before use: a file read into it, or a text written
// into it, touches each page once, where a string sized first zero-fills it all.
class ByteBuffer {
  public:
    ByteBuffer() = default;

    const char* data() const { return bytes_.get(); }
    char* data() { return bytes_.get(); }
    size_t size() const { return size_; }
    size_t Capacity() const { return capacity_; }
    std::string_view View() const { return {bytes_.get(), size_}; }
    operator std::string_view() const { return View(); }

    // Room for capacity bytes in all, the bytes held kept.
    void Reserve(size_t capacity) {
        if (capacity <= capacity_) {
            return;
        }
        std::unique_ptr<char[]> grown(new char[capacity]); // left unset: written before read
        if (size_ > 0) {
            std::memcpy(grown.get(), bytes_.get(), size_);
        }
        bytes_ = std::move(grown);
        capacity_ = capacity;
    }
    // Grows or cuts the bytes held; grown ones are unset until the caller writes them.
    void Resize(size_t size) {
        Grow(size);
        size_ = size;
    }
    void Append(std::string_view bytes) {
        Grow(size_ + bytes.size());
        if (!bytes.empty()) {
            std::memcpy(bytes_.get() + size_, bytes.data(), bytes.size());
        }
        size_ += bytes.size();
    }

  private:
    // Doubling, so that a buffer filled piece by piece is copied a few times only.
    void Grow(size_t size) {
        if (size > capacity_) {
            Reserve(std::max(size, 2 * capacity_));
        }
    }

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace cmq
