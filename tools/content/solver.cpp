/*
 * Finds shortest solutions of a stage by a breadth-first search over positions, each of them a
 * board plus the player's cell. A board keeps only the codes of cells that are neither wall nor
 * void, plus a key byte. TBoardTable stores each distinct board once, and TNodeTable maps a
 * (board, cell) pair to its index in the node list, which is also the search queue. Walking onto
 * floor or exit keeps the board, while any other move is played through the game's rules on a
 * rebuilt state. A whole search records where each position's four moves lead, and SurveyStage
 * reverses those edges with CanReach to find positions from which no clear is left.
 */
#include "tools/content/solver.h"

#include <cstring>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

#include "stage/core/map_loader.h"
#include "stage/core/rules.h"
#include "tools/content/stage_text.h"

namespace {

// Indexed by direction code in the order right, left, up, down, the order in which Run loops from
// dirRight to dirDown.
constexpr int32_t StepX[4] = {+1, -1, 0, 0};
constexpr int32_t StepY[4] = {0, 0, -1, +1};

// A reached position: its board, the player's cell (a changing cell's number)
// and the move from the position it was reached from.
struct TNode {
    // Index into TBoardTable.
    uint32_t Board;
    // Node-list index of the position this one was reached from; the first position is node 0 and
    // is its own parent.
    uint32_t Parent;
    // Changing-cell number, held in 16 bits.
    uint16_t Cell;
    uint8_t Move;
};

// The boards met so far, each kept once: the codes of the cells that can change
// and the key.
class TBoardTable {
public:
    // Starts with 4096 slots; the slot count stays a power of two, so masking by size - 1 takes
    // the place of modulo.
    explicit TBoardTable(size_t Length) : FLength(Length), FSlots(1 << 12, 0) {}

    size_t Length() const { return FLength; }
    // Boards are stored end to end, with board Id at offset Id * Length.
    const uint8_t* At(uint32_t Id) const { return FBytes.data() + size_t(Id) * FLength; }

    uint32_t Intern(const uint8_t* Board)
    {
        // Grows before the table would pass half full: with 4096 slots, the 2049th board doubles
        // the table, so probing always meets a free slot.
        if ((FHashes.size() + 1) * 2 > FSlots.size())
            Grow();
        const uint32_t H = Hash(Board);
        size_t Mask = FSlots.size() - 1;
        // Linear probing steps to the next slot, wrapping round, until it meets a free slot (a new
        // board) or an equal board.
        for (size_t S = H & Mask;; S = (S + 1) & Mask) {
            if (FSlots[S] == 0) {
                const uint32_t Id = uint32_t(FHashes.size());
                FSlots[S] = Id + 1;
                FHashes.push_back(H);
                FBytes.insert(FBytes.end(), Board, Board + FLength);
                return Id;
            }
            const uint32_t Id = FSlots[S] - 1;
            // The stored hash is compared first, so most mismatches skip the memcmp.
            if (FHashes[Id] == H && std::memcmp(At(Id), Board, FLength) == 0)
                return Id;
        }
    }

private:
    uint32_t Hash(const uint8_t* P) const
    {
        // Mixes the board eight bytes at a time, then the leftover bytes one by one, and folds the
        // high half into the 32 bits returned.
        uint64_t H = 0x9E3779B97F4A7C15ull;
        size_t I = 0;
        for (; I + 8 <= FLength; I += 8) {
            uint64_t W;
            std::memcpy(&W, P + I, 8);
            H = (H ^ W) * 0xFF51AFD7ED558CCDull;
            H ^= H >> 29;
        }
        for (; I < FLength; ++I)
            H = (H ^ P[I]) * 0x100000001B3ull;
        H ^= H >> 32;
        return uint32_t(H);
    }

    void Grow()
    {
        // Rehashes from the stored hashes, so no board bytes are read again; ids keep their
        // numbers.
        std::vector<uint32_t> Slots(FSlots.size() * 2, 0);
        const size_t Mask = Slots.size() - 1;
        for (uint32_t Id = 0; Id < FHashes.size(); ++Id) {
            size_t S = FHashes[Id] & Mask;
            while (Slots[S] != 0)
                S = (S + 1) & Mask;
            Slots[S] = Id + 1;
        }
        FSlots.swap(Slots);
    }

