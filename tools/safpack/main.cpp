// safpack OUTPUT LIST
// Builds an archive from a list file. Each line of the list names one entry:
//   NAME KIND FORM PATH
// FORM is "raw" (the file's bytes as they are) or "sound" (a RIFF WAVE file, stored in
// the archive's sound form). PATH is the rest of the line, relative to the list's folder.
// Blank lines and lines starting with '#' are skipped. Later entries win over earlier
// ones of the same name when the archive is read.
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/cli/tool_cli.h"
#include "tools/safpack/saf_writer.h"

namespace {

std::vector<TSafSource> ReadList(const std::string& ListPath)
{
    std::istringstream In(ReadToolFile(ListPath));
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
        const std::string Bytes = ReadToolFile(Path);
        std::vector<uint8_t> Data(Bytes.begin(), Bytes.end());
        Entries.push_back(Form == "sound" ? SafSoundSource(Name, Kind, std::move(Data))
                                          : TSafSource{Name, Kind, std::move(Data)});
    }
    return Entries;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool({"safpack", "OUTPUT LIST", 2, 2}, argc, argv, [](const std::vector<std::string>& Args) {
        std::vector<TSafSource> Entries = ReadList(Args[1]);
        WriteSafFile(Args[0], Entries);
        std::printf("%s: %zu entries\n", Args[0].c_str(), Entries.size());
        return 0;
    });
}
