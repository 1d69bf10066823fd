#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The pixel bytes of a picture. Pictures with rows of 256 bytes or more start at one of
// sixteen offsets within a 4 KiB page, in turn, so that the rows of two pictures made
// one after the other lie at least 256 bytes apart within their pages: the C library's
// copy of a row takes a slow path between rows that lie closer.
class TPixelStore {
public:
    TPixelStore() = default;
    TPixelStore(TPixelStore&& Other) noexcept
        : Buffer(std::move(Other.Buffer)), Start(std::exchange(Other.Start, nullptr)),
          Bytes(std::exchange(Other.Bytes, 0)) {}
    TPixelStore& operator=(TPixelStore&&) = delete;

    // Size bytes of zeros, for rows of Stride bytes.
    void Assign(size_t Size, size_t Stride);
    uint8_t* Data() { return Start; }
    const uint8_t* Data() const { return Start; }
    size_t Size() const { return Bytes; }

private:
    std::vector<uint8_t> Buffer;
    uint8_t* Start = nullptr;
    size_t Bytes = 0;
};