    size_t FLength;
    std::vector<uint8_t> FBytes;
    std::vector<uint32_t> FHashes;
    std::vector<uint32_t> FSlots;  // board number + 1; 0 is free
};

// The positions reached so far, by their board and the player's cell.
class TNodeTable {
public:
    TNodeTable() : FSlots(1 << 12, 0) {}

    // The number of the position (Board, Cell) among Nodes; Fresh when it is not
    // there yet, and then it is marked as the next one.
    uint32_t Find(const std::vector<TNode>& Nodes, uint32_t Board, uint16_t Cell, uint32_t Fresh)
    {
        // Fresh equals the number of nodes so far; the same half-full rule as in TBoardTable
        // applies.
        if ((Fresh + 1) * 2 > FSlots.size())
            Grow(Nodes, Fresh);
        const size_t Mask = FSlots.size() - 1;
        for (size_t S = Hash(Board, Cell) & Mask;; S = (S + 1) & Mask) {
            if (FSlots[S] == 0) {
                // The slot is claimed for Fresh before the node exists, so the caller must append
                // the node at index Fresh whenever Fresh comes back, as Add does.
                FSlots[S] = Fresh + 1;
                return Fresh;
            }
            const TNode& N = Nodes[FSlots[S] - 1];
            if (N.Board == Board && N.Cell == Cell)
                return FSlots[S] - 1;
        }
    }

private:
    static size_t Hash(uint32_t Board, uint16_t Cell)
    {
        // Board and cell are packed into one 48-bit key, multiplied, and the high 32 bits are
        // taken.
        uint64_t H = (uint64_t(Board) << 16 | Cell) * 0x9E3779B97F4A7C15ull;
        return size_t(H >> 32);
    }

    void Grow(const std::vector<TNode>& Nodes, uint32_t Count)
    {
        std::vector<uint32_t> Slots(FSlots.size() * 2, 0);
        const size_t Mask = Slots.size() - 1;
        // Only the first Count nodes are rehashed, those already appended.
        for (uint32_t Id = 0; Id < Count; ++Id) {
            size_t S = Hash(Nodes[Id].Board, Nodes[Id].Cell) & Mask;
            while (Slots[S] != 0)
                S = (S + 1) & Mask;
            Slots[S] = Id + 1;
        }
        FSlots.swap(Slots);
    }

    std::vector<uint32_t> FSlots;  // position number + 1; 0 is free
};

// What a move from a position leads to, beside another position's number.
constexpr uint32_t NoMove = 0xFFFFFFFF, ClearMove = 0xFFFFFFFE, PerfectMove = 0xFFFFFFFD;

// Holds one search: the rules state reused for every move, the numbering of changing cells, both
// tables, and the node list.
class TSearcher {
public:
    // Whole: search every reachable position and keep where each move leads.
    TSearcher(const TStageMap& Map, const TBan& Ban, bool Whole)
        : FBan(Ban), FWhole(Whole), FNumberOf(BoardCells, -1), FBoards(0)
    {
        StartRules(FRules, Map);
        // The starting board serves as a template: Play takes walls and void from it when it
        // unpacks a board.
        FTemplate = FRules.Board[blLive];
        // Walls and void never change; every other inner cell may.
        for (int X = InnerLeft; X <= InnerRight; ++X)
            for (int Y = InnerTop; Y <= InnerBottom; ++Y) {
                const uint8_t Code = FTemplate[CellIndex(X, Y)];
                if (Code == ccVoid || Code == ccWall)
                    continue;
                // Cells are numbered with X outer and Y inner, inside the inner area only; every
                // other board cell stays -1 and reads as wall.
                FNumberOf[CellIndex(X, Y)] = int16_t(FCellOf.size());
                FCellOf.push_back(int16_t(CellIndex(X, Y)));
            }
        // One byte per changing cell and one more for KeyTaken; the zero-length table built
        // earlier is replaced now that the count is known.
        FBoards = TBoardTable(FCellOf.size() + 1);
        FBoard.resize(FBoards.Length());
        FNext.resize(FBoards.Length());
    }

