#pragma once
#include <cstdint>
#include <vector>

// Scales a mono signal by Gain and holds its peaks to Ceiling: where a sample would pass
// it, the gain dips smoothly ahead of the peak (5 ms) and comes back after (ReleaseMs),
// so nothing is clipped and the rest keeps its level.
std::vector<float> Limit(const std::vector<float>& Samples, int32_t Rate, double Gain, double Ceiling,
                         double ReleaseMs = 60);

// The gain that brings the signal, limited to Ceiling, to an integrated loudness of Target
// LUFS (within 0.05 LU, or as near as 12 tries come); the limited signal in Out.
double GainForLoudness(const std::vector<float>& Samples, int32_t Rate, double Target, double Ceiling,
                       std::vector<float>& Out);
