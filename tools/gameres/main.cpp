// mirvo_gameres OUT.cpp: writes the game program's resource table.
#include <string>
#include <vector>

#include "tools/cli/tool_cli.h"
#include "tools/gameres/program_resources.h"

int main(int Argc, char** Argv) {
    return RunTool({"mirvo_gameres", "OUT.cpp", 1, 1}, Argc, Argv, [](const std::vector<std::string>& Args) {
        WriteToolFile(Args[0], ResourceTableSource(ProgramResources()));
        return 0;
    });
}
