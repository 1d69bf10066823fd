#include "tools/content/stage_table.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "stage/core/rules.h"
#include "tools/content/solver.h"
#include "tools/content/stage_text.h"

namespace {

// The moves of a solution that push a piece or bomb.
int Pushes(const TStageMap& Map, const std::vector<uint8_t>& Moves)
{
    TStageRules S;
    StartRules(S, Map);
    int Count = 0;
    for (uint8_t M : Moves) {
        const TMoveOutcome O = S.Move(TDirection(M)).Outcome;
        Count += O == moPush || O == moDrop;
    }
    return Count;
}

std::string Share(size_t Part, size_t Whole)
{
    char Text[16];
    std::snprintf(Text, sizeof Text, "%.1f %%", Whole ? 100.0 * double(Part) / double(Whole) : 0.0);
    return Text;
}

std::string Lessons(const TStageSource& S)
{
    std::string Out;
    for (const std::string& L : S.Lessons)
        Out += (Out.empty() ? "" : "; ") + L;
    return Out.empty() ? "-" : Out;
}

} // namespace

std::string StageTable(const std::string& StageDir, size_t Limit)
{
    std::ostringstream T;
    T << "# Stage search table\n\n"
         "Made by `mirvo_solve --table` from the stage texts; a test compares it with the build's.\n"
         "Moves are the shortest through the rules; positions are those searched when the answer\n"
         "was found (for \"none\", the whole search); pushes count those of the perfect clear, or of the\n"
         "clear when there is none. A lesson is a ban under which the stage has no clear.\n"
         "The last columns come from a search of every reachable position: whether a clear that leaves\n"
         "a piece or bomb behind exists, how many positions there are, the share of them from which no\n"
         "clear is left, and the steps of the shipped solution where a move on offer leaves no clear\n"
         "(traps) or no perfect clear (perfect traps).\n\n"
         "| stage | title | difficulty | lessons | clear | positions | perfect clear | pushes | positions "
         "| imperfect clear | reachable | dead | traps | perfect traps |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (int32_t N = 0;; ++N) {
        const std::string Name = StageMapEntryName(N);
        const std::string Path = StageDir + "/" + Name + ".txt";
        if (!std::filesystem::exists(Path))
            break;
        const TStageSource S = LoadStageText(Path);
        const TSearch R = SearchStage(S.Map, Limit);
        if (R.Exhausted)
            throw std::runtime_error(Name + ": not settled within " + std::to_string(Limit) + " positions");
        if (!R.Clear)
            throw std::runtime_error(Name + ": cannot be cleared");
        if (S.Perfect != bool(R.Perfect))
            throw std::runtime_error(Name + (S.Perfect ? ": has no perfect clear" : ": has a perfect clear after all"));
        T << "| " << Name << " | " << S.Title << " | " << S.Map.Header.Difficulty << " | " << Lessons(S) << " | "
          << R.Clear->Moves.size() << " | " << R.Clear->Positions << " | ";
        if (R.Perfect)
            T << R.Perfect->Moves.size() << " | " << Pushes(S.Map, R.Perfect->Moves) << " | " << R.Perfect->Positions;
        else
            T << "none | " << Pushes(S.Map, R.Clear->Moves) << " | " << R.Positions;
        const TSurvey V = SurveyStage(S.Map, S.Solution, Limit);
        if (V.Exhausted)
            throw std::runtime_error(Name + ": more than " + std::to_string(Limit) + " reachable positions");
        T << " | " << (V.ImperfectClear ? "yes" : "no") << " | " << V.Positions << " | " << Share(V.Dead, V.Positions)
          << " | " << V.Traps.size() << " | " << (R.Perfect ? std::to_string(V.PerfectTraps.size()) : "-") << " |\n";
    }
    return T.str();
}
