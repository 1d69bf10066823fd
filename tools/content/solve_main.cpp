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

#include "platform/core/safe_file.h"
#include "tools/content/solver.h"
#include "tools/content/stage_table.h"
#include "tools/content/stage_text.h"

namespace {

constexpr size_t DefaultLimit = 20000000;

size_t LimitArg(int argc, char** argv, int At)
{
    return At < argc ? std::strtoull(argv[At], nullptr, 10) : DefaultLimit;
}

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

int Solve(int argc, char** argv)
{
    int At = 1;
    TBan Ban;
    bool Survey = false;
    if (std::string(argv[At]) == "--survey") {
        Survey = true;
        ++At;
    } else if (std::string(argv[At]) == "--ban" && argc > At + 1) {
        Ban = ParseBan(argv[At + 1]);
        At += 2;
    }
    if (At >= argc || argc - At > 2) {
        std::fprintf(stderr, "usage: mirvo_solve [--ban WORDS | --survey] STAGE.txt [LIMIT]\n");
        return 2;
    }
    TStageSource S = LoadStageText(argv[At]);
    const size_t Limit = LimitArg(argc, argv, At + 1);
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

int Table(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: mirvo_solve --table STAGEDIR OUT.md [LIMIT]\n");
        return 2;
    }
    const std::string Text = StageTable(argv[2], LimitArg(argc, argv, 4));
    const TSaveResult Saved = ReplaceFileContents(argv[3], {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()});
    if (!Saved)
        throw std::runtime_error(Saved.Told());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mirvo_solve [--ban WORDS | --survey] STAGE.txt [LIMIT] | --table STAGEDIR OUT.md [LIMIT]\n");
        return 2;
    }
    try {
        return std::string(argv[1]) == "--table" ? Table(argc, argv) : Solve(argc, argv);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "mirvo_solve: %s\n", E.what());
        return 2;
    }
}
