/*
 * Converts text between CP932 and UTF-8 with iconv, passing through a 256-byte buffer. Output
 * already produced is kept whenever iconv stops. If iconv cannot open the pair, the input comes
 * back unchanged.
 */
#include "base/sjis.h"
#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {
std::string Convert(std::string_view In, const char* To, const char* From, bool FromUtf8) {
    std::string Out;
    iconv_t Cd = iconv_open(To, From);
    if (Cd == iconv_t(-1)) return std::string(In);
    char* Src = const_cast<char*>(In.data());
    size_t SrcLeft = In.size();
    char Buffer[256];
    while (SrcLeft > 0) {
        char* Dst = Buffer;
        size_t DstLeft = sizeof Buffer;
        const size_t R = iconv(Cd, &Src, &SrcLeft, &Dst, &DstLeft);
        Out.append(Buffer, size_t(Dst - Buffer));
        if (R != size_t(-1)) continue;
        // E2BIG only means the buffer filled; what was converted was just appended, so the loop
        // runs again.
        if (errno == E2BIG) continue;
        // EILSEQ or a truncated sequence at the end: one character becomes "?".
        Out.push_back('?');
        // A CP932 source skips one byte. A UTF-8 source also skips the continuation bytes, so a
        // bad multibyte character yields a single "?".
        do {
            ++Src;
            --SrcLeft;
        } while (FromUtf8 && SrcLeft > 0 && (uint8_t(*Src) & 0xC0) == 0x80);
    }
    char* Dst = Buffer;
    size_t DstLeft = sizeof Buffer;
    // The call with null input flushes any pending shift state into the buffer.
    iconv(Cd, nullptr, nullptr, &Dst, &DstLeft);
    Out.append(Buffer, size_t(Dst - Buffer));
    iconv_close(Cd);
    return Out;
}
}

std::string Utf8FromSjis(std::string_view Sjis) { return Convert(Sjis, "UTF-8", "CP932", false); }

std::string SjisFromUtf8(std::string_view Utf8) { return Convert(Utf8, "CP932", "UTF-8", true); }
