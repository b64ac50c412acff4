#include "text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace cmq {
namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their own number.
constexpr std::array<char32_t, 32> HighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The smallest code point each sequence length may carry; below it the form is overlong.
constexpr std::array<char32_t, 4> ShortestFormStart{0, 0x80, 0x800, 0x10000};

// Overlong forms, surrogates and code points past U+10FFFF: no valid encoder writes them, and
// an overlong one would smuggle a character (a NUL, a quote) past a check on the bytes.
bool IsForbidden(char32_t cp, int extra) {
    return cp < ShortestFormStart[static_cast<size_t>(extra)] || (cp >= 0xD800 && cp <= 0xDFFF) ||
           cp > 0x10FFFF;
}

enum class Utf8Form { Valid, Malformed, Forbidden };

struct Utf8Char {
    char32_t CodePoint = 0xFFFD;
    size_t Length = 1;
    Utf8Form Form = Utf8Form::Malformed;
};

// The UTF-8 character at pos; a malformed or forbidden one covers its first byte only.
Utf8Char ReadUtf8Char(std::string_view s, size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return {lead, 1, Utf8Form::Valid};
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return {};
    }
    if (pos + static_cast<size_t>(extra) >= s.size()) {
        return {};
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (IsForbidden(cp, extra)) {
        return {0xFFFD, 1, Utf8Form::Forbidden};
    }
    return {cp, static_cast<size_t>(extra) + 1, Utf8Form::Valid};
}

} // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return HighControls[byte - 0x80];
    }
    return byte;
}

char CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(cp);
    }
    for (size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == cp) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

namespace {

// The bytes from at on that are ASCII, looked for eight at a time.
size_t AsciiRun(std::string_view bytes, size_t at) {
    size_t end = at;
    for (uint64_t word = 0; end + sizeof word <= bytes.size(); end += sizeof word) {
        std::memcpy(&word, bytes.data() + end, sizeof word);
        if ((word & 0x8080808080808080u) != 0) {
            break;
        }
    }
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) {
        ++end;
    }
    return end - at;
}

} // namespace

void AppendCp1252AsUtf8(std::string& out, std::string_view bytes) {
    // ASCII is the same in both, and most texts hold little else: it is copied a run at a time.
    for (size_t at = 0; at < bytes.size();) {
        const size_t ascii = AsciiRun(bytes, at);
        out.append(bytes.data() + at, ascii);
        at += ascii;
        if (at < bytes.size()) {
            AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(bytes[at++])));
        }
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendCp1252AsUtf8(out, bytes);
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const Utf8Char c = ReadUtf8Char(utf8, pos);
        out += CodePointToCp1252(c.CodePoint);
        pos += c.Length;
    }
    return out;
}

bool HoldsForbiddenUtf8(std::string_view utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = ReadUtf8Char(utf8, pos);
        if (c.Form == Utf8Form::Forbidden) {
            return true;
        }
        pos += c.Length;
    }
    return false;
}

} // namespace cmq
