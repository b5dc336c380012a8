// One program per data folder: a lock file in the folder (the lock of a program that is gone is taken
// over) and a local socket through which a later start asks the running program to come to the front.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>

namespace zv {

class TSingleInstance : public QObject {
public:
  explicit TSingleInstance(const QString& dataFolder);

  // True when this program holds the folder now (or the folder cannot be locked at all: the program then
  // runs as it did before). False when another running program holds it: that one was asked to come to
  // the front, and nothing was written in the folder.
  bool Claim();

  // Called on the GUI thread for each later start's request.
  std::function<void()> OnFrontRequested;

private:
  void listenForLaterStarts();
  void askRunningProgram();

  QString folder_;
  QString socketName_;
  QLockFile lock_;
  QLocalServer server_;
};

}  // namespace zv