    TSearch Run(size_t Limit)
    {
        TSearch Out;
        Pack(FRules, FBoard.data());
        const uint32_t First = FBoards.Intern(FBoard.data());
        // The first position is node 0, with parent 0 and move 0; Solution stops at node 0, so
        // that move is never output.
        Add(First, uint16_t(FNumberOf[CellIndex(FRules.PlayerX, FRules.PlayerY)]), 0, 0);
        // FNodes is the queue, and nodes are expanded in the order they were added, hence by
        // number of moves, so the first clear met is a shortest one.
        for (size_t I = 0; I < FNodes.size(); ++I) {
            const TNode Node = FNodes[I];
            std::memcpy(FBoard.data(), FBoards.At(Node.Board), FBoard.size());
            const int32_t Cell = FCellOf[Node.Cell];
            // The board cell is split back into X (the quotient by BoardHeight) and Y (the
            // remainder).
            const int32_t X = Cell / BoardHeight, Y = Cell % BoardHeight;
            for (uint8_t Dir = dirRight; Dir <= dirDown; ++Dir) {
                uint32_t To = NoMove;
                const int16_t N = FNumberOf[CellIndex(X + StepX[Dir], Y + StepY[Dir])];
                // A neighbour with no changing-cell number blocks like a wall.
                const uint8_t Code = N < 0 ? uint8_t(ccWall) : FBoard[size_t(N)];
                // Walking onto floor or exit leaves the board as it is, so the same board id is
                // reused without asking the rules.
                if (Code == ccFloor || Code == ccExit)
                    To = Add(Node.Board, uint16_t(N), I, Dir);
                else if (Code == ccGoal || Code == ccKey || IsPushable(Code))
                    To = Play(X, Y, I, Dir, Out);
                // In a whole search each direction appends exactly one entry, so FMoves[I * 4 +
                // Dir] belongs to node I; otherwise the search stops as soon as a perfect clear is
                // known.
                if (FWhole)
                    FMoves.push_back(To);
                else if (Out.Perfect)
                    break;
            }
            if (Out.Perfect && !FWhole)
                break;
            // The limit is checked only after all of a node's moves, so the count can pass Limit
            // by up to four before stopping.
            if (FNodes.size() > Limit) {
                Out.Exhausted = true;
                break;
            }
        }
        // Counts the positions created, including those queued but never expanded.
        Out.Positions = FNodes.size();
        return Out;
    }

    // Per position, where each of its four moves leads (NoMove, ClearMove,
    // PerfectMove or a position's number); filled by a whole search.
    const std::vector<uint32_t>& Moves() const { return FMoves; }

private:
    void Pack(const TStageRules& S, uint8_t* Board) const
    {
        // Copies the changing cells in numbering order, with KeyTaken in the last byte.
        for (size_t N = 0; N < FCellOf.size(); ++N)
            Board[N] = S.Board[blLive][size_t(FCellOf[N])];
        Board[FCellOf.size()] = S.KeyTaken;
    }

    // The number of position (Board, Cell), added when it is new.
    uint32_t Add(uint32_t Board, uint16_t Cell, size_t Parent, uint8_t Dir)
    {
        // Find returns the current node count exactly when the position is new.
        const uint32_t Fresh = uint32_t(FNodes.size());
        const uint32_t Id = FNodeTable.Find(FNodes, Board, Cell, Fresh);
        if (Id == Fresh)
            FNodes.push_back({Board, uint32_t(Parent), Cell, Dir});
        return Id;
    }

    // A move that changes the board, made by the rules: where it leads.
    uint32_t Play(int32_t X, int32_t Y, size_t From, uint8_t Dir, TSearch& Out)
    {
        TStageRules& S = FRules;
        // FRules is shared and was changed by the last move, so the whole live board is rebuilt:
        // first the template for walls and void, then the packed codes.
        CopyBoard(FTemplate, S.Board[blLive]);
        for (size_t N = 0; N < FCellOf.size(); ++N)
            S.Board[blLive][size_t(FCellOf[N])] = FBoard[N];
        S.KeyTaken = FBoard[FCellOf.size()];
        S.PlayerX = X;
        S.PlayerY = Y;
        // Resets the clear flag, the history length and the scores so the move is played from this
        // position alone.
        S.Cleared = false;
        S.HistoryLen = 1;
        S.StageScore = S.TotalScore = 0;
        const TMoveResult R = S.Move(TDirection(Dir));
        // A banned move counts as a blocked one.
        if (R.Outcome == moBlocked || Banned(R))
            return NoMove;
        if (S.Cleared) {
            // A perfect clear also sets Cleared, so Clear holds the first clear of either kind.
            if (!Out.Clear)
                Out.Clear = Solution(From, Dir);
            if (R.Perfect && !Out.Perfect)
                Out.Perfect = Solution(From, Dir);
            // A clearing move ends the path here: it returns a marker and adds no position.
            return R.Perfect ? PerfectMove : ClearMove;
        }
        Pack(S, FNext.data());
        // The board after the move is packed into FNext, so FBoard, the position being expanded,
        // stays intact for its remaining directions.
        return Add(FBoards.Intern(FNext.data()), uint16_t(FNumberOf[CellIndex(S.PlayerX, S.PlayerY)]), From, Dir);
    }

