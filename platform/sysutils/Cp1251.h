#pragma once
// Windows-1251 <-> UTF-8. Device names, labels inside series data and old settings files
// arrive as Windows-1251 bytes; everything in memory is UTF-8.
#include <string>
#include <string_view>

// Every byte has a character (0x98, unassigned in the code page, becomes U+0098 so that a
// round trip keeps it).
std::string Cp1251ToUtf8(std::string_view cp1251);

// False when the text is not valid UTF-8 or holds a character the code page lacks; such a
// character is written as '?' and the conversion goes on, so `out` is always complete.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

// True when the whole text is well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view text);

// True when every character of the UTF-8 text has a Windows-1251 byte.
bool FitsCp1251(std::string_view utf8);
