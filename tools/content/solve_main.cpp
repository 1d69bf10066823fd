// Finds the shortest solution of a stage through the rules.
//
//   mirvo_solve STAGE.txt [LIMIT]
//
// Prints the moves that clear the stage (the perfect clear when the stage says it
// is possible) as the solution line of a stage text. Exit status 0 found, 1 none,
// 2 bad input, 3 more positions than LIMIT (default 2000000).
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "tools/content/solver.h"
#include "tools/content/stage_text.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: mirvo_solve STAGE.txt [LIMIT]\n");
        return 2;
    }
    try {
        TStageSource S = LoadStageText(argv[1]);
        size_t Limit = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 2000000;
        bool Exhausted = false;
        auto Moves = SolveStage(S.Map, S.Perfect, Limit, Exhausted);
        if (!Moves) {
            std::printf(Exhausted ? "not found within %zu positions\n" : "no solution\n", Limit);
            return Exhausted ? 3 : 1;
        }
        std::printf("solution ");
        for (uint8_t M : *Moves)
            std::putchar("RLUD"[M]);
        std::printf("\n");
    } catch (const std::exception& E) {
        std::fprintf(stderr, "mirvo_solve: %s\n", E.what());
        return 2;
    }
    return 0;
}
