// Saves that survive a kill: a save runs over and over in a forked child, killed with SIGKILL at many
// points through the write; afterwards what it writes reads as the old contents or the new ones, whole,
// and the start's sweep of leftover copies leaves the folder as a finished save does.
#pragma once

#include "playback/files/temp_files.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zv::test {

struct SaveKind {
  const char* name;
  std::function<void(const QString& dir)> setUp;  // makes the fixture, once
  std::function<void(bool second)> save;           // writes the old (false) or the new (true) contents
  // What the save left, as the program would read it next time (file bytes, database rows).
  std::function<std::vector<QByteArray>()> state;
  std::function<void()> open = [] {};   // before saving, in this process and in each child
  std::function<void()> close = [] {};  // after saving here, before the state is read
  QStringList mayLeave = {};              // whole files a kill may leave that no sweep may take
};

// The files below `dir` by relative name, the scratch folder "temp" left out.
inline QStringList FilesBelow(const QString& dir) {
  QStringList out;
  for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    const QString name = QDir(dir).relativeFilePath(it.next());
    if (!name.startsWith(QLatin1String("temp/"))) out << name;
  }
  out.sort();
  return out;
}

// What the start does to the folders below `dir`.
inline void SweepBelow(const QString& dir) {
  QStringList folders{dir};
  for (QDirIterator it(dir, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
    folders << it.next();
  DeleteLeftoverSaves(folders);
}

inline QByteArray FileContents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline std::function<std::vector<QByteArray>()> FilesState(std::function<QStringList()> files) {
  return [files = std::move(files)] {
    std::vector<QByteArray> out;
    for (const QString& f : files()) out.push_back(FileContents(f));
    return out;
  };
}

// Kills `kills` children at points spread over two whole save cycles (the old contents, then the new).
inline void ExpectOldOrNewAfterEachKill(const SaveKind& kind, const QString& dir, int kills = 40) {
  SCOPED_TRACE(kind.name);
  kind.setUp(dir);
  kind.open();
  kind.save(true);
  kind.close();
  const std::vector<QByteArray> after = kind.state();
  kind.open();
  QElapsedTimer timer;
  timer.start();
  kind.save(false);
  const qint64 cycleUs = std::max<qint64>(2 * timer.nsecsElapsed() / 1000, 50);
  kind.close();
  const std::vector<QByteArray> before = kind.state();
  ASSERT_NE(before, after);
  const QStringList finished = FilesBelow(dir);

  for (int k = 0; k < kills; ++k) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SweepBelow(dir);  // as the program's start does after the kill before
      kind.open();
      const char go = 1;
      (void)!::write(ready[1], &go, 1);
      for (bool second = true;; second = !second) kind.save(second);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    ::usleep(useconds_t(cycleUs * k / kills));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::vector<QByteArray> now = kind.state();
    ASSERT_EQ(now.size(), before.size()) << "after kill " << k << ": " << (now.empty() ? QByteArray() : now[0].left(200)).constData();
    for (std::size_t i = 0; i < now.size(); ++i)
      EXPECT_TRUE(now[i] == before[i] || now[i] == after[i])
          << "part " << i << " after kill " << k << ": " << now[i].left(200).constData();
  }
  SweepBelow(dir);
  QStringList left = FilesBelow(dir);
  for (const QString& name : kind.mayLeave) left.removeAll(name);
  EXPECT_EQ(left.join(u'\n').toStdString(), finished.join(u'\n').toStdString());
}

}  // namespace zv::test
