// One section of a song's sync-text block ("<TAG>" .. "/<TAG>"), from the first place that holds it:
// the side file "<song file>.ztx" in STORE (when asked), a package's "zmt_syn.ztx", the song's tail.
#pragma once

#include <QString>

namespace zv {

// The text between the tags, at least 10 characters long; empty when no place has it.
QString ReadSyncTextTagSection(const QString& tag, bool useSideFile);

}  // namespace zv
