// A monkey on the real program, offscreen on a 1280x720 screen: with songs playing, random clicks,
// double clicks, right clicks and keys on whatever is visible, for minutes. It passes when nothing
// crashes, the event loop always answers within a second, no window leaves the screen, and no list or
// setting file changes except through a save that was asked. A wait of the window thread of over 0.7 s
// prints that thread's stack. Not part of CI (scripts/bench.sh runs it).
// Arguments: --minutes M (default 5), --seed S (default: the clock), --quiet.
#include "library/database/database_lifecycle.h"
#include "library/database/database_template.h"
#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "platform/audio/audio.h"
#include "platform/desktop/url_open.h"
#include "playback/midi/sound_banks.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/songlist_panel.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/splash_window.h"
#include "shell/window/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <csignal>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Where the window thread is, printed as it stalls: the stall's cause, not only the action before it.
void printStack(int) {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_print_stack_trace();
#else
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
#endif
}

qint64 nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// The offscreen platform with one screen of a laptop's size.
void useLaptopScreen(const QString& folder) {
  const QJsonObject screen{{"name", "screen0"}, {"x", 0}, {"y", 0}, {"width", 1280}, {"height", 720},
                           {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
  const QString path = folder + "/screens.json";
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
  f.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

bool copyTree(const QString& from, const QString& to) {
  const QFileInfo info(from);
  if (info.isFile()) return QFile::copy(from, to);
  if (!info.isDir() || !QDir().mkpath(to)) return false;
  for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
    if (!copyTree(e.filePath(), to + "/" + e.fileName())) return false;
  return true;
}

// The list and setting files of the user's home: each one's size and content.
std::map<QString, QByteArray> settingFiles(const QString& home) {
  std::map<QString, QByteArray> files;
  QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QFileInfo(path).fileName();
    // The database is the songs' store that playing writes to, and logs and caches are no settings.
    if (name.contains("ZVMDB") || name.endsWith(".log") || path.contains("/cache") || path.contains("/Temp") ||
        path.contains("/tmp"))
      continue;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    files[path] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
  }
  return files;
}

class Monkey : public QObject {
public:
  Monkey(QString home, double minutes, unsigned seed, bool quiet)
      : home_(std::move(home)), minutes_(minutes), rng_(seed), quiet_(quiet) {}

  void run() {
    files_ = settingFiles(home_);
    beat_.store(nowMs());
    QObject::connect(&heartbeat_, &QTimer::timeout, this, [this] { beat_.store(nowMs()); });
    heartbeat_.start(20);
    std::signal(SIGUSR1, printStack);
    window_ = pthread_self();
    watchdog_ = std::thread([this] { watch(); });
    QObject::connect(&actions_, &QTimer::timeout, this, [this] { act(); });
    actions_.start(40);
    QObject::connect(&keepPlaying_, &QTimer::timeout, this, [this] { playSomething(); });
    keepPlaying_.start(4000);
    clock_.start();
    playSomething();
  }

  int finish() {
    stopWatch_ = true;
    if (watchdog_.joinable()) watchdog_.join();
    const double minutes = double(clock_.elapsed()) / 60000.0;
    std::printf("\nmonkey: %d actions (%d clicks, %d double clicks, %d right clicks, %d keys, %d menu picks) in "
                "%.1f minutes, %d songs started, %d boxes and dialogs answered\n",
                total(), clicks_, doubleClicks_, rightClicks_, keys_, menuPicks_, minutes, songsStarted_, answered_);
    std::printf("monkey: longest wait of the event loop %lld ms (limit 1000 ms)\n", (long long)worstGapMs_.load());
    const auto list = [](const char* what, const std::set<std::string>& faults) {
      std::printf("monkey: %zu %s\n", faults.size(), what);
      for (const std::string& f : faults) std::printf("  %s\n", f.c_str());
    };
    list("stalls over a second", stalls_);
    list("windows off the screen", offScreen_);
    list("files changed without a save being asked", unaskedWrites_);
    std::printf("monkey: %d asked saves wrote their files\n", askedWrites_);
    const bool ok = stalls_.empty() && offScreen_.empty() && unaskedWrites_.empty() && ends_ == 0;
    if (ends_ > 0) std::printf("monkey: the program asked to end %d times\n", ends_);
    std::printf("monkey: %s\n", ok ? "PASS" : "FAIL");
    std::fflush(stdout);
    return ok ? 0 : 1;
  }

  void programEnded() { ++ends_; }
  bool done() const { return clock_.isValid() && double(clock_.elapsed()) >= minutes_ * 60000.0; }

private:
  int total() const { return clicks_ + doubleClicks_ + rightClicks_ + keys_ + menuPicks_; }

  // The loop must come back to the heartbeat within a second, whatever a click started.
  void watch() {
    qint64 shownBeat = 0;
    while (!stopWatch_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const qint64 beat = beat_.load(), gap = nowMs() - beat;
      if (gap > worstGapMs_) worstGapMs_ = gap;
      if (gap > 700 && beat != shownBeat) {  // once a stall, while the thread is still in it
        shownBeat = beat;
        std::fprintf(stderr, "monkey: the window thread has not answered for %lld ms, at:\n", (long long)gap);
        pthread_kill(window_, SIGUSR1);
      }
      if (gap > 1000) {
        std::lock_guard lock(lastMutex_);
        if (stalls_.insert(last_ + " (" + std::to_string(gap) + " ms so far)").second && !quiet_)
          std::printf("monkey: stall after %s\n", last_.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    }
  }

  void setLast(const std::string& what) {
    std::lock_guard lock(lastMutex_);
    last_ = what;
  }

  static std::string describe(QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    return (w->metaObject()->className() + QString(" ") + w->objectName() + " '" + text.left(24) + "' in " +
            w->window()->objectName())
        .toStdString();
  }

  // A song of the demo list plays whenever none does and no box waits for an answer.
  void playSomething() {
    zv::TwMainW* w = zv::wMainW;
    if (!w || zv::PlayerActiveState == 1 || QApplication::activeModalWidget() || !w->isVisible()) return;
    zv::ButtonMYSONGSClick(*w);
    if (zv::CurrentListSongs.empty()) return;
    const int row = int(rng_() % zv::CurrentListSongs.size());
    zv::MoveGridSelection(row, true);
    zv::StringGrid1CellDblClick(*w);
    ++songsStarted_;
  }

  // What a user may click now: inside the box that waits for an answer, else in any shown window.
  std::vector<QWidget*> targets() const {
    std::vector<QWidget*> out;
    QWidget* modal = QApplication::activeModalWidget();
    const auto add = [&out](QWidget* top) {
      out.push_back(top);
      for (QWidget* c : top->findChildren<QWidget*>())
        if (c->isVisible() && c->isEnabled() && c->window() == top && c->width() > 0 && c->height() > 0)
          out.push_back(c);
    };
    if (modal) {
      add(modal);
      return out;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowType() != Qt::ToolTip && !qobject_cast<QMenu*>(top)) add(top);
    return out;
  }

  // Ends the program or leaves the machine's own files open to the monkey: never clicked.
  static bool forbidden(QWidget* w) {
    const QString name = w->objectName();
    return name == "ButtonExitNow" || qobject_cast<QFileDialog*>(w->window()) != nullptr;
  }

  // Controls and keys whose own job is to write a list or the settings.
  static bool asksToSave(const QString& what) {
    static const QRegularExpression save(
        "Save|Apply|F10|Zoom|Rename|Import|Export|Clear|Delete|Insert|Plus|Remove|\\bOk\\b|\\bYes\\b",
        QRegularExpression::CaseInsensitiveOption);
    return save.match(what).hasMatch();
  }

  void act() {
    if (done()) {
      actions_.stop();
      keepPlaying_.stop();
      heartbeat_.stop();
      QCoreApplication::exit(0);
      return;
    }
    // A file dialog would let the monkey loose on the machine's own folders: it is cancelled.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) {
        d->reject();
        ++answered_;
      }
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      const auto actions = menu->actions();
      std::vector<QAction*> usable;
      for (QAction* a : actions)
        if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu()) usable.push_back(a);
      setLast("menu " + menu->objectName().toStdString());
      if (usable.empty() || rng_() % 4 == 0) {
        menu->close();
      } else {
        QAction* a = usable[rng_() % usable.size()];
        setLast("menu item " + a->text().toStdString());
        noteAction(a->objectName() + " " + a->text());
        menu->close();
        a->trigger();
        ++menuPicks_;
      }
      check();
      return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();  // a combo's list or a slider's tip
      ++answered_;
      return;
    }
    if (leaveLongModal()) return;
    const std::vector<QWidget*> all = targets();
    if (all.empty()) return;
    const unsigned roll = rng_() % 100;
    if (roll < 20) {
      pressKey();
    } else {
      QWidget* w = all[rng_() % all.size()];
      if (forbidden(w)) return;
      const QPoint at(int(rng_() % unsigned(std::max(1, w->width()))), int(rng_() % unsigned(std::max(1, w->height()))));
      QWidget* hit = w->window()->childAt(w->mapTo(w->window(), at));
      if (!hit) hit = w->window();
      if (forbidden(hit)) return;
      const QPoint local = hit->mapFrom(hit->window(), w->mapTo(w->window(), at));
      const std::string what = describe(hit);
      noteAction(hit->objectName() + " " + (qobject_cast<QAbstractButton*>(hit) ? static_cast<QAbstractButton*>(hit)->text() : QString()));
      if (roll < 88) {
        setLast("click on " + what);
        QTest::mouseClick(hit, Qt::LeftButton, {}, local);
        ++clicks_;
      } else if (roll < 94) {
        setLast("double click on " + what);
        QTest::mouseDClick(hit, Qt::LeftButton, {}, local);
        ++doubleClicks_;
      } else {
        setLast("right click on " + what);
        QTest::mouseClick(hit, Qt::RightButton, {}, local);
        ++rightClicks_;
      }
    }
    check();
  }

  // A window that holds the program modal (the karaoke editor) is closed by its frame's button after a
  // while, as a user leaves it: else the rest of the run stays inside it, and no song plays on the stage.
  bool leaveLongModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != modal_) {
      modal_ = modal;
      modalSince_ = total();
    }
    if (!modal || total() - modalSince_ < kModalActions) return false;
    setLast("close of " + describe(modal));
    modal->close();
    modalSince_ = total();
    ++answered_;
    check();
    return true;
  }

  void pressKey() {
    static const std::vector<std::pair<int, Qt::KeyboardModifiers>> keys = [] {
      std::vector<std::pair<int, Qt::KeyboardModifiers>> k;
      for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) k.push_back({key, Qt::NoModifier});
      for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) k.push_back({key, Qt::NoModifier});
      for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) {
        k.push_back({key, Qt::NoModifier});
        k.push_back({key, Qt::ShiftModifier});
      }
      for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                      Qt::Key_Home, Qt::Key_End, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,
                      Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Plus, Qt::Key_Minus})
        k.push_back({key, Qt::NoModifier});
      for (int key : {Qt::Key_R, Qt::Key_F, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Z})
        k.push_back({key, Qt::ControlModifier});
      return k;
    }();
    QWidget* target = QApplication::focusWidget();
    if (!target || !target->isVisible()) target = QApplication::activeModalWidget();
    if (!target && zv::wMainW && zv::wMainW->isVisible()) target = zv::wMainW;
    if (!target || forbidden(target)) return;
    const auto& [key, mods] = keys[rng_() % keys.size()];
    const QString name = QKeySequence(int(mods) | key).toString();
    setLast("key " + name.toStdString() + " on " + describe(target));
    noteAction((mods & Qt::ControlModifier ? "Ctrl " : "") + name + (key == Qt::Key_Insert ? " Insert" : "") +
               (key == Qt::Key_Delete ? " Delete" : "") + (key == Qt::Key_Plus ? " Plus" : "") +
               (key == Qt::Key_F10 ? " F10" : ""));
    // Any key the map takes for a save (the quick save letters) counts as asked.
    if (key == Qt::Key_Q || key == Qt::Key_S) lastSaveMs_ = clock_.elapsed();
    QTest::keyClick(target, Qt::Key(key), mods);
    ++keys_;
  }

  void noteAction(const QString& what) {
    if (asksToSave(what)) lastSaveMs_ = clock_.elapsed();
  }

  // After each action: every window on the screen, no setting written unasked.
  void check() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || top->windowType() == Qt::ToolTip) continue;
      const QRect g = top->frameGeometry();
      if (!screen.contains(g)) {
        const std::string fault = std::string(top->metaObject()->className()) + " " + top->objectName().toStdString() +
                                  " at " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
                                  std::to_string(g.width()) + "x" + std::to_string(g.height());
        std::lock_guard lock(lastMutex_);
        if (offScreen_.insert(fault + " after " + last_).second && !quiet_)
          std::printf("monkey: off screen: %s\n", fault.c_str());
      }
    }
    if (total() % 10 != 0) return;  // the files are read now and then: a save lands within the window below
    const auto now = settingFiles(home_);
    if (now == files_) return;
    const bool asked = clock_.elapsed() - lastSaveMs_ < 5000;
    for (const auto& [path, hash] : now) {
      const auto was = files_.find(path);
      if (was != files_.end() && was->second == hash) continue;
      if (asked) {
        ++askedWrites_;
      } else {
        std::lock_guard lock(lastMutex_);
        unaskedWrites_.insert(QDir(home_).relativeFilePath(path).toStdString() + " after " + last_);
      }
    }
    files_ = now;
  }

  QString home_;
  double minutes_;
  std::mt19937 rng_;
  bool quiet_;
  QTimer heartbeat_, actions_, keepPlaying_;
  QElapsedTimer clock_;
  std::atomic<qint64> beat_{0}, worstGapMs_{0};
  std::atomic<bool> stopWatch_{false};
  std::thread watchdog_;
  static constexpr int kModalActions = 300;  // about 12 s of actions
  QPointer<QWidget> modal_;
  int modalSince_ = 0;
  pthread_t window_{};
  std::mutex lastMutex_;
  std::string last_ = "the start";
  std::map<QString, QByteArray> files_;
  qint64 lastSaveMs_ = -100000;
  int clicks_ = 0, doubleClicks_ = 0, rightClicks_ = 0, keys_ = 0, menuPicks_ = 0, songsStarted_ = 0, answered_ = 0;
  int askedWrites_ = 0, ends_ = 0;
  std::set<std::string> stalls_, offScreen_, unaskedWrites_;
};

}  // namespace

