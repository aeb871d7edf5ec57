#pragma once
// The one UTF-8 codec: code points, and UTF-16 for the wide-string tags of component streams.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv_text {
// Decodes one code point at i. False for malformed input: i is then past the whole
// sequence when it was complete (overlong, surrogate, beyond U+10FFFF), else past the first
// byte (a stray or truncated sequence).
bool DecodeUtf8(std::string_view utf8, size_t& i, char32_t& cp);
// As DecodeUtf8, with U+FFFD for malformed input.
char32_t NextCodePoint(std::string_view utf8, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
// Invalid UTF-8 bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
}  // namespace kiv_text
