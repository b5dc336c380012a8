// The peak envelope of an audio file for the karaoke editor's waveform: one value per time bucket,
// the largest sample magnitude in it, 0..1.
#pragma once

#include <QString>

#include <vector>

namespace zv {

// One value per bucket of `BucketMs` over `DurationSec`, in time order; fewer when the file is shorter;
// empty for a missing or undecodable file, a bucket or duration of 0 or below.
std::vector<float> GetWaveformPeaks(const QString& FileName, int BucketMs, double DurationSec);

}  // namespace zv
