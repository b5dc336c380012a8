/*
 * Decodes an MPEG audio stream to interleaved float frames through libmpg123, which pulls its
 * input from a ByteReader by way of two callbacks. openMp3 sets up the handle, detects the format
 * and pins it, and only then wraps handle and reader in a source. From there read and seek move
 * the decoder and keep `position_` and `done_` in step with it.
 */
#include "mp3_source.h"

#include "engine_internal.h"

#include <mpg123.h>

#include <mutex>

namespace zv::audio::detail {

namespace {

ssize_t readCallback(void* handle, void* buffer, size_t bytes) {
  return ssize_t(static_cast<ByteReader*>(handle)->read(buffer, std::int64_t(bytes)));
}

off_t seekCallback(void* handle, off_t offset, int whence) {
  auto* r = static_cast<ByteReader*>(handle);
  // With SEEK_SET the offset is already absolute; the other two origins are turned into absolute
  // positions, as ByteReader::seek gets no origin.
  std::int64_t target = offset;
  if (whence == SEEK_CUR) target += r->tell();
  if (whence == SEEK_END) target += r->size();
  return r->seek(target) ? off_t(target) : off_t(-1);
}

class Mp3Source : public Source {
public:
  Mp3Source(mpg123_handle* mh, std::unique_ptr<ByteReader> bytes, long rate, int channels)
      : mh_(mh), bytes_(std::move(bytes)), rate_(int(rate)), channels_(channels) {
    length_ = mpg123_length(mh_);
  }
  ~Mp3Source() override {
    // The handle holds a raw pointer to the reader, so it goes first; `bytes_` is destroyed only
    // after this body.
    mpg123_close(mh_);
    mpg123_delete(mh_);
  }

  int sampleRate() const override { return rate_; }
  int channels() const override { return channels_; }

  std::int64_t read(float* out, std::int64_t frames, SyncHost&) override {
    if (done_) return 0;
    std::int64_t got = 0;
    while (got < frames) {
      size_t bytes = 0;
      const int rc = mpg123_read(mh_, reinterpret_cast<unsigned char*>(out + got * channels_),
                                 size_t(frames - got) * size_t(channels_) * sizeof(float), &bytes);
      // Counted before the result code is looked at, so frames delivered along with an end or an
      // error are kept. In stereo a frame is 8 bytes: 9216 bytes are 1152 frames.
      got += std::int64_t(bytes / (sizeof(float) * size_t(channels_)));
      // MPG123_NEW_FORMAT is no end: the loop simply asks again. Any other error ends the stream
      // like a normal finish, but is logged.
      if (rc == MPG123_DONE || (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)) {
        if (rc != MPG123_DONE) log(std::string("mpg123: ") + mpg123_strerror(mh_));
        done_ = true;
        break;
      }
      if (bytes == 0 && rc == MPG123_OK) {
        done_ = true;  // nothing more comes out: treat as the end rather than spin
        break;
      }
    }
    position_ += got;
    return got;
  }

  bool seek(std::int64_t frame, bool exact) override {
    if (exact && !scanned_) {
      // A VBR file without an index seeks by estimate; one scan makes every later seek exact.
      const off_t here = mpg123_tell(mh_);
      mpg123_scan(mh_);
      scanned_ = true;
      // The scan has counted the real frames, so the length taken at opening, possibly an
      // estimate, is replaced.
      length_ = mpg123_length(mh_);
      mpg123_seek(mh_, here, SEEK_SET);
    }
    const off_t at = mpg123_seek(mh_, off_t(frame), SEEK_SET);
    // A failed seek leaves `position_` and `done_` as they were.
    if (at < 0) return false;
    // Takes the frame the decoder reports, not the one asked for; clearing `done_` lets a finished
    // stream play again.
    position_ = at;
    done_ = false;
    return true;
  }

  std::int64_t length() const override { return length_ < 0 ? -1 : std::int64_t(length_); }
  std::int64_t position() const override { return position_; }

private:
  mpg123_handle* mh_;
  std::unique_ptr<ByteReader> bytes_;
  int rate_;
  int channels_;
  off_t length_ = -1;
  std::int64_t position_ = 0;
  bool done_ = false;
  bool scanned_ = false;
};

void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

std::unique_ptr<Source> openMp3(std::unique_ptr<ByteReader> bytes) {
  initLibrary();
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return nullptr;
  // Pre-frames fill the bit reservoir after a seek (VBR seeks are wrong without them); no
  // Frankenstein streams, so blocks appended after the audio decode as nothing.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_NO_FRANKENSTEIN | MPG123_GAPLESS, 0);
  mpg123_param(mh, MPG123_PREFRAMES, 8, 0);
  // Every rate is allowed, but only as 32-bit float, because read hands the decoder a float
  // buffer.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_replace_reader_handle(mh, readCallback, seekCallback, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh, bytes.get()) != MPG123_OK) {
    mpg123_delete(mh);
    return nullptr;
  }
  // Input without a decodable frame fails here; the handle is deleted before `bytes` is freed on
  // return.
  if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
    mpg123_close(mh);
    mpg123_delete(mh);
    return nullptr;
  }
  mpg123_format_none(mh);
  mpg123_format(mh, rate, channels, encoding);  // the format stays fixed for the whole stream
  return std::make_unique<Mp3Source>(mh, std::move(bytes), rate, channels);
}

}  // namespace zv::audio::detail
