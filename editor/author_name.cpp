/*
 * These functions reduce a UTF-8 author name to the bytes 32 to 126, turn no-break spaces into
 * blanks and collect everything else, then word the note shown to the author. Characters splits
 * text into whole characters by their continuation bytes and decodes each code point.
 * PrintableAuthor and AddDropped work on those pieces. AuthorNote then sorts the dropped
 * characters into ones that can be shown in brackets and unseen ones named by code. Dropped holds
 * each character once, in the order first met.
 */
#include "editor/author_name.h"
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Only the first byte is tested. The lead byte of a multi-byte character is 0xC0 or above, so such
// a character never passes.
bool Printable(uint8_t First) { return First >= 32 && First <= 126; }

// The UTF-8 characters of Text, each with its code point.
struct TCharacter {
    std::string Bytes;
    char32_t Code;
};

std::vector<TCharacter> Characters(const std::string& Text)
{
    std::vector<TCharacter> Result;
    for (size_t I = 0; I < Text.size();) {
        // A piece is one byte plus the 10xxxxxx bytes after it. Nothing is validated, so a stray
        // continuation byte joins whatever precedes it.
        size_t End = I + 1;
        while (End < Text.size() && (uint8_t(Text[End]) & 0xC0) == 0x80)
            ++End;
        const uint8_t First = uint8_t(Text[I]);
        // Lead keeps the payload bits of the first byte: 3 for a 4-byte lead, 4 for a 3-byte lead,
        // 5 for a 2-byte lead, 7 otherwise. For example, "é" is C3 A9; C3 & 0x1F = 3, and 3 << 6 |
        // 0x29 = 0xE9.
        const int Lead = First >= 0xF0 ? 0x07 : First >= 0xE0 ? 0x0F : First >= 0xC0 ? 0x1F : 0x7F;
        char32_t Code = First & Lead;
        for (size_t K = I + 1; K < End; ++K)
            Code = Code << 6 | (uint8_t(Text[K]) & 0x3F);
        Result.push_back({Text.substr(I, End - I), Code});
        I = End;
    }
    return Result;
}

bool NoBreakSpace(char32_t Code) { return Code == 0xA0 || Code == 0x202F; }

// Controls, format characters, spaces other than the ideographic one, fillers and
// variation selectors: nothing a reader sees between brackets.
bool Unseen(char32_t Code)
{
    static const char32_t Ranges[][2] = {
        {0x80, 0xA0},      {0xAD, 0xAD},       {0x34F, 0x34F},     {0x61C, 0x61C},   {0x115F, 0x1160},
        {0x17B4, 0x17B5},  {0x180B, 0x180F},   {0x2000, 0x200F},   {0x2028, 0x202F}, {0x205F, 0x206F},
        {0x3164, 0x3164},  {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    // The ranges are inclusive and scanned in order.
    for (const auto& R : Ranges)
        if (Code >= R[0] && Code <= R[1])
            return true;
    return false;
}

}  // namespace

void AddDropped(std::string& Dropped, const std::string& More)
{
    // A character counts as held when its bytes occur anywhere in Dropped.
    for (const TCharacter& C : Characters(More))
        if (Dropped.find(C.Bytes) == std::string::npos)
            Dropped += C.Bytes;
}

std::string PrintableAuthor(const std::string& Text, std::string& Dropped)
{
    std::string Kept;
    // Dropped starts empty on each call, so it describes only this Text.
    Dropped.clear();
    for (const TCharacter& C : Characters(Text)) {
        // The no-break space is tested first because it is multi-byte and would otherwise be
        // dropped.
        if (NoBreakSpace(C.Code))
            Kept += ' ';
        else if (Printable(uint8_t(C.Bytes[0])))
            Kept += C.Bytes;
        else
            AddDropped(Dropped, C.Bytes);
    }
    return Kept;
}

std::string AuthorNote(const std::string& Dropped)
{
    std::string Shown, Codes;
    for (const TCharacter& C : Characters(Dropped)) {
        // ASCII entries, which are only bytes below 32 or 127, are left to the last message.
        if (C.Code < 0x80)
            continue;
        if (Unseen(C.Code)) {
            char Code[16];
            std::snprintf(Code, sizeof Code, "U+%04X", unsigned(C.Code));
            // Every code gets a leading separator.
            Codes += "、" + std::string(Code);
        } else {
            Shown += C.Bytes;
        }
    }
    if (!Shown.empty())
        return "「" + Shown + "」" + Codes + "は半角ではありません";
    if (!Codes.empty())
        return Codes.substr(std::string("、").size()) + "は半角ではありません";
    // An empty Dropped gives an empty note; a Dropped holding only ASCII controls gives the fixed
    // message.
    return Dropped.empty() ? "" : "タブや改行などは使えません";
}
