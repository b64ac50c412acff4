#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace cmq {

// The console takes command names in any case, and only ASCII letters have one.
inline bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    // Two bytes differing only in 0x20, one of them a letter, are that letter in both cases.
    const auto same = [](char a, char b) {
        const char folded = static_cast<char>(a | 0x20);
        return a == b || (folded >= 'a' && folded <= 'z' && folded == (b | 0x20));
    };
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), same);
}

// An argument as the console's tokenizer leaves it: the double quotes are gone.
inline std::string WithoutQuotes(std::string_view s) {
    std::string out(s);
    std::erase(out, '"');
    return out;
}

// What WithoutQuotes gives, as a view into s, when the quotes are at its two ends only (as in
// nearly every argument) or absent.
inline std::optional<std::string_view> ViewWithoutQuotes(std::string_view s) {
    const bool ends = s.size() >= 2 && s.front() == '"' && s.back() == '"';
    const std::string_view inner = ends ? s.substr(1, s.size() - 2) : s;
    return inner.find('"') == std::string_view::npos ? std::optional(inner) : std::nullopt;
}

// Hands use the argument WithoutQuotes gives, as a view.
template <class Use> void UseWithoutQuotes(std::string_view s, Use use) {
    if (const auto inner = ViewWithoutQuotes(s)) {
        use(*inner);
    } else {
        use(std::string_view(WithoutQuotes(s)));
    }
}

} // namespace cmq