    bool Banned(const TMoveResult& R) const
    {
        // Outcome bans are checked first; the explosion checks read the rules state as the move
        // left it.
        if ((FBan.Key && R.Outcome == moKey) || (FBan.Drop && R.Outcome == moDrop))
            return true;
        if (!R.Exploded)
            return false;
        // The word chain sets Chain to 2: an explosion with a chain of 1 passes, and one of 2 or
        // more is banned.
        if (FBan.Match || (FBan.Chain > 0 && R.Explosion.Chain >= FBan.Chain))
            return true;
        for (int32_t C = 0; C < BoardCells; ++C) {
            // Only cells with a nonzero wave are checked, and wave 2 is what the Middle ban
            // refuses.
            const int32_t Wave = FRules.BlastGrid[size_t(C)];
            if (Wave == 0)
                continue;
            if (FBan.Middle && Wave == 2)
                return true;
            for (uint8_t Code : FBan.Blast)
                if (R.Explosion.Blasting[size_t(C)] == Code)
                    return true;
        }
        return false;
    }

    TSolution Solution(size_t From, uint8_t Dir) const
    {
        TSolution S;
        S.Positions = FNodes.size();
        S.Moves.push_back(Dir);
        // Walks parent links back to node 0, putting each move in front: a clear by D from a node
        // reached by R then U gives R, U, D.
        for (size_t N = From; N != 0; N = FNodes[N].Parent)
            S.Moves.insert(S.Moves.begin(), FNodes[N].Move);
        return S;
    }

    TBan FBan;
    bool FWhole;
    TStageRules FRules;
    TBoard FTemplate{};
    std::vector<int16_t> FCellOf;    // board cell of each changing cell
    std::vector<int16_t> FNumberOf;  // changing cell number of each board cell, -1 for none
    TBoardTable FBoards;
    TNodeTable FNodeTable;
    std::vector<TNode> FNodes;
    std::vector<uint32_t> FMoves;
    std::vector<uint8_t> FBoard, FNext;
};

// Marks the positions from which a move of a kind in Ends can be reached: a
// search backwards along the moves.
std::vector<bool> CanReach(const std::vector<uint32_t>& Moves, size_t Count, std::initializer_list<uint32_t> Ends)
{
    // Builds the reverse edges in compressed form, with Start[t + 1] first counting the moves into
    // position t. Markers and NoMove are at least Count and are left out.
    std::vector<uint32_t> Start(Count + 1, 0), From;
    for (size_t N = 0; N < Count; ++N)
        for (int D = 0; D < 4; ++D)
            if (Moves[N * 4 + D] < Count)
                ++Start[Moves[N * 4 + D] + 1];
    // Prefix sums turn the counts into offsets: the sources of t sit in From from Start[t] up to
    // Start[t + 1].
    for (size_t N = 0; N < Count; ++N)
        Start[N + 1] += Start[N];
    From.resize(Start[Count]);
    // Fill holds one write cursor per target, each starting at its target's offset.
    std::vector<uint32_t> Fill(Start.begin(), Start.end() - 1);
    for (size_t N = 0; N < Count; ++N)
        for (int D = 0; D < 4; ++D)
            if (Moves[N * 4 + D] < Count)
                From[Fill[Moves[N * 4 + D]]++] = uint32_t(N);
    std::vector<bool> Reach(Count, false);
    std::vector<uint32_t> Queue;
    // Seeds every position that has a move equal to one of Ends; each is queued once.
    for (size_t N = 0; N < Count; ++N)
        for (int D = 0; D < 4; ++D)
            for (uint32_t E : Ends)
                if (Moves[N * 4 + D] == E && !Reach[N]) {
                    Reach[N] = true;
                    Queue.push_back(uint32_t(N));
                }
    // Walks backwards breadth-first: any position with a move into a marked position is marked
    // too.
    for (size_t Q = 0; Q < Queue.size(); ++Q)
        for (uint32_t I = Start[Queue[Q]]; I < Start[Queue[Q] + 1]; ++I)
            if (!Reach[From[I]]) {
                Reach[From[I]] = true;
                Queue.push_back(From[I]);
            }
    return Reach;
}

// How many moves from position N lead where Alive is false.
int32_t Losing(const std::vector<uint32_t>& Moves, const std::vector<bool>& Alive, size_t N)
{
    int32_t Count = 0;
    for (int D = 0; D < 4; ++D) {
        const uint32_t To = Moves[N * 4 + D];
        // Only moves into a known position that is not alive count; blocked moves and clearing
        // moves do not.
        Count += To < Alive.size() && !Alive[To];
    }
    return Count;
}

} // namespace

