#include "fuzz_check.h"
#include "text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Writes cp in exactly length bytes, overlong when cp needs fewer; no check on cp.
std::string EncodeIn(char32_t cp, int length) {
    static constexpr unsigned char LeadMarks[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    std::string out(static_cast<size_t>(length), '\0');
    for (int i = length - 1; i > 0; --i) {
        out[static_cast<size_t>(i)] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    out[0] = static_cast<char>(length == 1 ? cp : (LeadMarks[length] | cp));
    return out;
}

int ShortestLength(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

std::uint32_t Number(const std::uint8_t* data, std::size_t size) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i) {
        n = (n << 8) | data[i];
    }
    return n;
}

// A form no encoder writes, chosen by n: overlong, a surrogate, or past U+10FFFF in four bytes.
std::string ForbiddenForm(std::uint32_t n) {
    switch (n % 3) {
    case 0: {
        const int length = 2 + static_cast<int>((n >> 2) % 3);
        const char32_t limits[] = {0x80, 0x800, 0x10000};
        return EncodeIn((n >> 4) % limits[length - 2], length);
    }
    case 1:
        return EncodeIn(0xD800 + (n >> 2) % 0x800, 3);
    default:
        return EncodeIn(0x110000 + (n >> 2) % (0x200000 - 0x110000), 4);
    }
}

// A code point that UTF-8 may carry, chosen by n.
char32_t ValidCodePoint(std::uint32_t n) {
    const char32_t cp = n % 0x110000;
    return (cp >= 0xD800 && cp <= 0xDFFF) ? cp - 0x800 : cp;
}

} // namespace

// Every byte of the code page survives UTF-8 and back; any bytes read as UTF-8 give at most one
// character each, and an ASCII byte always starts afresh; a form no encoder writes gives a '?'
// for each of its bytes and never a character of its own; a valid form gives its character.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(cmq::Utf8ToCp1252(cmq::Cp1252ToUtf8(bytes)) == bytes);

    const std::string read = cmq::Utf8ToCp1252(bytes);
    FUZZ_CHECK(read.size() <= bytes.size());
    const std::size_t cut = size == 0 ? 0 : data[0] % size;
    if (size > 0 && data[cut] < 0x80) {
        FUZZ_CHECK(read ==
                   cmq::Utf8ToCp1252(bytes.substr(0, cut)) + cmq::Utf8ToCp1252(bytes.substr(cut)));
    }

    const std::uint32_t n = Number(data, size);
    const std::string forbidden = ForbiddenForm(n);
    FUZZ_CHECK(cmq::Utf8ToCp1252("<" + forbidden + ">") ==
               "<" + std::string(forbidden.size(), '?') + ">");

    const char32_t cp = ValidCodePoint(n);
    const std::string valid = EncodeIn(cp, ShortestLength(cp));
    FUZZ_CHECK(cmq::Utf8ToCp1252(valid + ">") == std::string(1, cmq::CodePointToCp1252(cp)) + ">");
    return 0;
}
