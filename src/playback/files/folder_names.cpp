#include "playback/files/folder_names.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>

namespace zv {
namespace {

using Clock = std::filesystem::file_time_type::clock;

// A folder changed this shortly before it was listed may change again within the same tick of its
// file system's clock (two seconds on FAT) without a new modification time: such a listing is
// taken again, at most every kRecheck, until one is made after the window.
constexpr auto kRacyWindow = std::chrono::seconds(2);
constexpr auto kRecheck = std::chrono::milliseconds(100);
constexpr int kKeptFolders = 32;

// "Song.CdG" -> "Song.cdg": the name as the look-ups compare it.
QString lookupKey(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot + 1) + name.mid(dot + 1).toCaseFolded();
}

struct Listing {
  std::filesystem::file_time_type modified;
  Clock::time_point listedAt;
  bool settled = false;  // listed well after its last change
  QHash<QString, QString> names;  // lookup key -> the first name in name order
  mutable std::uint64_t lastUse = 0;
};

std::atomic<int> listings{0};
std::mutex cacheMutex;
QHash<QString, std::shared_ptr<const Listing>> cache;
std::uint64_t useCounter = 0;

// The folder's name as the disk spells it (a name that is not UTF-8 as Qt decoded it).
std::filesystem::path diskPath(const QString& folder) { return QFile::encodeName(folder).toStdString(); }

std::shared_ptr<const Listing> listFolder(const QString& folder, std::filesystem::file_time_type modified) {
  auto listing = std::make_shared<Listing>();
  listing->modified = modified;
  listing->listedAt = Clock::now();
  listing->settled = listing->listedAt - modified > kRacyWindow;
  ++listings;
  // Every entry but the folders, hidden ones and links included, as the folder's own listing of files
  // shows them; the kinds come with the names, so a big folder costs no look at each file.
  std::error_code error;
  for (std::filesystem::directory_iterator it(diskPath(folder), error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (it->is_directory(kindError)) continue;
    const QString name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().native()));
    QString& kept = listing->names[lookupKey(name)];
    if (kept.isEmpty() || name < kept) kept = name;
  }
  return listing;
}

bool usable(const Listing& l, std::filesystem::file_time_type modified) {
  if (l.modified != modified) return false;
  return l.settled || Clock::now() - l.listedAt < kRecheck;
}

void keep(const QString& folder, std::shared_ptr<const Listing> listing) {
  const std::lock_guard lock(cacheMutex);
  listing->lastUse = ++useCounter;
  cache.insert(folder, std::move(listing));
  if (cache.size() <= kKeptFolders) return;
  auto oldest = cache.begin();
  for (auto it = cache.begin(); it != cache.end(); ++it)
    if (it.value()->lastUse < oldest.value()->lastUse) oldest = it;
  cache.erase(oldest);
}

}  // namespace

QString FindNameInAnyExtensionCase(const QString& folder, const QString& name) {
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(diskPath(folder), error);
  if (error) return {};
  std::shared_ptr<const Listing> listing;
  {
    const std::lock_guard lock(cacheMutex);
    if (auto it = cache.constFind(folder); it != cache.constEnd() && usable(**it, modified)) {
      listing = *it;
      listing->lastUse = ++useCounter;
    }
  }
  if (!listing) {
    // A folder we may not read lists nothing: it is not kept, so that it is read once it may be.
    if (!QDir(folder).isReadable()) return {};
    listing = listFolder(folder, modified);  // outside the lock: a start never waits for an import's listing
    keep(folder, listing);
  }
  const auto found = listing->names.constFind(lookupKey(name));
  return found == listing->names.constEnd() ? QString() : QDir(folder).filePath(*found);
}

int FolderListingCount() { return listings.load(); }

}  // namespace zv
