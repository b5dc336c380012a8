// The CD+G graphics reader: runs the 24-byte subcode packets of a ".cdg" file in step with the song
// (300 packets a second) over a 300 x 216 screen of palette indexes, and paints what changed into a work
// bitmap that the windows copy into the picture they show. One reader in the program, GUI thread only.
#pragma once

#include <QFile>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>


namespace zv {

// One packet as stored in the file.
struct CdgPacket {
  std::uint8_t command = 0;      // low six bits: the mode; only 9 (graphics) runs
  std::uint8_t instruction = 0;  // low six bits: the instruction
  std::uint8_t parityQ[2] = {};
  std::uint8_t data[16] = {};    // only the low six bits of a byte carry information
  std::uint8_t parityP[4] = {};
};
static_assert(sizeof(CdgPacket) == 24);

inline constexpr int CdgWidth = 300;
inline constexpr int CdgHeight = 216;

using TCdgScreen = std::array<std::array<std::uint8_t, CdgWidth>, CdgHeight>;

inline TCdgScreen CdgScreen{};                   // palette index of every screen pixel
inline std::array<std::uint32_t, 16> CdgPalette{};  // 0xRRGGBB
inline int CdgScrollX = 0;                       // horizontal fine offset, 0..5
inline int CdgScrollY = 0;                       // vertical fine offset, 0..11
inline int CdgTimeMs = 0;                        // packets have run up to here (a multiple of 10 ms)
inline std::unique_ptr<QFile> CdgStream;
inline bool CdgOpened = false;
inline CdgPacket CdgPacketBuf;                   // the packet CdgExecPacket runs
// Screen pixel (x, y) inside the border is painted at (x + CdgScrollX, y + 16 + CdgScrollY), a border
// pixel at (x, y + 16).
inline QImage CdgWorkBitmap;                     // 332 x 248
inline QImage CdgBitmap;                         // 300 x 216, what the windows show
// Set when painting changed the work bitmap; the copy into CdgBitmap clears it.
inline bool CdgPictureChanged = false;

void CdgCreateBitmaps();
// Closes nothing: the caller closes the last file first. False (logged) when the path is not a readable
// file; the song then plays without graphics.
bool CdgOpen(const QString& fileName);
void CdgClose();
void CdgReset();   // paints nothing; the next CdgAdvance paints the reset screen
void CdgRewind();
// Runs the packets due up to TimeMs (3 per 10 ms) and paints what they changed.
void CdgAdvance(int TimeMs);
// Runs CdgPacketBuf on the screen, the colour table and the offsets and records what changed;
// CdgPaintChanges paints it (CdgAdvance does, once per call).
void CdgExecPacket();
void CdgPaintChanges();
// Sizes `dest` to width x height and copies the rectangle of `source` at (sourceX, sourceY) to
// (destX, destY) of it.
void CopyBitmapRect(const QImage& source, QImage& dest, int destX, int destY, int sourceX, int sourceY, int width,
                    int height);

}  // namespace zv
