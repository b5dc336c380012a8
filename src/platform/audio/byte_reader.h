// Random-access bytes for the decoders: a file on disk or a block held in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zv::audio::detail {

class ByteReader {
public:
  virtual ~ByteReader() = default;
  virtual std::int64_t read(void* buffer, std::int64_t bytes) = 0;  // bytes read, 0 at the end, -1 error
  virtual bool seek(std::int64_t offset) = 0;
  virtual std::int64_t tell() const = 0;
  virtual std::int64_t size() const = 0;

  // The file, or null when it cannot be opened.
  static std::unique_ptr<ByteReader> openFile(const std::string& path);
  static std::unique_ptr<ByteReader> fromMemory(std::vector<std::uint8_t> bytes);
};

}  // namespace zv::audio::detail
