#pragma once
// UTF-8 <-> UTF-16 for the wide-string tags of the component stream.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv_text {
// Invalid UTF-8 bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// Decodes one code point at i (advancing i); invalid bytes give U+FFFD and advance by one.
char32_t NextCodePoint(std::string_view utf8, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
}  // namespace kiv_text
