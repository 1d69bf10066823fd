#pragma once
#include <string>
#include <string_view>

// Shift-JIS (code page 932) to UTF-8 and back; a byte or character that has no
// counterpart becomes "?".
std::string Utf8FromSjis(std::string_view Sjis);
std::string SjisFromUtf8(std::string_view Utf8);
