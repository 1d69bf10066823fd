/*
 * Runs the solver over each stage text and renders the results as a Markdown table. SearchStageSet
 * loads Map000, Map001, ... in order; SearchStageFigures searches each for its shortest clear and
 * perfect clear, then surveys the reachable positions, throwing when a search hits the limit or
 * disagrees with the stage's perfect mark. Bands groups the figures by header difficulty and
 * reduces each group to medians and means, and StageTable writes a row per stage followed by a row
 * per band.
 */
#include "tools/content/stage_table.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

#include "stage/core/rules.h"
#include "tools/content/solver.h"

namespace {

// The moves of a solution that push a piece or bomb.
int Pushes(const TStageMap& Map, const std::vector<uint8_t>& Moves)
{
    // Replays the moves through the game rules from the stage's start; a move counts when its
    // outcome is a push or a drop, so walks and pauses add nothing.
    TStageRules S;
    StartRules(S, Map);
    int Count = 0;
    for (uint8_t M : Moves) {
        const TMoveOutcome O = S.Move(TDirection(M)).Outcome;
        Count += O == moPush || O == moDrop;
    }
    return Count;
}

std::string Number(double V, const char* Unit = "")
{
    char Text[24];
    // One decimal place with Unit appended; e.g. 12.345 with " %" gives "12.3 %".
    std::snprintf(Text, sizeof Text, "%.1f%s", V, Unit);
    return Text;
}

std::string Lessons(const TStageSource& S)
{
    std::string Out;
    for (const std::string& L : S.Lessons)
        Out += (Out.empty() ? "" : "; ") + L;
    return Out.empty() ? "-" : Out;
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    const size_t N = V.size();
    // Works on a sorted copy; an even count averages the middle two, e.g. {1, 2, 3, 4} gives 2.5,
    // and an empty list gives 0.
    return N == 0 ? 0.0 : N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

double Mean(const std::vector<double>& V)
{
    double Sum = 0;
    for (double X : V)
        Sum += X;
    // An empty list gives 0 instead of dividing by zero.
    return V.empty() ? 0.0 : Sum / double(V.size());
}

} // namespace

TStageFigures SearchStageFigures(const std::string& Path, size_t Limit)
{
    TStageFigures F;
    // The file name without directory or extension, e.g. "Map003".
    F.Name = std::filesystem::path(Path).stem().string();
    F.Source = LoadStageText(Path);
    const TStageSource& S = F.Source;
    const TSearch R = SearchStage(S.Map, Limit);
    // Exhausted is checked first, so a search cut off at Limit is never reported as having no
    // clear.
    if (R.Exhausted)
        throw std::runtime_error(F.Name + ": not settled within " + std::to_string(Limit) + " positions");
    if (!R.Clear)
        throw std::runtime_error(F.Name + ": cannot be cleared");
    // The text's perfect mark must agree with whether the search found a perfect clear, in either
    // direction.
    if (S.Perfect != bool(R.Perfect))
        throw std::runtime_error(F.Name + (S.Perfect ? ": has no perfect clear" : ": has a perfect clear after all"));
    F.Clear = int32_t(R.Clear->Moves.size());
    F.ClearPositions = R.Clear->Positions;
    F.Perfect = R.Perfect ? int32_t(R.Perfect->Moves.size()) : -1;
    // With no perfect clear, this column holds the size of the whole search.
    F.PerfectPositions = R.Perfect ? R.Perfect->Positions : R.Positions;
    // Pushes come from the perfect clear when there is one, otherwise from the shortest clear.
    F.Pushes = Pushes(S.Map, R.Perfect ? R.Perfect->Moves : R.Clear->Moves);
    // The survey is given the shipped solution, so traps are counted along that path and not along
    // the shortest clear.
    const TSurvey V = SurveyStage(S.Map, S.Solution, Limit);
    if (V.Exhausted)
        throw std::runtime_error(F.Name + ": more than " + std::to_string(Limit) + " reachable positions");
    F.ImperfectClear = V.ImperfectClear;
    F.Reachable = V.Positions;
    F.Dead = V.Dead;
    F.Traps = int32_t(V.Traps.size());
    F.FatalMoves = V.FatalMoves;
    F.PerfectTraps = int32_t(V.PerfectTraps.size());
    return F;
}

std::vector<TStageFigures> SearchStageSet(const std::string& StageDir, size_t Limit)
{
    std::vector<TStageFigures> Out;
    for (int32_t N = 0;; ++N) {
        const std::string Path = StageDir + "/" + StageMapEntryName(N) + ".txt";
        // N == 0 skips the existence test, so the first stage is always loaded; the set ends at
        // the first missing number after it, and stages past a gap are not read.
        if (N > 0 && !std::filesystem::exists(Path))
            return Out;
        Out.push_back(SearchStageFigures(Path, Limit));
    }
}

std::vector<TBandFigures> Bands(const std::vector<TStageFigures>& Stages)
{
    // std::map keeps its keys sorted, so bands come out by rising difficulty; the pointers stay
    // valid because Stages is not changed here.
    std::map<int32_t, std::vector<const TStageFigures*>> ByDifficulty;
    for (const TStageFigures& S : Stages)
        ByDifficulty[S.Source.Map.Header.Difficulty].push_back(&S);
    std::vector<TBandFigures> Out;
    for (const auto& [Difficulty, Members] : ByDifficulty) {
        std::vector<double> Clear, Dead, Traps, Fatal;
        for (const TStageFigures* S : Members) {
            // The perfect clear's length where one exists, otherwise the plain clear's, as the
            // band header states.
            Clear.push_back(S->Perfect >= 0 ? S->Perfect : S->Clear);
            Dead.push_back(S->DeadShare());
            Traps.push_back(S->Traps);
            Fatal.push_back(S->FatalMoves);
        }
        Out.push_back({Difficulty, int32_t(Members.size()), Median(Clear), Mean(Clear), Median(Dead), Mean(Dead),
                       Median(Traps), Mean(Traps), Median(Fatal), Mean(Fatal)});
    }
    return Out;
}

std::string StageTable(const std::vector<TStageFigures>& Stages)
{
    std::ostringstream T;
    // The fixed header must stay in step with the sixteen cells each row writes below.
    T << "# Stage search table\n\n"
         "Made by `mirvo_solve --table` from the stage texts; a test compares it with the build's.\n"
         "Moves are the shortest through the rules; positions are those searched when the answer\n"
         "was found (for \"none\", the whole search); pushes count those of the perfect clear, or of the\n"
         "clear when there is none. A lesson is a ban under which the stage has no clear.\n"
         "The last columns come from a search of every reachable position: whether a clear that leaves\n"
         "a piece or bomb behind exists, how many positions there are, the share of them from which no\n"
         "clear is left, the steps of the shipped solution where a move on offer leaves no clear (traps)\n"
         "with the number of such moves on offer (fatal moves), and the steps where a move leaves no\n"
         "perfect clear (perfect traps). The bonus is a choice where the shortest clear leaves a piece\n"
         "and is shorter than the perfect one.\n\n"
         "| stage | title | difficulty | lessons | clear | positions | perfect clear | pushes | positions "
         "| imperfect clear | bonus a choice | reachable | dead | traps | fatal moves | perfect traps |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const TStageFigures& F : Stages) {
        T << "| " << F.Name << " | " << F.Source.Title << " | " << F.Source.Map.Header.Difficulty << " | "
          << Lessons(F.Source) << " | " << F.Clear << " | " << F.ClearPositions << " | "
          << (F.Perfect >= 0 ? std::to_string(F.Perfect) : "none") << " | " << F.Pushes << " | "
          << F.PerfectPositions << " | " << (F.ImperfectClear ? "yes" : "no") << " | "
          << (F.Perfect < 0 ? "-" : F.BonusIsAChoice() ? "yes" : "no") << " | " << F.Reachable << " | "
          << Number(F.DeadShare(), " %") << " | " << F.Traps << " | " << F.FatalMoves << " | "
          << (F.Perfect >= 0 ? std::to_string(F.PerfectTraps) : "-") << " |\n";
    }
    T << "\nBy difficulty, median / mean; clear counts the perfect clear where there is one:\n\n"
         "| difficulty | stages | clear | dead | traps | fatal moves |\n"
         "|---|---|---|---|---|---|\n";
    for (const TBandFigures& B : Bands(Stages))
        T << "| " << B.Difficulty << " | " << B.Stages << " | " << Number(B.MedianClear) << " / "
          << Number(B.MeanClear) << " | " << Number(B.MedianDead, " %") << " / " << Number(B.MeanDead, " %")
          << " | " << Number(B.MedianTraps) << " / " << Number(B.MeanTraps) << " | " << Number(B.MedianFatal)
          << " / " << Number(B.MeanFatal) << " |\n";
    return T.str();
}

std::string StageTable(const std::string& StageDir, size_t Limit)
{
    // Any stage that fails to load or search throws out of here, and no table is produced.
    return StageTable(SearchStageSet(StageDir, Limit));
}
