/*
 * Decides what a target string may become and passes the result to a replaceable hook. Open sends
 * the target through targetUrl, where an empty URL means refused, and calls the opener only with a
 * non-empty one. Reveal checks that the file exists and gives the revealer its absolute path. Both
 * hooks share one mutex, and a caller runs its own copy after the lock is released.
 */
#include "platform/desktop/url_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <mutex>
#include <utility>

namespace zv {
namespace desktop {
namespace {

struct Hooks {
  std::mutex mutex;
  UrlOpener opener;
  FileRevealer revealer;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

void openWithDesktop(const QUrl& url) { QDesktopServices::openUrl(url); }

UrlOpener currentOpener() {
  std::lock_guard lock(hooks().mutex);
  // Returns a copy, so the lock is gone before the hook runs. The mutex is not recursive: a
  // revealer that falls back to openFolderOf comes through here again.
  return hooks().opener ? hooks().opener : UrlOpener(openWithDesktop);
}

FileRevealer currentRevealer() {
  std::lock_guard lock(hooks().mutex);
  return hooks().revealer ? hooks().revealer : FileRevealer(revealThroughFileManager);
}

// Launcher entries start programs when "opened"; a song folder has no business handing one over.
bool isLauncherFile(const QFileInfo& fi) { return fi.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0; }

QUrl localUrl(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.exists() || (fi.isFile() && isLauncherFile(fi))) return {};
  return QUrl::fromLocalFile(fi.absoluteFilePath());
}

}  // namespace

QUrl targetUrl(const QString& target) {
  const QString t = target.trimmed();
  if (t.isEmpty()) return {};
  const QUrl url(t);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
    return url.host().isEmpty() ? QUrl() : url;
  if (url.isValid() && scheme == QLatin1String("mailto")) return url;
  if (url.isValid() && scheme == QLatin1String("file")) return localUrl(url.toLocalFile());
  // Uses the untrimmed target, since a file name may begin or end with a space; the trimmed copy
  // only serves to find the scheme.
  return localUrl(target);
}

UrlOpener setUrlOpener(UrlOpener opener) {
  std::lock_guard lock(hooks().mutex);
  return std::exchange(hooks().opener, std::move(opener));
}

FileRevealer setFileRevealer(FileRevealer revealer) {
  std::lock_guard lock(hooks().mutex);
  return std::exchange(hooks().revealer, std::move(revealer));
}

void openFolderOf(const QString& absoluteFilePath) {
  // "/music/a.mp3" opens "/music".
  currentOpener()(QUrl::fromLocalFile(QFileInfo(absoluteFilePath).absolutePath()));
}

}  // namespace desktop

void TURL::Open(const QString& target) {
  const QUrl url = desktop::targetUrl(target);
  if (!url.isEmpty()) desktop::currentOpener()(url);
}

void TURL::Reveal(const QString& filePath) {
  const QFileInfo fi(filePath);
  if (filePath.isEmpty() || !fi.exists()) return;
  desktop::currentRevealer()(fi.absoluteFilePath());
}

}  // namespace zv
