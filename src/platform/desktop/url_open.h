// Hands web addresses, documents and folders to the desktop's default applications, and shows a file
// selected in the file manager. A target always travels as one argument to the desktop service; no shell
// ever sees it.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace zv {

class TURL {
public:
  // http(s) and mailto addresses, and existing files and folders, open in their default application.
  // Anything else (other schemes, missing paths, desktop launcher files) is not opened. Reports nothing.
  static void Open(const QString& target);
  // Shows an existing file selected in the file manager, or opens its folder when the desktop cannot.
  static void Reveal(const QString& filePath);
};

namespace desktop {

// The address Open would hand to the desktop; empty when it refuses the target.
QUrl targetUrl(const QString& target);

// What actually talks to the desktop: tests install recorders. Each setter returns the one it replaces;
// an empty function restores the real one.
using UrlOpener = std::function<void(const QUrl& url)>;
using FileRevealer = std::function<void(const QString& absoluteFilePath)>;
UrlOpener setUrlOpener(UrlOpener opener);
FileRevealer setFileRevealer(FileRevealer revealer);

// Opens the folder that holds the file, through the current opener.
void openFolderOf(const QString& absoluteFilePath);

// The real revealer: the file manager's ShowItems call on the session bus, else the folder opened.
void revealThroughFileManager(const QString& absoluteFilePath);

}  // namespace desktop
}  // namespace zv
