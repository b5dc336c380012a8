// The host's command lines in hosted mode: the input cut at its line ends as the link cuts what it
// receives, each line checked into a command.
// Measured 5,475 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by ASan's
// allocator and its stack records for the strings of each line (25%).
#include "shell/input/remote_line.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (QByteArray line : bytes.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    const TRemoteParse p = ParseRemoteLine(line);
    if (!p.command) {
      if (p.reason.isEmpty()) __builtin_trap();  // an ignored line says why in the log
      continue;
    }
    if (p.command->key < -12 || p.command->key > 12) __builtin_trap();
    if (p.command->command == u"start" && !QDir::isAbsolutePath(p.command->path)) __builtin_trap();
  }
  return 0;
}
