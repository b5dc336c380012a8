/*
 * Keeps a screen of palette indexes up to date from packets and turns only what changed into
 * 32-bit pixels. CdgAdvance reads the packets that are due and passes each through CdgPacketBuf to
 * CdgExecPacket, whose handlers alter the screen, the palette or the fine offsets and mark single
 * tiles or the whole picture as dirty. CdgPaintChanges then repaints the marked area, clears the
 * marks and sets CdgPictureChanged. A handler that changes the picture without a mark would leave
 * the old pixels on show.
 */
#include "lyrics/cdg_decoder.h"

#include "playback/messages/log.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <vector>

namespace zv {

namespace {

constexpr int kTileW = 6;
constexpr int kTileH = 12;
constexpr int kTilesX = CdgWidth / kTileW;   // 50
constexpr int kTilesY = CdgHeight / kTileH;  // 18
constexpr int kWorkW = CdgWidth + 32;
constexpr int kWorkH = CdgHeight + 32;
constexpr int kTop = 16;  // the visible rows start here in the work bitmap
constexpr std::uint32_t kOpaque = 0xFF000000u;

// What the packets since the last paint changed: single tiles, or everything.
bool gAllDirty = true;
std::bitset<kTilesX * kTilesY> gDirtyTiles;

// Takes screen pixels, not tile numbers: row 24, column 60 gives bit 2 * 50 + 10 = 110.
void markTile(int row, int col) { gDirtyTiles.set(std::size_t((row / kTileH) * kTilesX + col / kTileW)); }

// The visible pixel (u, v) shows the border in place and the inside moved by the fine offsets.
void paintRect(std::uint32_t* const* rows, int u0, int v0, int u1, int v1) {
  u1 = std::min(u1, CdgWidth);
  v1 = std::min(v1, CdgHeight);
  std::array<std::uint32_t, 16> argb;
  for (int i = 0; i < 16; ++i) argb[std::size_t(i)] = kOpaque | CdgPalette[std::size_t(i)];
  for (int v = v0; v < v1; ++v) {
    std::uint32_t* line = rows[v];
    const bool borderRow = v < 12 || v >= CdgHeight - 12;
    for (int u = u0; u < u1; ++u) {
      const bool border = borderRow || u < 6 || u >= CdgWidth - 6;
      // Neither index can go below 0: inside pixels start at u = 6 and v = 12, while setFine caps
      // the offsets at 5 and 11.
      const int x = border ? u : u - CdgScrollX;
      const int y = border ? v : v - CdgScrollY;
      line[u] = argb[CdgScreen[std::size_t(y)][std::size_t(x)] & 15];
    }
  }
}

void setFine(int x, int y) {
  x = std::min(x, 5);
  y = std::min(y, 11);
  if (x != CdgScrollX || y != CdgScrollY) gAllDirty = true;
  CdgScrollX = x;
  CdgScrollY = y;
}

void memoryPreset(const std::uint8_t* d) {
  if ((d[1] & 15) != 0) return;  // repeats of the same preset change nothing
  const std::uint8_t c = d[0] & 15;
  for (auto& row : CdgScreen) row.fill(c);
  gAllDirty = true;
}

void borderPreset(const std::uint8_t* d) {
  const std::uint8_t c = d[0] & 15;
  for (int y = 0; y < CdgHeight; ++y) {
    auto& row = CdgScreen[std::size_t(y)];
    if (y < 12 || y >= CdgHeight - 12) {
      row.fill(c);
    } else {
      std::fill_n(row.begin(), 6, c);
      std::fill_n(row.end() - 6, 6, c);
    }
  }
  gAllDirty = true;
}

void tileBlock(const std::uint8_t* d, bool xorMode) {
  const std::uint8_t c0 = d[0] & 15;
  const std::uint8_t c1 = d[1] & 15;
  const int top = (d[2] & 31) * kTileH;
  const int left = (d[3] & 63) * kTileW;
  // The masked fields reach row 31 and column 63, beyond the 18 by 50 tiles; such a block is
  // dropped whole.
  if (top > CdgHeight - kTileH || left > CdgWidth - kTileW) return;
  for (int i = 0; i < kTileH; ++i) {
    const std::uint8_t bits = d[4 + i];
    auto& row = CdgScreen[std::size_t(top + i)];
    for (int j = 0; j < kTileW; ++j) {
      // Bit 5 is the leftmost pixel: bits of 0x30 select c1 for the first two pixels and c0 for
      // the other four.
      const std::uint8_t c = (bits & (0x20 >> j)) ? c1 : c0;
      std::uint8_t& px = row[std::size_t(left + j)];
      // XOR works on palette indexes: 3 onto 5 gives 6, and the same block sent again brings back
      // 5.
      px = xorMode ? std::uint8_t((px ^ c) & 15) : c;
    }
  }
  markTile(top, left);
}

void scroll(const std::uint8_t* d, bool preset) {
  const std::uint8_t fill = d[0] & 15;
  const int hcmd = (d[1] & 0x30) >> 4;
  const int vcmd = (d[2] & 0x30) >> 4;
  // Comes before the early return, since a packet may change the fine offsets without moving whole
  // tiles.
  setFine(d[1] & 7, d[2] & 15);
  const int dx = hcmd == 1 ? kTileW : hcmd == 2 ? -kTileW : 0;
  const int dy = vcmd == 1 ? kTileH : vcmd == 2 ? -kTileH : 0;
  if (dx == 0 && dy == 0) return;
  static TCdgScreen copy;
  for (int y = 0; y < CdgHeight; ++y) {
    // Adding the height keeps the remainder from going negative: y = 5 moved up by 12 lands on row
    // 209.
    const int ny = (y + dy + CdgHeight) % CdgHeight;
    for (int x = 0; x < CdgWidth; ++x) {
      copy[std::size_t(ny)][std::size_t((x + dx + CdgWidth) % CdgWidth)] = CdgScreen[std::size_t(y)][std::size_t(x)];
    }
  }
  // The move has wrapped the pixels round. A preset scroll overwrites the strip that came in from
  // the far edge with the fill colour; otherwise the wrapped pixels stay.
  if (preset) {
    const int y0 = dy > 0 ? 0 : dy < 0 ? CdgHeight - kTileH : -1;
    if (y0 >= 0)
      for (int y = y0; y < y0 + kTileH; ++y) copy[std::size_t(y)].fill(fill);
    const int x0 = dx > 0 ? 0 : dx < 0 ? CdgWidth - kTileW : -1;
    if (x0 >= 0)
      for (auto& row : copy) std::fill_n(row.begin() + x0, kTileW, fill);
  }
  CdgScreen = copy;
  gAllDirty = true;
}

void loadColors(const std::uint8_t* d, int first) {
  for (int i = 0; i < 8; ++i) {
    const std::uint8_t hi = d[2 * i];
    const std::uint8_t lo = d[2 * i + 1];
    // Twelve bits of colour sit in two six-bit halves, RRRRGG and GGBBBB, and times 17 spreads
    // 0..15 over 0..255. For example, hi 0x2B and lo 0x15 give 10, 13 and 5, stored as 0xAADD55.
    const std::uint32_t r = (hi & 0x3F) >> 2;
    const std::uint32_t g = ((hi & 3) << 2) | ((lo & 0x3F) >> 4);
    const std::uint32_t b = lo & 15;
    CdgPalette[std::size_t(first + i)] = (r * 17 << 16) + (g * 17 << 8) + b * 17;
  }
  // The picture is indexed colour: a new table recolours what is already on screen.
  gAllDirty = true;
}

}  // namespace

void CdgCreateBitmaps() {
  CdgWorkBitmap = QImage(kWorkW, kWorkH, QImage::Format_ARGB32);
  CdgWorkBitmap.fill(kOpaque);
  CdgBitmap = QImage(CdgWidth, CdgHeight, QImage::Format_ARGB32);
  CdgBitmap.fill(kOpaque);
}

bool CdgOpen(const QString& fileName) {
  CdgReset();
  auto file = std::make_unique<QFile>(fileName);
  if (!QFileInfo(fileName).isFile() || !file->open(QIODevice::ReadOnly)) {
    LogTag(QStringLiteral("cdg cannot open"), fileName);
    CdgStream.reset();
    CdgOpened = false;
    CdgPaintChanges();  // the reset screen: no picture of the last song stays on show
    return false;
  }
  CdgStream = std::move(file);
  CdgOpened = true;
  // No time has passed since CdgReset, so this runs no packet and only paints the reset screen.
  CdgAdvance(0);
  return true;
}

void CdgClose() {
  if (!CdgOpened) return;
  CdgReset();
  CdgOpened = false;
  CdgStream.reset();
}

void CdgReset() {
  for (auto& row : CdgScreen) row.fill(0);
  CdgTimeMs = 0;
  CdgScrollX = 0;
  CdgScrollY = 0;
  gAllDirty = true;
}

// Moves the file position only. Going back in a song also needs CdgReset, or CdgTimeMs stays ahead
// and CdgAdvance runs nothing until the old time is passed.
void CdgRewind() {
  if (CdgStream) CdgStream->seek(0);
}

void CdgExecPacket() {
  const CdgPacket& p = CdgPacketBuf;
  if ((p.command & 0x3F) != 9) return;
  const std::uint8_t* d = p.data;
  switch (p.instruction & 0x3F) {
    case 1: memoryPreset(d); break;
    case 2: borderPreset(d); break;
    case 6: tileBlock(d, false); break;
    case 38: tileBlock(d, true); break;
    case 20: scroll(d, true); break;
    case 24: scroll(d, false); break;
    case 28: break;  // transparent colour: no effect on the picture
    case 30: loadColors(d, 0); break;
    case 31: loadColors(d, 8); break;
    default: break;
  }
}

void CdgPaintChanges() {
  if (!gAllDirty && gDirtyTiles.none()) return;
  if (CdgWorkBitmap.isNull()) CdgCreateBitmaps();
  // One mapping of the bitmap for the whole paint.
  std::array<std::uint32_t*, CdgHeight> rows;
  uchar* bits = CdgWorkBitmap.bits();
  const qsizetype stride = CdgWorkBitmap.bytesPerLine();
  for (int v = 0; v < CdgHeight; ++v) rows[std::size_t(v)] = reinterpret_cast<std::uint32_t*>(bits + (v + kTop) * stride);
  if (gAllDirty) {
    paintRect(rows.data(), 0, 0, CdgWidth, CdgHeight);
  } else {
    // A changed screen pixel shows where it is (border) or moved by the fine offsets (inside).
    for (std::size_t i = 0; i < gDirtyTiles.size(); ++i) {
      if (!gDirtyTiles.test(i)) continue;
      const int u0 = int(i % kTilesX) * kTileW;
      const int v0 = int(i / kTilesX) * kTileH;
      // The area spans both the tile's own place and its moved one: the tile at (60, 24) with
      // offsets 3 and 4 repaints columns 60 to 68 and rows 24 to 39.
      paintRect(rows.data(), u0, v0, u0 + kTileW + CdgScrollX, v0 + kTileH + CdgScrollY);
    }
  }
  gAllDirty = false;
  gDirtyTiles.reset();
  CdgPictureChanged = true;
}

void CdgAdvance(int TimeMs) {
  if (!CdgOpened || !CdgStream || TimeMs < 0) return;
  // Only whole 10 ms steps are taken and the rest waits for the next call: from 1000 to 1234, n is
  // 23, CdgTimeMs becomes 1230 and 69 packets are due. An earlier time gives n below 1 and runs
  // nothing.
  const int n = (TimeMs - CdgTimeMs) / 10;
  if (n > 0) {
    CdgTimeMs += 10 * n;
    // Read in blocks, so a seek to the end of a long song replays it without holding the file.
    static std::vector<CdgPacket> block(4096);
    qint64 left = qint64(n) * 3;
    while (left > 0) {
      const qint64 want = std::min<qint64>(left, qint64(block.size()));
      const qint64 got = CdgStream->read(reinterpret_cast<char*>(block.data()), want * qint64(sizeof(CdgPacket)));
      if (got <= 0) break;
      const qint64 whole = got / qint64(sizeof(CdgPacket));
      for (qint64 k = 0; k < whole; ++k) {
        CdgPacketBuf = block[std::size_t(k)];
        CdgExecPacket();
      }
      // A packet cut short by the end of the file is not run.
      if (whole < want) break;
      left -= whole;
    }
  }
  CdgPaintChanges();
}

void CopyBitmapRect(const QImage& source, QImage& dest, int destX, int destY, int sourceX, int sourceY, int width,
                    int height) {
  // Only a new image is filled; one reused at the same size keeps its old pixels outside the
  // copied rectangle.
  if (dest.width() != width || dest.height() != height || dest.format() != QImage::Format_ARGB32) {
    dest = QImage(width, height, QImage::Format_ARGB32);
    dest.fill(kOpaque);
  }
  if (source.isNull() || source.format() != QImage::Format_ARGB32) return;
  // The copy is cut to what both images hold: a source of 248 rows read from row 16 offers 232, so
  // a height of 216 is copied in full.
  const int w = std::min({width - destX, source.width() - sourceX, width});
  const int h = std::min({height - destY, source.height() - sourceY, height});
  if (w <= 0 || h <= 0 || destX < 0 || destY < 0 || sourceX < 0 || sourceY < 0) return;
  for (int r = 0; r < h; ++r) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(source.constScanLine(sourceY + r)) + sourceX;
    auto* to = reinterpret_cast<std::uint32_t*>(dest.scanLine(destY + r)) + destX;
    std::memcpy(to, from, std::size_t(w) * 4);
  }
}

}  // namespace zv
