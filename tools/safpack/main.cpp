// safpack OUTPUT LIST
// Builds an archive from a list file. Each line of the list names one entry:
//   NAME KIND FORM PATH
// FORM is "raw" (the file's bytes as they are) or "sound" (a RIFF WAVE file, stored in
// the archive's sound form). PATH is the rest of the line, relative to the list's folder.
// Blank lines and lines starting with '#' are skipped. Later entries win over earlier
// ones of the same name when the archive is read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/safpack/saf_writer.h"

namespace {

std::vector<uint8_t> ReadWholeFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot open " + Path);
    std::vector<uint8_t> Data((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    if (In.bad())
        throw std::runtime_error("cannot read " + Path);
    return Data;
}

std::vector<TSafSource> ReadList(const std::string& ListPath)
{
    std::ifstream In(ListPath);
    if (!In)
        throw std::runtime_error("cannot open " + ListPath);
    size_t Slash = ListPath.rfind('/');
    std::string Folder = Slash == std::string::npos ? "" : ListPath.substr(0, Slash + 1);
    std::vector<TSafSource> Entries;
    std::string Line;
    for (int LineNo = 1; std::getline(In, Line); ++LineNo) {
        if (Line.empty() || Line[0] == '#' || Line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream Fields(Line);
        std::string Name, Kind, Form, Path;
        Fields >> Name >> Kind >> Form >> std::ws;
        std::getline(Fields, Path);
        while (!Path.empty() && (Path.back() == '\r' || Path.back() == ' ' || Path.back() == '\t'))
            Path.pop_back();
        std::string Where = ListPath + ":" + std::to_string(LineNo) + ": ";
        if (Path.empty() || (Form != "raw" && Form != "sound"))
            throw std::runtime_error(Where + "expected NAME KIND raw|sound PATH");
        if (Path[0] != '/')
            Path = Folder + Path;
        std::vector<uint8_t> Data = ReadWholeFile(Path);
        Entries.push_back(Form == "sound" ? SafSoundSource(Name, Kind, std::move(Data))
                                          : TSafSource{Name, Kind, std::move(Data)});
    }
    return Entries;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: safpack OUTPUT LIST\n");
        return 2;
    }
    try {
        std::vector<TSafSource> Entries = ReadList(argv[2]);
        WriteSafFile(argv[1], Entries);
        std::printf("%s: %zu entries\n", argv[1], Entries.size());
    } catch (const std::exception& E) {
        std::fprintf(stderr, "safpack: %s\n", E.what());
        return 1;
    }
    return 0;
}