int main(int argc, char** argv) {
  double minutes = 5;
  unsigned seed = unsigned(std::time(nullptr));
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--minutes" && i + 1 < argc) minutes = std::atof(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--quiet") quiet = true;
  }
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  useLaptopScreen(dir.path());
  QApplication app(argc, argv);
  // The program's own files beside it, copied: the monkey may delete a demo song.
  const QString built = QDir(QCoreApplication::applicationDirPath()).filePath("..");
  const QString appFolder = dir.path() + "/app", home = dir.path() + "/home";
  QDir().mkpath(appFolder);
  QDir().mkpath(home);
  if (!copyTree(built + "/SONGS", appFolder + "/SONGS") || !copyTree(built + "/H_dataI.gsf2", appFolder + "/H_dataI.gsf2")) {
    std::fprintf(stderr, "monkey: the build's demo songs or sound bank are missing\n");
    return 1;
  }
  QString error;
  if (!zv::MakeTemplateDatabase(dir.path() + "/ZONVALE.ZVMDB", &error)) {
    std::fprintf(stderr, "monkey: no template database: %s\n", qPrintable(error));
    return 1;
  }
  qputenv("HOME", QFile::encodeName(home));
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) qunsetenv(name);
  zv::DatabaseTemplateFile = dir.path() + "/ZONVALE.ZVMDB";
  zv::AppFolder = appFolder;
  std::printf("monkey: seed %u, %.1f minutes\n", seed, minutes);
  std::fflush(stdout);

  Monkey monkey(home, minutes, seed, quiet);
  zv::SetApplicationEnder([&monkey] { monkey.programEnded(); });
  zv::desktop::setUrlOpener([](const QUrl&) {});
  zv::desktop::setFileRevealer([](const QString&) {});
  zv::SET_DEFAULT_OPTIONS();
  auto splash = std::make_unique<zv::TFormLoading>(QStringList{});
  splash->show();
  splash->Timer1Timer();
  QCoreApplication::processEvents();
  if (!zv::wMainW) {
    std::fprintf(stderr, "monkey: the main window did not start\n");
    return 1;
  }
  // The "no sound" device: a real-time clock that pulls the mix, so songs play and end as on a stage.
  zv::audio::freeAll();
  zv::ID_AUDIODEVICE = 0;
  if (!zv::audio::init(0)) std::fprintf(stderr, "monkey: the no-sound device did not open\n");
  zv::wMainW->show();
  QCoreApplication::processEvents();

  monkey.run();
  app.exec();
  const int status = monkey.finish();
  // The windows go before the statics, as at the program's own end.
  zv::ConfirmExit = false;
  splash.reset();
  zv::audio::freeAll();
  return status;
}
