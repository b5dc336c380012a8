/*
 * Gives the decoders one way to read bytes, whether from an open file or from a block held in
 * memory. Both readers keep their own position, which read advances by the bytes delivered and a
 * successful seek replaces; a failed seek leaves it alone.
 */
#include "byte_reader.h"

#include <algorithm>
#include <cstring>

namespace zv::audio::detail {

namespace {

// Owns the FILE and closes it when destroyed. The size is the one measured at opening and does not
// follow later growth.
class FileReader : public ByteReader {
public:
  FileReader(std::FILE* f, std::int64_t size) : f_(f), size_(size) {}
  ~FileReader() override { std::fclose(f_); }
  std::int64_t read(void* buffer, std::int64_t bytes) override {
    const std::size_t n = std::fread(buffer, 1, std::size_t(bytes), f_);
    // A short count is returned as it is; -1 comes only when nothing was read and the stream has
    // an error, so 0 means the end.
    if (n == 0 && std::ferror(f_)) return -1;
    pos_ += std::int64_t(n);
    return std::int64_t(n);
  }
  bool seek(std::int64_t offset) override {
    if (offset < 0 || fseeko(f_, off_t(offset), SEEK_SET) != 0) return false;
    pos_ = offset;
    return true;
  }
  std::int64_t tell() const override { return pos_; }
  std::int64_t size() const override { return size_; }

private:
  std::FILE* f_;
  std::int64_t size_;
  std::int64_t pos_ = 0;
};

class MemoryReader : public ByteReader {
public:
  explicit MemoryReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::int64_t read(void* buffer, std::int64_t bytes) override {
    // With 10 bytes and the position at 8, a request for 4 yields 2 and the next yields 0. `bytes`
    // must not be negative, as clamp needs ordered bounds.
    const std::int64_t n = std::clamp<std::int64_t>(std::int64_t(bytes_.size()) - pos_, 0, bytes);
    if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, std::size_t(n));
    pos_ += n;
    return n;
  }
  bool seek(std::int64_t offset) override {
    // The offset just past the last byte is allowed, and reading there gives 0.
    if (offset < 0 || offset > std::int64_t(bytes_.size())) return false;
    pos_ = offset;
    return true;
  }
  std::int64_t tell() const override { return pos_; }
  std::int64_t size() const override { return std::int64_t(bytes_.size()); }

private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t pos_ = 0;
};

}  // namespace

// Returns null if the file cannot be opened or its end cannot be reached. The size is found by
// seeking to the end, then the position goes back to 0 to match the new reader's.
std::unique_ptr<ByteReader> ByteReader::openFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  if (fseeko(f, 0, SEEK_END) != 0) {
    std::fclose(f);
    return nullptr;
  }
  const std::int64_t size = ftello(f);
  fseeko(f, 0, SEEK_SET);
  return std::make_unique<FileReader>(f, size);
}

std::unique_ptr<ByteReader> ByteReader::fromMemory(std::vector<std::uint8_t> bytes) {
  return std::make_unique<MemoryReader>(std::move(bytes));
}

}  // namespace zv::audio::detail
