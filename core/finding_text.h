#pragma once

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace cmq {

// The words of a finding. A long script has a finding on most of its lines, and nearly all of
// them say one of a few sentences: a fixed sentence is pointed at, and a made one is shared by
// every copy of it, so that copying a finding never copies its words.
class FindingText {
  public:
    FindingText() = default;
    FindingText(std::string_view text) {
        if (!text.empty()) {
            auto owned = std::make_shared_for_overwrite<char[]>(text.size());
            std::memcpy(owned.get(), text.data(), text.size());
            view_ = {owned.get(), text.size()};
            owned_ = std::move(owned);
        }
    }
    FindingText(const std::string& text) : FindingText(std::string_view(text)) {}
    FindingText(const char* text) : FindingText(std::string_view(text)) {}

    // Words that last as long as the program does, as a string literal's: not copied.
    static FindingText Fixed(std::string_view text) {
        FindingText fixed;
        fixed.view_ = text;
        return fixed;
    }

    std::string_view View() const { return view_; }
    operator std::string_view() const { return view_; }

    // One for each kind of text compared with, so that none has to be converted first.
    friend bool operator==(const FindingText& a, const FindingText& b) {
        return a.view_ == b.view_;
    }
    friend bool operator==(const FindingText& a, std::string_view b) { return a.view_ == b; }
    friend bool operator==(const FindingText& a, const std::string& b) { return a.view_ == b; }
    friend bool operator==(const FindingText& a, const char* b) { return a.view_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const FindingText& text) {
        return out << text.view_;
    }

  private:
    std::shared_ptr<const char[]> owned_;
    std::string_view view_;
};

} // namespace cmq
