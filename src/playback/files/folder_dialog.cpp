// The folder picker of the volume queries: the platform's dialog restricted to one folder.
#include "playback/files/volumes.h"

#include <QFileDialog>

namespace zv {

bool SelectFolderDialog(const QString& prompt, QString& folder) {
  const QString chosen = QFileDialog::getExistingDirectory(nullptr, prompt, folder, QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return false;
  folder = chosen;
  return true;
}

}  // namespace zv
