/*
 * Holds the timed events of a song in SongEvents, saves and loads them as a binary file, and
 * carries them out as the playback position moves. FireEventsUpTo keeps its place in
 * FirstFiredEvent and LastFiredEvent, which count events from 1, and hands the numbers in between
 * to ExecuteEvent. Adding, deleting or retiming an event sorts the vector again, so an index taken
 * earlier may name another event afterwards.
 */
#include "library/files/song_events.h"

#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/services/library_services.h"
#include "playback/services/lyrics_services.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/text/code_page.h"
#include "playback/transport/transport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// The file holds the events exactly as they lie in memory, so a change to the layout of
// TZonvaleEvent makes saved files unreadable.
constexpr qint64 kEventSize = qint64(sizeof(TZonvaleEvent));

bool validEventIndex(int index) { return index >= 0 && index < int(SongEvents.size()); }

void showLinkedFile(const QString& stored) {
  const QString path = ResolveEventFile(stored);
  // Compares the last three characters without regard to case, so "page.Png" counts as "PNG".
  const QString ending = path.right(3).toUpper();
  if (ending == u"JPG" || ending == u"BMP" || ending == u"PNG" || ending == u"GIF") {
    Shell().ShowPicture(path, PIC_OPACITY / 100.0f);
    Shell().ShowTextPanel(false);
  } else if (ending == u"TXT") {
    Shell().OpenTextSheet(path);
    Shell().ShowTextPanel(true);
  } else if (ending == u"PDF" && !EventsEditorShown) {
    Shell().OpenPdfSheet(path);
    Shell().ShowTextPanel(false);
  }
}

}  // namespace

QString TZonvaleEvent::Text() const { return FromCodePageBytes(par5.data(), std::min<qsizetype>(par5Length, 255)); }

void AddEvent(int mType, std::uint32_t time, int par1, int par2, int par3, int par4, const QString& text) {
  TZonvaleEvent e;
  e.mType = mType;
  e.time = time;
  e.par1 = par1;
  e.par2 = par2;
  e.par3 = par3;
  e.par4 = par4;
  // Cut once in characters and once in bytes, because par5Length holds the byte count in 8 bits
  // and cannot exceed 255.
  const QByteArray bytes = ToCodePageBytes(text.left(255)).left(255);
  e.par5Length = std::uint8_t(bytes.size());
  std::memcpy(e.par5.data(), bytes.constData(), std::size_t(bytes.size()));
  SongEvents.push_back(e);
  Sort_Events();
  HasSongEvents = !SongEvents.empty();
}

void DeleteEvent(int Index) {
  if (!validEventIndex(Index)) return;
  // The last event fills the gap, which breaks the time order, so the sort below has to follow.
  SongEvents[std::size_t(Index)] = SongEvents.back();
  SongEvents.pop_back();
  Sort_Events();
  if (SongEvents.empty()) HasSongEvents = false;
}

void SetEventTime(int Index, std::uint32_t Time) {
  // Time 0 is refused because FireEventsUpTo passes over events with that time when it moves its
  // cursor.
  if (!validEventIndex(Index) || Time == 0) return;
  SongEvents[std::size_t(Index)].time = Time;
  Sort_Events();
}

void SetEventValue(int Index, int Value) {
  if (validEventIndex(Index)) SongEvents[std::size_t(Index)].par1 = Value;
}

void ClearEvents() {
  SongEvents.clear();
  HasSongEvents = false;
  // A timeline built afresh (the editor's) starts its clock from the beginning too.
  FirstFiredEvent = -1;
  LastFiredEvent = -1;
}

void Sort_Events() {
  // The stable sort leaves events with equal times in their present order, which is also the order
  // in which they fire.
  std::stable_sort(SongEvents.begin(), SongEvents.end(),
                   [](const TZonvaleEvent& a, const TZonvaleEvent& b) { return a.time < b.time; });
}

bool SaveEvents(const QString& FileName) {
  QByteArray bytes;
  const std::uint32_t n = std::uint32_t(SongEvents.size());
  // A 4-byte count comes first, then the records without gaps; ReadEventsFile relies on this
  // layout.
  bytes.append(reinterpret_cast<const char*>(&n), 4);
  bytes.append(reinterpret_cast<const char*>(SongEvents.data()), qsizetype(SongEvents.size()) * kEventSize);
  ReplaceFileContents(FileName, bytes);
  return true;
}

