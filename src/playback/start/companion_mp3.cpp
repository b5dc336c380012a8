/*
 * Opens the MP3 carried inside a song as a tempo stream over bytes held in memory, and closes it
 * again. Loading starts by freeing, so one companion at most is open.
 */
#include "playback/start/companion_mp3.h"

#include "playback/messages/log.h"
#include "playback/services/lyrics_services.h"
#include "playback/state/player_state.h"

namespace zv {

void FreeCompanionMp3() {
  // A reference, so that the zero below lands in the table itself.
  audio::Handle& stream = TrackStreams[kCompanionStream];
  if (stream) {
    audio::channelStop(stream);
    audio::streamFree(stream);
    stream = 0;
  }
  CompanionActive = false;
  // The bytes go only after the stream that read them.
  CompanionData.clear();
}

void LoadCompanionMp3(const QString& file) {
  FreeCompanionMp3();
  CompanionData = Lyrics().ReadGeobFrame(file);
  if (CompanionData.size() < std::size_t(kMinCompanionBytes)) return;
  LogMsg(QStringLiteral("Mp3+ find"));
  const audio::Handle decode = audio::streamCreateMemory(CompanionData.data(), CompanionData.size(), audio::kStreamDecode);
  if (!decode) return;
  const audio::Handle tempo = audio::tempoCreate(decode, audio::kFxFreeSource);
  if (!tempo) {
    // The tempo stream takes over its source when it is created; as that failed, the source is
    // freed here.
    audio::streamFree(decode);
    return;
  }
  TrackStreams[kCompanionStream] = tempo;
  CompanionActive = true;
  LogMsg(QStringLiteral("Mp3+ loaded"));
}

}  // namespace zv
