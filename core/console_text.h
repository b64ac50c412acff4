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

} // namespace cmq
