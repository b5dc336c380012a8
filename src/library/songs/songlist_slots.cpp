/*
 * Moves songlist settings between the database table and the per-slot arrays, with DbSonglists as
 * the buffer in between. Loading fills the buffer through a short-lived store and then copies
 * outwards; saving copies inwards and then writes the rows. Entry 0 of the buffer belongs to no
 * slot, so the slot loops leave it alone.
 */
#include "library/songs/songlist_slots.h"

#include "library/database/data_module.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/midi/sound_banks.h"

#include <QCoreApplication>

namespace zv {

namespace {

constexpr int kSlotCount = 40;
constexpr int kAllSonglistsMessage = 163;

}  // namespace

QString DemoSongsFolder() { return GetAppFilePath(QStringLiteral("SONGS")) + u'/'; }

bool LOAD_SONGLISTS(int Slot) {
  bool ok = DMMain != nullptr;
  if (ok) {
    TZonvaleSonglists store(*DMMain);
    if (Slot == -1) {
      ok = store.LoadAll(DbSonglists);
    } else if (Slot >= 0 && Slot < kSlotCount) {
      const TZonvaleSonglist row = store.Load(Slot + 1);
      // Load gives an empty record for a missing row as well as for a failed read; only the error
      // text tells them apart.
      ok = store.LastError().isEmpty();
      if (ok) DbSonglists[Slot + 1] = row;
    }
  }
  // A single-slot load still copies all slots, so an unsaved edit in the arrays gives way to the
  // buffer's value.
  for (int s = 0; s < kSlotCount; ++s) {
    const TZonvaleSonglist& row = DbSonglists[s + 1];
    SonglistNames[s] = row.Name;
    SonglistStopAfter[s] = row.StopAfter;
    SonglistMelodyOff[s] = row.Melody;
    SonglistRandom[s] = row.Random;
    SonglistLoop[s] = row.Loop;
    LogTag(QStringLiteral("Load Dbsonglist settings"), row.Name);
  }
  SonglistNames[SlotDemoSongs] = QStringLiteral("Demo Songs");
  SonglistFolders[SlotDemoSongs] = DemoSongsFolder();
  SonglistNames[SlotYouTubeCatalogue] = QStringLiteral("YouTube Catalogue");
  SonglistNames[SlotAllSonglists] = Messages[kAllSonglistsMessage].isEmpty() ? QStringLiteral("All Songlists")
                                                                              : Messages[kAllSonglistsMessage];
  return ok;
}

// A failure is told at once ("ERROR :Cannot save Options", the reason in the store's log); without an open
// database there is nothing to save, and nothing is shown.
bool SAVE_SONGLISTS() {
  for (int s = 0; s < kSlotCount; ++s) {
    // ID is left as loaded: SaveAll skips an entry whose ID is -1, whatever name it is given here.
    TZonvaleSonglist& row = DbSonglists[s + 1];
    row.Name = SonglistNames[s];
    row.StopAfter = SonglistStopAfter[s];
    row.Melody = SonglistMelodyOff[s];
    row.Random = SonglistRandom[s];
    row.Loop = SonglistLoop[s];
  }
  if (!DMMain || !DMMain->Connected()) return false;
  TZonvaleSonglists store(*DMMain);
  if (store.SaveAll(DbSonglists)) return true;
  ShowInfoMessage(QStringLiteral("ERROR :Cannot save Options"));  // the store logged which row and why
  return false;
}

}  // namespace zv
