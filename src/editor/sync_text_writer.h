// Writers of the sync-text block: the current timed lyrics and chords as "time|text|" pairs between
// "<ZV5SYNCT>" and "/<ZV5SYNCT>", "<ZV5CHORD>" and "/<ZV5CHORD>", the form the sync-text readers take back.
#pragma once

#include <QString>

namespace zv {

// A "|" inside a text would split its pair, so it is written as the broken bar, which reads back as itself.
QString SyncTextField(const QString& text);

// The block of SyncLyrics and the first ChordCount chords, each section only when it has entries; empty
// with neither. For audio songs and side files.
QString BuildSyncTextBlock();

// The same block with both sections always written. For the "zmt_syn.ztx" member of packages.
QString BuildZonvaleSaveBlock();

}  // namespace zv