void StartRules(TStageRules& S, const TStageMap& Map)
{
    TLoadedMap Loaded;
    std::string Message;
    // The map goes through the game's loader, so a map it refuses throws with the loader's
    // message.
    if (!LoadStageMap(Map, "stage", Loaded, Message))
        throw std::runtime_error(Message);
    S.PlayMode = pmReplay;
    S.PlaceMap(Loaded);
    S.BeginPlay();
}

TBan ParseBan(const std::string& Words)
{
    TBan Ban;
    std::istringstream In(Words);
    std::string W;
    // Words are split on white space, so an empty string gives a ban with nothing in it.
    while (In >> W) {
        if (W == "key") {
            Ban.Key = true;
        } else if (W == "drop") {
            Ban.Drop = true;
        } else if (W == "match") {
            Ban.Match = true;
        } else if (W == "middle") {
            Ban.Middle = true;
        } else if (W == "bomb") {
            // bomb and chain set the same field, so the later of the two words wins.
            Ban.Chain = 1;
        } else if (W == "chain") {
            Ban.Chain = 2;
        } else if (W.rfind("blast:", 0) == 0 && W.size() > 6) {
            for (char C : W.substr(6)) {
                const int Code = CellCodeOf(C);
                // Each character must be a map character whose code can be destroyed.
                if (Code < 0 || !IsDestructible(uint8_t(Code)))
                    throw std::runtime_error(std::string("nothing to blast: '") + C + "'");
                Ban.Blast.push_back(uint8_t(Code));
            }
        } else {
            throw std::runtime_error("not a ban: \"" + W + "\"");
        }
    }
    return Ban;
}

TSearch SearchStage(const TStageMap& Map, size_t Limit, const TBan& Ban)
{
    // Not whole: stops at the first perfect clear and records no moves.
    return TSearcher(Map, Ban, false).Run(Limit);
}

TSurvey SurveyStage(const TStageMap& Map, const std::vector<uint8_t>& Solution, size_t Limit)
{
    // A whole search with no ban, so every move on offer is mapped.
    TSearcher Searcher(Map, {}, true);
    const TSearch R = Searcher.Run(Limit);
    TSurvey Out;
    Out.Positions = R.Positions;
    Out.Exhausted = R.Exhausted;
    // Past the limit the move map is incomplete, so only the count and the flag are returned.
    if (R.Exhausted)
        return Out;
    const std::vector<uint32_t>& Moves = Searcher.Moves();
    // Alive marks positions from which some clear can be reached; PerfectAlive marks those from
    // which a perfect clear can.
    const std::vector<bool> Alive = CanReach(Moves, R.Positions, {ClearMove, PerfectMove});
    const std::vector<bool> PerfectAlive = CanReach(Moves, R.Positions, {PerfectMove});
    for (size_t N = 0; N < R.Positions; ++N) {
        Out.Dead += !Alive[N];
        for (int D = 0; D < 4; ++D)
            Out.ImperfectClear |= Moves[N * 4 + D] == ClearMove;
    }
    size_t At = 0;
    int32_t Step = 0;
    for (uint8_t M : Solution) {
        // Codes past dirDown are pauses: they are skipped without counting a step.
        if (M > dirDown)
            continue;
        ++Step;
        // All four moves on offer at this step are counted, the solution's own among them.
        const int32_t Fatal = Losing(Moves, Alive, At);
        if (Fatal > 0)
            Out.Traps.push_back(Step);
        Out.FatalMoves += Fatal;
        // Perfect traps are looked for only when the search found a perfect clear.
        if (R.Perfect && Losing(Moves, PerfectAlive, At) > 0)
            Out.PerfectTraps.push_back(Step);
        const uint32_t To = Moves[At * 4 + M];
        // The walk ends at the solution's clearing move.
        if (To == ClearMove || To == PerfectMove)
            break;
        // A blocked move leaves the walk at the same position.
        if (To != NoMove)
            At = To;
    }
    return Out;
}
