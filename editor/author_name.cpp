#include "editor/author_name.h"
#include <cstdint>

namespace {

bool Printable(uint8_t First) { return First >= 32 && First <= 126; }

}  // namespace

std::string PrintableAuthor(const std::string& Text, std::string& Dropped)
{
    std::string Kept;
    Dropped.clear();
    for (size_t I = 0; I < Text.size();) {
        size_t End = I + 1;
        while (End < Text.size() && (uint8_t(Text[End]) & 0xC0) == 0x80)
            ++End;
        const std::string Character = Text.substr(I, End - I);
        if (Printable(uint8_t(Character[0])))
            Kept += Character;
        else if (Dropped.find(Character) == std::string::npos)
            Dropped += Character;
        I = End;
    }
    return Kept;
}

std::string AuthorNote(const std::string& Dropped)
{
    std::string Shown;
    for (const char C : Dropped)
        if (uint8_t(C) >= 0x80)
            Shown += C;
    if (!Shown.empty())
        return "「" + Shown + "」は半角ではありません";
    return Dropped.empty() ? "" : "タブや改行などは使えません";
}
