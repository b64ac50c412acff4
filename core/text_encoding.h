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
// Malformed UTF-8 sequences become '?', one for each byte that cannot start a character.
std::string Utf8ToCp1252(std::string_view utf8);

} // namespace cmq
