// The event timeline of a song ("<song file>.zgev" beside it): key changes, sheets shown and turned,
// song volume changes, fired by the main tick as the play position passes them.
#pragma once

#include <QString>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

static_assert(std::endian::native == std::endian::little, "the records are stored in the machine's byte order");

#pragma pack(push, 1)
struct TZonvaleEvent {
  std::int32_t mType = 0;  // 0 key, 1 linked file, 2 PDF page, 3 close sheets, 4 song volume
  std::uint32_t time = 0;  // ms from the song's start; 0 fires with the first timed event
  std::int32_t par1 = 0;
  std::int32_t par2 = 0, par3 = 0, par4 = 0;  // kept as read, never used
  std::uint8_t par5Length = 0;                // a short string in the 8-bit code page
  std::array<char, 255> par5{};

  QString Text() const;
};
#pragma pack(pop)

static_assert(sizeof(TZonvaleEvent) == 280);
static_assert(offsetof(TZonvaleEvent, time) == 4 && offsetof(TZonvaleEvent, par1) == 8);
static_assert(offsetof(TZonvaleEvent, par4) == 20 && offsetof(TZonvaleEvent, par5Length) == 24);

inline const std::array<QString, 5> EventTypeNames{
    QStringLiteral("Key Change"), QStringLiteral("Image/Txt/Pdf"), QStringLiteral("Pdf Page Number"),
    QStringLiteral("Remove pdf/txt"), QStringLiteral("Song Volume")};

// The timeline of the current song, sorted by time; HasSongEvents (library_services.h) says it is in use.
inline std::vector<TZonvaleEvent> SongEvents;
// The clock's cursors: 1-based event numbers, -1 after loading.
inline std::int32_t FirstFiredEvent = -1;
inline std::int32_t LastFiredEvent = -1;

// The text is cut to 255 characters in the code page.
void AddEvent(int mType, std::uint32_t time, int par1, int par2, int par3, int par4, const QString& text);
// Indexes outside the timeline change nothing.
void DeleteEvent(int Index);
void SetEventTime(int Index, std::uint32_t Time);  // Time 0 is ignored
void SetEventValue(int Index, int Value);
void ClearEvents();  // also puts the clock cursors back to -1
// By time; events of equal time keep the order they were added in.
void Sort_Events();

// Writes the timeline through a temporary file; raises FileError when it cannot be written.
bool SaveEvents(const QString& FileName);
// False (timeline unchanged) for a missing, empty, short or unreadable file.
bool LoadEvents(const QString& FileName);
// The same into a timeline of the caller's own (worker threads); the current song's is untouched.
bool ReadEventsFile(const QString& FileName, std::vector<TZonvaleEvent>& Events);

// The clock step: fires, in order, the events the position passed since the last step.
void FireEventsUpTo(std::uint32_t Position);
// Fires event Number (1-based); other numbers are ignored.
void ExecuteEvent(int Number);
// The stored path when it exists; else the same file under the web-sync folder's "_zgev_linked_files_".
QString ResolveEventFile(const QString& Path);

}  // namespace zv
