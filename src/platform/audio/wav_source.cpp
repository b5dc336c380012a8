/*
 * Decodes WAV audio with libsndfile, which takes its bytes from a ByteReader through the vio
 * callbacks instead of opening a file itself. looksLikeWav() probes the reader and rewinds it,
 * openWav() opens the stream and vets its header, and the WavSource it returns owns both the
 * libsndfile handle and the reader. The frame position follows what reads deliver and where seeks
 * land.
 */
#include "wav_source.h"

#include "engine_internal.h"

#include <sndfile.h>

#include <cstring>

namespace zv::audio::detail {

namespace {

sf_count_t vioLength(void* user) { return static_cast<ByteReader*>(user)->size(); }
sf_count_t vioTell(void* user) { return static_cast<ByteReader*>(user)->tell(); }
sf_count_t vioRead(void* ptr, sf_count_t count, void* user) {
  // libsndfile expects a byte count here, so a read error is passed on as 0 bytes, the same as the
  // end of the data.
  const std::int64_t n = static_cast<ByteReader*>(user)->read(ptr, count);
  return n < 0 ? 0 : n;
}
sf_count_t vioWrite(const void*, sf_count_t, void*) { return 0; }
// Turns the three kinds of seek into an absolute one: offset -10 from the end of 100 bytes gives
// 90.
sf_count_t vioSeek(sf_count_t offset, int whence, void* user) {
  auto* r = static_cast<ByteReader*>(user);
  std::int64_t target = offset;
  if (whence == SEEK_CUR) target += r->tell();
  if (whence == SEEK_END) target += r->size();
  return r->seek(target) ? target : -1;
}

class WavSource : public Source {
public:
  WavSource(SNDFILE* sf, const SF_INFO& info, std::unique_ptr<ByteReader> bytes)
      : sf_(sf), info_(info), bytes_(std::move(bytes)) {}
  // Runs before bytes_ is destroyed, so the reader still exists while libsndfile closes.
  ~WavSource() override { sf_close(sf_); }

  int sampleRate() const override { return info_.samplerate; }
  int channels() const override { return info_.channels; }
  std::int64_t read(float* out, std::int64_t frames, SyncHost&) override {
    const sf_count_t got = sf_readf_float(sf_, out, frames);
    position_ += got;
    return got;
  }
  bool seek(std::int64_t frame, bool) override {
    const sf_count_t at = sf_seek(sf_, frame, SEEK_SET);
    if (at < 0) return false;
    position_ = at;
    return true;
  }
  std::int64_t length() const override { return info_.frames; }
  std::int64_t position() const override { return position_; }

private:
  SNDFILE* sf_;
  SF_INFO info_;
  std::unique_ptr<ByteReader> bytes_;
  std::int64_t position_ = 0;
};

}  // namespace

bool looksLikeWav(ByteReader& bytes) {
  char head[12] = {};
  const std::int64_t n = bytes.read(head, sizeof head);
  bytes.seek(0);
  return n == 12 && (!std::memcmp(head, "RIFF", 4) || !std::memcmp(head, "RF64", 4)) && !std::memcmp(head + 8, "WAVE", 4);
}

std::unique_ptr<Source> openWav(std::unique_ptr<ByteReader> bytes) {
  static SF_VIRTUAL_IO vio{vioLength, vioSeek, vioRead, vioWrite, vioTell};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&vio, SFM_READ, &info, bytes.get());
  if (!sf) {
    log(std::string("sndfile: ") + sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
    sf_close(sf);
    return nullptr;
  }
  // Integer WAVs scale to -1..1 exactly as they were written.
  sf_command(sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  // libsndfile keeps the reader's raw address; moving the unique_ptr leaves the object where it
  // is, so that address stays valid.
  return std::make_unique<WavSource>(sf, info, std::move(bytes));
}

}  // namespace zv::audio::detail
