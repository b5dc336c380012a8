// The savers of the karaoke editor: the current song's timing (SyncLyrics, ChordTimeline, ChordCount)
// written into a MIDI song, an MP3 or WAV song, or its multitrack package, the result put at DestFile.
// Each result is renamed over DestFile only when complete: a failure leaves DestFile as it was.
// Codes: 0 saved; -1 any other failure (an MP3 whose ID3 tag cannot take its SYLT frame among them);
// -2 the MIDI writer or the package zip failed; -3 the song is no readable (or no valid) MIDI file;
// -4 the song is neither MP3 nor WAV; else the OS error number.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace zv {

int SaveMidiText(const QString& DestFile);
int SaveAudioText(const QString& DestFile);

// The package's header flags and "zmt_syn.ztx" are written in the working folder, then the folder is
// zipped on a worker thread; `done` gets the code on the window thread (at once for a failure before the
// zip, and -1 while another package zip runs), after `progress` (may be empty) got the zip's percents.
void SaveZmtText(const QString& DestFile, std::function<void(int code)> done,
                 std::function<void(int percent)> progress = {});

// A WAV above 100,000,000 bytes gets its timing in a side file instead of the song.
bool UsesWavSideFile(std::int64_t songSize);
// StoreFolder/<song file name>.ztx
QString WavSideFilePath(const QString& song);

}  // namespace zv
