#pragma once
#include <array>
#include <cstdint>

// Frame numbers of the AParts sheet: frame p lies at ((p mod 10)*36, (p div 10)*48).
constexpr int32_t APartsPerRow = 10;

// Animations drawn on one cell by kind: the exit opening, the explosions and the waiting player.
constexpr int32_t AnimExitOpening = 0;
constexpr int32_t AnimWaiting = 14;
constexpr std::array<std::array<int16_t, 9>, 15> AnimFrames{{
    {95, 96, 97, 98, 99},
    {50, 51, 52, 53, 54, 110, 111, 112, 113},
    {55, 56, 57, 58, 59, 35, 36, 37, 38},
    {55, 56, 57, 58, 59, 40, 41, 42, 43},
    {60, 61, 62, 63, 64, 45, 46, 47, 48},
    {65, 66, 67, 68, 69, 30, 31, 32, 33},
    {70, 71, 72, 73, 74, 30, 31, 32, 33},
    {75, 76, 77, 78, 79, 30, 31, 32, 33},
    {80, 81, 82, 83, 84, 30, 31, 32, 33},
    {85, 86, 87, 88, 89, 30, 31, 32, 33},
    {120, 121, 122, 123, 124, 125, 126, 127, 128},
    {150, 151, 152, 153, 154, 155, 155, 155, 155},
    {155, 156, 157, 158, 159, 30, 31, 32, 33},
    {90, 91, 92, 93, 94, 110, 111, 112, 113},
    {140, 140, 141, 141},
}};
constexpr std::array<int32_t, 15> AnimFrameCount{5, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 4};

// Walks and pushes by TDirection (right, left, up, down).
constexpr std::array<std::array<int16_t, 9>, 4> WalkFrames{{
    {4, 4, 4, 117, 117, 5, 5, 5, 117},
    {6, 6, 6, 118, 118, 7, 7, 7, 118},
    {2, 2, 2, 2, 116, 3, 3, 3, 3},
    {0, 0, 0, 0, 115, 1, 1, 1, 1},
}};
constexpr std::array<std::array<int16_t, 6>, 4> PushFrames{{
    {14, 14, 14, 15, 15, 15},
    {16, 16, 16, 17, 17, 17},
    {12, 12, 12, 13, 13, 13},
    {10, 10, 10, 11, 11, 11},
}};

constexpr std::array<int16_t, 11> ClearFrames1{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 29};
constexpr std::array<int16_t, 6> ClearFrames2{100, 101, 102, 103, 104, 99};

// The player standing and in the push pose, by TFacing.
constexpr int32_t StandingFrame = 115;
constexpr int32_t PushPoseFrame = 10;
// Pushed objects: the pieces 105..109, the bomb 18.
constexpr int32_t PieceFrame = 105;
constexpr int32_t BombFrame = 18;

// The sprite crossing the result screen after a perfect clear, by row.
constexpr std::array<std::array<int16_t, 10>, 8> CrossingFrames{{
    {0, 0, 0, 0, 115, 1, 1, 1, 1, 115},
    {2, 2, 2, 2, 116, 3, 3, 3, 3, 116},
    {4, 4, 4, 117, 117, 5, 5, 5, 117, 117},
    {6, 6, 6, 118, 118, 7, 7, 7, 118, 118},
    {10, 10, 10, 11, 11, 11},
    {12, 12, 12, 13, 13, 13},
    {14, 14, 14, 15, 15, 15},
    {16, 16, 16, 17, 17, 17},
}};
constexpr std::array<int32_t, 8> CrossingFrameCount{10, 10, 10, 10, 6, 6, 6, 6};
