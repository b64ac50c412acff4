#pragma once

#include <string>
#include <string_view>

namespace cmq {

// Text meets the outside world (windows, terminal) in Windows-1252. The five bytes that the
// code page leaves undefined map to the control characters of the same number, so every byte
// survives a round trip.
char32_t Cp1252ToCodePoint(unsigned char byte);
// A character the code page cannot hold becomes '?'.
char CodePointToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view bytes);
// Cp1252ToUtf8 of bytes, put at the end of out.
void AppendCp1252AsUtf8(std::string& out, std::string_view bytes);
// A malformed or forbidden sequence (overlong, a surrogate, past U+10FFFF) gives a '?' for each
// of its bytes.
std::string Utf8ToCp1252(std::string_view utf8);
// True when utf8 holds a sequence of the right shape that no valid encoder writes: an overlong
// form, a surrogate or a code point past U+10FFFF. Other malformed bytes do not count.
bool HoldsForbiddenUtf8(std::string_view utf8);

} // namespace cmq
