// Searches stages through the rules.
//
//   mirvo_solve [--ban WORDS] STAGE.txt [LIMIT]
//       The shortest clear and the shortest perfect clear of a stage text, as
//       solution lines, with the positions searched; WORDS bans moves (see TBan).
//       Exit status 0 cleared, 1 no clear, 2 bad input, 3 more positions than LIMIT.
//   mirvo_solve --survey STAGE.txt [LIMIT]
//       The same, then a search of every reachable position: whether an imperfect
//       clear exists, how many positions have no clear left, and the steps of the
//       stage's solution where a move on offer loses the clear or the perfect clear.
//   mirvo_solve --table STAGEDIR OUT.md [LIMIT]
//       Writes the search table of the stages. Exit status 0 written, 2 failed.
//
// LIMIT defaults to 20000000 positions.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/cli/tool_cli.h"
#include "tools/content/solver.h"
#include "tools/content/stage_table.h"
#include "tools/content/stage_text.h"

namespace {

constexpr size_t DefaultLimit = 20000000;

void PrintSolution(const char* What, const std::optional<TSolution>& S)
{
    if (!S) {
        std::printf("%s: none\n", What);
        return;
    }
    std::printf("%s: %zu moves, %zu positions\nsolution ", What, S->Moves.size(), S->Positions);
    for (uint8_t M : S->Moves)
        std::putchar("RLUD"[M]);
    std::printf("\n");
}

void PrintSteps(const char* What, const std::vector<int32_t>& Steps)
{
    std::printf("%s: %zu", What, Steps.size());
    for (size_t N = 0; N < Steps.size(); ++N)
        std::printf("%s%d", N ? ", " : " (", Steps[N]);
    std::printf("%s\n", Steps.empty() ? "" : ")");
}

const TToolUsage Usage{"mirvo_solve",
                       "[--ban WORDS | --survey] STAGE.txt [LIMIT] | --table STAGEDIR OUT.md [LIMIT]", 1, 4,
                       {"--ban", "--survey", "--table"}};

// LIMIT: a count of positions, or the default when not given.
size_t LimitArg(const std::vector<std::string>& Args, size_t At)
{
    if (At >= Args.size())
        return DefaultLimit;
    char* End = nullptr;
    const unsigned long long Limit = std::strtoull(Args[At].c_str(), &End, 10);
    if (Args[At].empty() || *End != '\0' || Limit == 0)
        throw std::runtime_error("not a count of positions: " + Args[At]);
    return size_t(Limit);
}

int Solve(const std::vector<std::string>& Args)
{
    size_t At = 0;
    TBan Ban;
    bool Survey = false;
    if (Args[At] == "--survey") {
        Survey = true;
        ++At;
    } else if (Args[At] == "--ban" && Args.size() > At + 1) {
        Ban = ParseBan(Args[At + 1]);
        At += 2;
    }
    if (At >= Args.size() || Args.size() - At > 2 || Args[At].starts_with("--"))
        return ShowUsage(Usage);
    TStageSource S = LoadStageText(Args[At]);
    const size_t Limit = LimitArg(Args, At + 1);
    TSearch R = SearchStage(S.Map, Limit, Ban);
    PrintSolution("clear", R.Clear);
    PrintSolution("perfect clear", R.Perfect);
    std::printf("positions: %zu%s\n", R.Positions, R.Exhausted ? " (the limit)" : "");
    if (!Survey)
        return R.Exhausted ? 3 : (R.Clear ? 0 : 1);
    const TSurvey V = SurveyStage(S.Map, S.Solution, Limit);
    if (V.Exhausted) {
        std::printf("reachable: more than %zu\n", Limit);
        return 3;
    }
    std::printf("imperfect clear: %s\nreachable: %zu, %zu with no clear left\n",
                V.ImperfectClear ? "yes" : "no", V.Positions, V.Dead);
    PrintSteps("steps where a move leaves no clear", V.Traps);
    std::printf("moves on offer there that leave no clear: %d\n", V.FatalMoves);
    PrintSteps("steps where a move leaves no perfect clear", V.PerfectTraps);
    return R.Exhausted ? 3 : (R.Clear ? 0 : 1);
}

int Table(const std::vector<std::string>& Args)
{
    if (Args.size() != 3 && Args.size() != 4)
        return ShowUsage(Usage);
    WriteToolFile(Args[2], StageTable(Args[1], LimitArg(Args, 3)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(Usage, argc, argv, [](const std::vector<std::string>& Args) {
        return Args[0] == "--table" ? Table(Args) : Solve(Args);
    }, 2);
}
