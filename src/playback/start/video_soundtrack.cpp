// Opens a video's sound, falling back to its AAC track in memory.
#include "video_soundtrack.h"

#include "../transport/audio_routing.h"
#include "../messages/log.h"
#include "../services/media_services.h"
#include "../state/player_state.h"
#include "../transport/sync_procs.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace zv {

audio::FileProcs StreamFileProcs(std::unique_ptr<std::vector<std::uint8_t>> bytes) {
  struct Memory {
    std::unique_ptr<std::vector<std::uint8_t>> bytes;
    std::uint64_t pos = 0;
  };
  auto m = std::make_shared<Memory>();
  m->bytes = std::move(bytes);
  audio::FileProcs p;
  p.close = [m] { m->bytes.reset(); };
  p.length = [m] { return m->bytes ? std::uint64_t(m->bytes->size()) : 0; };
  p.read = [m](void* buffer, std::uint32_t want) -> std::uint32_t {
    if (!m->bytes) return 0;
    const std::uint64_t size = m->bytes->size();
    const auto n = std::uint32_t(std::min<std::uint64_t>(want, m->pos < size ? size - m->pos : 0));
    if (n) std::memcpy(buffer, m->bytes->data() + m->pos, n);
    m->pos += n;
    return n;
  };
  p.seek = [m](std::uint64_t offset) {
    m->pos = offset;
    return true;
  };
  return p;
}

namespace {

// The file itself, else its AAC track moved into memory; 0 when neither opens. With `log` the steps go
// to the log under the soundtrack loader's names.
audio::Handle openSound(const QString& fileName, bool log) {
  audio::Handle h = audio::streamCreateFile(QFile::encodeName(fileName).toStdString(), audio::kStreamDecode);
  if (log) LogInt64(QStringLiteral("Load_Audio_BASS pass2"), h);
  if (h) return h;
  if (log) {
    LogInt64(QStringLiteral("Error:BASS_StreamCreatefile"), std::uint32_t(audio::errorCode()));
    LogMsg(QStringLiteral("Load_Audio_BASS: provo fallback estrazione AAC in memoria"));
  }
  auto bytes = std::make_unique<std::vector<std::uint8_t>>();
  int skip = 0;
  if (!Media().ExtractAacToStream(fileName, *bytes, skip)) {
    if (log) LogMsg(QStringLiteral("Load_Audio_BASS: estrazione AAC fallita"));
    return 0;
  }
  // The engine runs close exactly once, also when it refuses the data: the bytes are its from here.
  // The encoder's priming goes, or the sound would lag the picture by it.
  h = audio::streamCreateFileUser(StreamFileProcs(std::move(bytes)), audio::kStreamDecode, skip);
  if (log) LogInt64(QStringLiteral("Load_Audio_BASS fallback result"), h);
  return h;
}

}  // namespace

audio::Handle OpenVideoSoundStream(const QString& fileName) { return openSound(fileName, false); }

bool Load_Audio_BASS(const QString& fileName, bool withTempo) {
  audio::Handle& slot = PlayerStreams[std::size_t(CurrentPlayerSlot)];
  if (slot) {
    audio::streamFree(slot);
    slot = 0;
  }
  LogMsg(QStringLiteral("Load_Audio_BASS pass1"));
  audio::Handle h = openSound(fileName, true);
  if (h && withTempo) {
    LogMsg(QStringLiteral("Load_Audio_BASS pass3"));
    const audio::Handle tempo = audio::tempoCreate(h, audio::kFxFreeSource);
    if (tempo) {
      h = tempo;
    }
    LogMsg(QStringLiteral("Load_Audio_BASS pass4"));
  }
  slot = h;
  if (AudioRouting) AudioRouting->ApplyMasterAudioRouting();
  if (!h) return false;
  SlideSyncHandle = audio::channelSetSync(h, audio::kSyncSlide, 0, SlideSyncProc);
  return true;
}

void VideoAudioCommand(int command) {
  audio::Handle& slot = PlayerStreams[std::size_t(CurrentPlayerSlot)];
  if (!slot) return;
  switch (command) {
    case 0:
      audio::channelPlay(slot, false);
      break;
    case 1:
      audio::channelPause(slot);
      break;
    case 2:
      audio::channelStop(slot);
      break;
    case 3:
      audio::streamFree(slot);
      slot = 0;
      break;
    default:
      break;
  }
}

void SetVideoAudioPosition(std::int64_t position100ns) {
  const audio::Handle h = CurrentStream();
  if (!h) return;
  const double seconds = double(position100ns) / 10000000.0;
  audio::channelSetPosition(h, audio::channelSeconds2Bytes(h, seconds), audio::kPosByte | audio::kPosScan);
}

}  // namespace zv
