/*
 * Hashes a stage set into a 16-digit hex text and checks that text against a list of data
 * versions. StageSetDigest runs 64-bit FNV-1a over the stage count and then, for each stage in
 * order, over the length and bytes of its encoded map, so a reordered, added or edited stage
 * changes the hashed input. StageSetVersionProblem parses the version list into a map, compares
 * the given version and digest with it, and returns an empty string on a match or a message naming
 * the next free version.
 */
#include "tools/content/stage_set.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

// FNV-1a, 64 bits.
void Mix(uint64_t& H, const std::vector<uint8_t>& Bytes)
{
    // XOR the byte in, then multiply by the FNV prime; the order of bytes matters.
    for (uint8_t B : Bytes)
        H = (H ^ B) * 0x100000001B3ull;
}

std::vector<uint8_t> SizeBytes(size_t N)
{
    // The low four bytes, least significant first; counts at or above 2^32 lose their high bits.
    return {uint8_t(N), uint8_t(N >> 8), uint8_t(N >> 16), uint8_t(N >> 24)};
}

// The manifest line for a version, quoted; appended piece by piece, as GCC's -O3
// raises a false -Wrestrict on a chain of operator+ starting from a literal.
std::string QuotedLine(int32_t Version, const std::string& Digest)
{
    std::string Line = "\"";
    Line += std::to_string(Version);
    Line += ' ';
    Line += Digest;
    Line += '"';
    return Line;
}

} // namespace

std::string StageSetDigest(const std::vector<TStageMap>& Stages)
{
    // The FNV-1a offset basis. Hashing each map's length before its bytes keeps apart two sets
    // whose bytes join up the same but split differently.
    uint64_t H = 0xCBF29CE484222325ull;
    Mix(H, SizeBytes(Stages.size()));
    for (const TStageMap& S : Stages) {
        const std::vector<uint8_t> Bytes = EncodeStageMap(S);
        Mix(H, SizeBytes(Bytes.size()));
        Mix(H, Bytes);
    }
    char Text[17];
    // Sixteen zero-padded hex digits plus the terminator fill Text exactly, so the digest always
    // has the same width.
    std::snprintf(Text, sizeof Text, "%016llx", static_cast<unsigned long long>(H));
    return Text;
}

std::string StageSetVersionProblem(int32_t Version, const std::string& Digest, const std::string& Versions,
                                   const std::string& VersionsPath)
{
    std::map<int32_t, std::string> Given;
    std::istringstream In(Versions);
    std::string L;
    // Line counts every line, blank and comment ones included, so messages point at the real line
    // of the file.
    for (int Line = 1; std::getline(In, L); ++Line) {
        std::istringstream W(L);
        std::string First, D, Extra;
        // Blank lines fail the read and are skipped, as are lines whose first word starts with
        // '#'.
        if (!(W >> First) || First[0] == '#')
            continue;
        int32_t V = 0;
        try {
            // A first word that is not a number, or is out of range, throws and is reported as a
            // format error.
            V = std::stoi(First);
        } catch (...) {
            return VersionsPath + ":" + std::to_string(Line) + ": expected VERSION DIGEST";
        }
        // Exactly two words are accepted: a missing digest or a third word is an error.
        if (!(W >> D) || W >> Extra)
            return VersionsPath + ":" + std::to_string(Line) + ": expected VERSION DIGEST";
        if (!Given.emplace(V, D).second)
            return VersionsPath + ":" + std::to_string(Line) + ": version " + First + " listed twice";
    }
    // One past the larger of Version and the highest listed version; e.g. Version 3 with versions
    // 1..5 listed gives 6.
    const int32_t Next = std::max(Version, Given.empty() ? Version : Given.rbegin()->first) + 1;
    const std::string Todo = ": set A_VERSION in manifest.txt to " + std::to_string(Next) + " and add the line " +
                             QuotedLine(Next, Digest) + " to " + VersionsPath +
                             ", so that the game refuses a save file of the old stages instead of showing it "
                             "against the new ones";
    auto It = Given.find(Version);
    // A version above every listed one, or any version when the list is empty, is taken as new:
    // only its line needs adding, with no bump.
    if (It == Given.end() && (Given.empty() || Version > Given.rbegin()->first))
        return "data version " + std::to_string(Version) + " is not in " + VersionsPath + ": add the line " +
               QuotedLine(Version, Digest) + " to it";
    // Below the highest listed version but absent from the list, so the stages must get a fresh
    // version.
    if (It == Given.end())
        return "data version " + std::to_string(Version) + " is not in " + VersionsPath + Todo;
    // The version is listed with another digest: the stages changed without a version bump.
    if (It->second != Digest)
        return "the stages changed (their digest is " + Digest + ", data version " + std::to_string(Version) +
               " was given to " + It->second + ")" + Todo;
    return "";
}
