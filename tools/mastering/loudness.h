#pragma once
#include <cstdint>
#include <vector>

// Loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks every 100 ms), of a mono signal
// as it is heard: on two speakers alike. In LUFS; -200 for silence.

// Integrated loudness: the blocks above -70 LUFS, then those within 10 LU of their mean.
double IntegratedLoudness(const std::vector<float>& Samples, int32_t Rate);
// The loudest 400 ms (momentary loudness); a shorter signal counts as padded with silence.
double MaxMomentaryLoudness(const std::vector<float>& Samples, int32_t Rate);
// The largest magnitude of a sample.
double SamplePeak(const std::vector<float>& Samples);