bool ReadEventsFile(const QString& FileName, std::vector<TZonvaleEvent>& Events) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  std::uint32_t n = 0;
  if (f.read(reinterpret_cast<char*>(&n), 4) != 4 || n == 0) return false;
  // Checked in 64 bits before anything is allocated: a hostile count cannot overflow or ask for gigabytes.
  const qint64 needed = 4 + qint64(n) * kEventSize;
  if (f.size() < needed) return false;
  // Read into a local vector first, so Events keeps its old content when the read comes up short.
  std::vector<TZonvaleEvent> events(n);
  if (f.read(reinterpret_cast<char*>(events.data()), qint64(n) * kEventSize) != qint64(n) * kEventSize) return false;
  Events = std::move(events);
  return true;
}

bool LoadEvents(const QString& FileName) {
  if (!ReadEventsFile(FileName, SongEvents)) return false;
  // With -1 the next firing starts at number 0, which ExecuteEvent ignores, and then goes on to
  // event 1.
  FirstFiredEvent = -1;
  LastFiredEvent = -1;
  return true;
}

// Fires the events passed since the last call. With times 100, 200, 300 and LastFiredEvent 1,
// Position 250 moves the cursor to 2 and fires event 2. A jump back to 150 sets it to 1 and fires
// nothing, but event 2 fires again once 200 is reached. A jump forward fires all events in
// between, in order.
void FireEventsUpTo(std::uint32_t Position) {
  FirstFiredEvent = LastFiredEvent;
  // Before every timed event (a seek back to the start) the cursor goes back to 0, so the first events
  // fire again when they are reached.
  LastFiredEvent = 0;
  for (std::size_t i = 0; i < SongEvents.size(); ++i) {
    const std::uint32_t t = SongEvents[i].time;
    if (t != 0 && t <= Position) LastFiredEvent = std::int32_t(i + 1);
  }
  if (FirstFiredEvent < LastFiredEvent)
    for (int k = FirstFiredEvent + 1; k <= LastFiredEvent; ++k) ExecuteEvent(k);
}

void ExecuteEvent(int Number) {
  if (Number < 1 || Number > int(SongEvents.size())) return;
  // A copy, so the event stays valid even if something called below changes SongEvents.
  const TZonvaleEvent e = SongEvents[std::size_t(Number - 1)];
  switch (e.mType) {
    case 0: {
      // The chords move by the change from the key in force, so their names always belong to the key
      // that plays.
      const int key = SavedKeyShift + e.par1;
      // Read before the new key is set. With SavedKeyShift 1, par1 2 and KeyShift 2 the key
      // becomes 3 and the chords move by 1. Since par1 counts from SavedKeyShift, successive key
      // events do not add up.
      const int before = KeyShift;
      SetKeyShift(key);
      KeyShift = key;
      Lyrics().TransposeChords(key - before);
      break;
    }
    case 1:
      showLinkedFile(e.Text());
      break;
    case 2:
      Shell().SetPdfPage(e.par1);
      break;
    case 3:
      Shell().CloseTextAndPdf();
      break;
    case 4:
      SetSongVolume(float(e.par1));
      // The control gets SongVolume and not par1, so it shows the value in force after
      // SetSongVolume.
      Shell().SetSongVolumeControl(SongVolume);
      break;
    default:
      break;
  }
}

// A path that exists is used as it is. Otherwise only its last folder and file name are kept:
// "D:\old\song1\page.pdf" becomes "_zgev_linked_files_/song1/page.pdf" below WSYNCROPATH. The
// result is not tested for existence.
QString ResolveEventFile(const QString& Path) {
  if (QFileInfo::exists(Path)) return Path;
  QString p = Path;
  p.replace(u'\\', u'/');
  const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
  // QStringList::value gives an empty string for an index out of range, so a bare file name simply
  // has an empty folder.
  const QString name = parts.value(parts.size() - 1), folder = parts.value(parts.size() - 2);
  // Only plain names: a stored path never leads out of the linked-files folder.
  for (const QString& part : {name, folder})
    if (part == u"." || part == u"..") return Path;
  return QDir(WSYNCROPATH).filePath(QStringLiteral("_zgev_linked_files_/") + folder + u'/' + name);
}

}  // namespace zv
