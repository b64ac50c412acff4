#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace cmq {

// The console takes command names in any case, and only ASCII letters have one.
inline bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [&lower](char a, char b) { return lower(a) == lower(b); });
}

// An argument as the console's tokenizer leaves it: the double quotes are gone.
inline std::string WithoutQuotes(std::string_view s) {
    std::string out(s);
    std::erase(out, '"');
    return out;
}

// Hands use the argument WithoutQuotes gives, as a view: nearly every argument has its quotes
// at its two ends only, and then it is the bytes between them.
template <class Use> void UseWithoutQuotes(std::string_view s, Use use) {
    const bool ends = s.size() >= 2 && s.front() == '"' && s.back() == '"';
    const std::string_view inner = ends ? s.substr(1, s.size() - 2) : s;
    if (inner.find('"') == std::string_view::npos) {
        use(inner);
    } else {
        use(std::string_view(WithoutQuotes(s)));
    }
}

} // namespace cmq
