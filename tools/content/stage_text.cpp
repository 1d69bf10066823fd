/*
 * Parses the stage text format into a TStageSource. ParseStageText reads line by line in two
 * modes: before the "map" line it reads "key value" header fields, and after it each line fills
 * one board row through CellCodeOf. Every problem throws through Fail with "Source:line: why", and
 * after the loop the map line and the required fields are checked. LoadStageText reads the file
 * and passes its path as the Source.
 */
#include "tools/content/stage_text.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "stage/core/cell_codes.h"
#include "tools/cli/tool_cli.h"

int CellCodeOf(char C)
{
    switch (C) {
    case ' ': return ccVoid;
    case '.': return ccFloor;
    case '#': return ccWall;
    case '@': return ccStart;
    case 'E': return ccExit;
    case 'G': return ccGoal;
    case 'k': return ccKey;
    case 'o': return ccHole;
    case '%': return ccBreakWall;
    case 'X': return ccExitWall;
    case 'K': return ccKeyBlock;
    case 'O': return ccHoleBlock;
    // '1'..'5' map to consecutive codes from ccPiece1, so the piece codes must stay contiguous.
    case '1': case '2': case '3': case '4': case '5': return ccPiece1 + (C - '1');
    case '*': return ccBomb;
    case 'H': return ccHardBlock;
    case 'B': return ccBlock;
    case 'x': return ccBombBlock1;
    case 'y': return ccBombBlock2;
    default: return -1;
    }
}

namespace {

[[noreturn]] void Fail(const std::string& Source, int Line, const std::string& Why)
{
    throw std::runtime_error(Source + ":" + std::to_string(Line) + ": " + Why);
}

bool YesNo(const std::string& V, const std::string& Source, int Line)
{
    if (V == "yes")
        return true;
    if (V == "no")
        return false;
    // Fail never returns, so no return is needed after it.
    Fail(Source, Line, "expected yes or no, not \"" + V + "\"");
}

std::vector<uint8_t> Moves(const std::string& V, const std::string& Source, int Line)
{
    std::vector<uint8_t> Out;
    for (char C : V) {
        switch (C) {
        case 'R': Out.push_back(dirRight); break;
        case 'L': Out.push_back(dirLeft); break;
        case 'U': Out.push_back(dirUp); break;
        case 'D': Out.push_back(dirDown); break;
        case 'P': Out.push_back(dirPause); break;
        // Spaces between moves are allowed for readability and skipped.
        case ' ': break;
        default: Fail(Source, Line, std::string("not a move: '") + C + "'");
        }
    }
    return Out;
}

} // namespace

TStageSource ParseStageText(const std::string& Text, const std::string& Source)
{
    TStageSource S;
    std::map<std::string, std::string> Fields;
    std::istringstream In(Text);
    std::string L;
    // Row is -1 while header fields are read and becomes the board row to fill once "map" is seen.
    int Line = 0, Row = -1;
    while (std::getline(In, L)) {
        ++Line;
        // Dropping a trailing CR lets files with CRLF line ends parse the same.
        if (!L.empty() && L.back() == '\r')
            L.pop_back();
        if (Row >= 0) {
            // After the last board row only blank or all-space lines may follow; anything else is
            // an error.
            if (Row >= BoardHeight) {
                if (L.find_first_not_of(' ') != std::string::npos)
                    Fail(Source, Line, "more than 14 map lines");
                continue;
            }
            if (int(L.size()) > BoardWidth)
                Fail(Source, Line, "a map line is longer than 20 cells");
            // A line shorter than the board width leaves the rest of its row unwritten.
            for (int X = 0; X < int(L.size()); ++X) {
                int Code = CellCodeOf(L[X]);
                if (Code < 0)
                    Fail(Source, Line, std::string("not a cell: '") + L[X] + "'");
                S.Map.Cells[CellIndex(X, Row)] = uint8_t(Code);
            }
            ++Row;
            continue;
        }
        // Blank and '#' lines are skipped only in the header; inside the map an empty line still
        // uses up a row.
        if (L.empty() || L[0] == '#')
            continue;
        if (L == "map") {
            Row = 0;
            continue;
        }
        size_t Space = L.find(' ');
        // The key runs to the first space and the value is the rest, spaces included; with no
        // space the value is empty.
        std::string Key = L.substr(0, Space), Value = Space == std::string::npos ? "" : L.substr(Space + 1);
        // Lessons may repeat, so they skip the duplicate check below.
        if (Key == "lesson") {
            if (Value.empty())
                Fail(Source, Line, "a lesson names what it bans");
            S.Lessons.push_back(Value);
            continue;
        }
        if (Key != "title" && Key != "difficulty" && Key != "centre" && Key != "perfect" && Key != "author" &&
            Key != "solution" && Key != "forced")
            Fail(Source, Line, "unknown field \"" + Key + "\"");
        if (Fields.count(Key))
            Fail(Source, Line, "field \"" + Key + "\" given twice");
        Fields[Key] = Value;
        if (Key == "difficulty") {
            // Exactly one digit from 0 to 5; "05" or "6" fail.
            if (Value.size() != 1 || Value[0] < '0' || Value[0] > '5')
                Fail(Source, Line, "difficulty must be 0..5");
            S.Map.Header.Difficulty = Value[0] - '0';
        } else if (Key == "centre") {
            // "yes" stores 0 and "no" stores -1.
            S.Map.Header.CenterFlag = YesNo(Value, Source, Line) ? 0 : -1;
        } else if (Key == "perfect") {
            S.Perfect = YesNo(Value, Source, Line);
            // The map flag is the inverse: perfect "yes" stores -1 and "no" stores 0.
            S.Map.Header.NonPerfectFlag = S.Perfect ? -1 : 0;
        } else if (Key == "author") {
            S.Map.Name = Value;
        } else if (Key == "title") {
            S.Title = Value;
        } else if (Key == "forced") {
            if (Value.empty())
                Fail(Source, Line, "a forced bonus gives its reason");
            S.ForcedBonus = Value;
        } else {
            S.Solution = Moves(Value, Source, Line);
        }
    }
    // Line is the last line read here, so these errors point at the end of the text.
    if (Row < 0)
        Fail(Source, Line, "no \"map\" line");
    // forced and lesson are optional; every other field must appear once.
    for (const char* Need : {"title", "difficulty", "centre", "perfect", "author", "solution"})
        if (!Fields.count(Need))
            Fail(Source, Line, std::string("field \"") + Need + "\" is missing");
    return S;
}

TStageSource LoadStageText(const std::string& Path)
{
    return ParseStageText(ReadToolFile(Path), Path);
}
