#pragma once
#include <cstddef>
#include <cstdint>

// The allocator's own objects live in operating-system blocks, never in the
// pools, so the allocator never calls itself. A failed allocation gives a null
// object instead of throwing.
class TClassUseOSMemory {
public:
    static void* operator new(size_t Size) noexcept;
    // Room for Extra more bytes behind the object.
    static void* operator new(size_t Size, size_t Extra) noexcept;
    static void operator delete(void* P) noexcept;
    static void operator delete(void* P, size_t Extra) noexcept;
};

// A handed-out block starts with two 32-bit words: word 0 holds the distance
// back to its chunk (0 while the block is free), word 1 its rounded size. The
// caller's data starts 8 bytes in; a free block keeps its free-list link there.
constexpr size_t BlockHeaderSize = 8;

inline uint32_t& BlockWord(void* Block, int Index) { return static_cast<uint32_t*>(Block)[Index]; }

// One operating-system block: this header, then Capacity blocks of BlockSize
// bytes, placed so that every caller's address is 16-byte aligned. Also a member
// of a doubly linked ring; a ring's head has no blocks.
class TChunk : public TClassUseOSMemory {
public:
    TChunk();
    TChunk(uint32_t ABlockSize, uint32_t ACapacity);
    ~TChunk();
    TChunk(const TChunk&) = delete;
    TChunk& operator=(const TChunk&) = delete;

    // A chunk of Capacity blocks with its memory, or null when the system refuses.
    static TChunk* Create(uint32_t BlockSize, uint32_t Capacity);

    void* AllocBlock();
    void FreeBlock(void* Block);
    // Puts this chunk into Member's ring just behind Member.
    void InsertAfter(TChunk* Member);
    // Takes this chunk out of its ring; it is then alone.
    void Unlink();

    bool Alone() const { return Next == this; }
    static TChunk* OfBlock(void* Block);

    TChunk* Next;
    TChunk* Prev;
    uint16_t BlockSize = 0;
    bool Full = false;
    uint32_t Capacity = 0;
    uint32_t InUse = 0;
    uint32_t ReuseThreshold = 0;
    uint32_t FreeCount = 0;
    char* Bump = nullptr;
    void* FreeList = nullptr;
    char* Memory = nullptr;
};

// Where a chunk's first block starts behind the chunk's own (16-byte aligned)
// address: 8 bytes past a 16-byte boundary, so that the caller's data is aligned.
constexpr size_t ChunkMemoryOffset = (sizeof(TChunk) + 15) / 16 * 16 + BlockHeaderSize;

inline void* TChunk::AllocBlock()
{
    ++InUse;
    --FreeCount;
    void* Block;
    if (FreeList) {
        Block = FreeList;
        FreeList = *reinterpret_cast<void**>(static_cast<char*>(Block) + BlockHeaderSize);
    } else {
        Block = Bump;
        Bump += BlockSize;
    }
    BlockWord(Block, 0) = uint32_t(static_cast<char*>(Block) - reinterpret_cast<char*>(this));
    return Block;
}

inline void TChunk::FreeBlock(void* Block)
{
    BlockWord(Block, 0) = 0;
    *reinterpret_cast<void**>(static_cast<char*>(Block) + BlockHeaderSize) = FreeList;
    FreeList = Block;
    --InUse;
    ++FreeCount;
}

inline void TChunk::InsertAfter(TChunk* Member)
{
    Prev = Member;
    Next = Member->Next;
    Member->Next->Prev = this;
    Member->Next = this;
}

inline void TChunk::Unlink()
{
    Prev->Next = Next;
    Next->Prev = Prev;
    Next = Prev = this;
}

inline TChunk* TChunk::OfBlock(void* Block)
{
    return reinterpret_cast<TChunk*>(static_cast<char*>(Block) - BlockWord(Block, 0));
}
