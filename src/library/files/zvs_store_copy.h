// Copying the per-song settings store (STORE) into a folder "ZONVALE.ZVS" of the user's choice, or back.
#pragma once

#include <QString>

#include <functional>

namespace zv {

// Export (Import false): StoreFolder into Folder + "/ZONVALE.ZVS"; import: Folder's "ZONVALE.ZVS" into
// StoreFolder. An existing target is replaced only after the user agrees; replaced files are written
// through a temporary file. Ends with the message "<files in the target less one> .ZVS copied.". `done`
// (optional) gets whether anything was copied, once the question is answered.
void IMPORT_EXPORT_ZvS(const QString& Folder, bool Import, std::function<void(bool copied)> done = {});

}  // namespace zv
