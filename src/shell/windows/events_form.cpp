// The events editor's handlers over the song's timeline.
#include "shell/windows/events_form.h"

#include "library/files/song_events.h"
#include "library/files/song_settings_db.h"
#include "library/files/song_settings_file.h"
#include "library/windows/interface_utils.h"
#include "playback/files/file_error.h"
#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"
#include "playback/services/library_services.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_type_labels.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/text/code_page.h"
#include "playback/transport/transport.h"
#include "shell/startup/startup_steps.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"
#include "shell/window/widget_opacity.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {

namespace {

// What the editor's controls do for one event type. The initial value has to lie within lowest and
// highest, or the number box would cut it.
struct TEventTypeRule {
  bool valueEnabled;
  int lowest, highest, initial;
  const char* hint;
};
// By event type: the numeric parameter's range and first value, and the hint beside it.
constexpr std::array<TEventTypeRule, 5> kTypeRules{{
    {true, -12, 12, 0, "-12/+12"},
    {false, -12, 12, 0, "Choose[..]"},
    {true, 1, 999, 1, "1-999"},
    {false, -12, 12, 0, ""},
    {true, 0, 100, 100, "0-100"},
}};

// The range a grid edit of the numeric parameter is clamped to: types 1 and 3 carry none.
std::pair<int, int> valueRange(int type) {
  // The pair 0, 0 makes the clamp turn every typed number into 0: a 7 typed for type 1 is stored
  // as 0. The table cannot serve here, since its rows for types 1 and 3 hold -12 to 12. Types
  // outside the table get the same answer, which also keeps the index in range.
  if (type == 1 || type == 3 || type < 0 || type > 4) return {0, 0};
  const TEventTypeRule& r = kTypeRules[std::size_t(type)];
  return {r.lowest, r.highest};
}

}  // namespace

// The length is counted in code page bytes, not in characters. Converting back and comparing finds
// characters the code page cannot hold, because they would not return unchanged.
bool FitsEventRecord(const QString& path) {
  const QByteArray bytes = ToCodePageBytes(path);
  return bytes.size() <= kEventTextBytes && FromCodePageBytes(bytes) == path;
}

// Makes the controls first, since all the connections and filters below need them. The type list
// and the grid stay empty until the window is shown, when FormShow fills them from the current
// song.
TFormEvents::TFormEvents(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormEvents"));
  CreateControls();
  TimerEvents = new QTimer(this);
  TimerEvents->setInterval(100);
  connect(TimerEvents, &QTimer::timeout, this, [this] { TimerEventsTimer(); });
  connect(ComboEvType, &QComboBox::currentIndexChanged, this, [this] { ComboEvTypeChange(); });
  connect(ButtonADD, &QPushButton::clicked, this, [this] { ButtonADDClick(); });
  connect(ButtonDevEv, &QPushButton::clicked, this, [this] { ButtonDevEvClick(); });
  connect(ButtonExtraSel, &QPushButton::clicked, this, [this] { ButtonExtraSelClick(); });
  connect(ButtonPlay, &QPushButton::clicked, this, [this] { ButtonPlayClick(); });
  connect(ButtonRestart, &QPushButton::clicked, this, [this] { ButtonRestartClick(); });
  connect(ButtonTest, &QPushButton::clicked, this, [this] { ButtonTestClick(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] { ButtonRemoveClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
  connect(StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Filling the grid raises this same signal; the flag lets through just the changes made
    // outside a fill.
    if (!filling_) StringGrid1EditingDone(item->column(), item->row());
  });
  // The columns follow the room the rows have, known once the grid's viewport has been laid out.
  StringGrid1->viewport()->installEventFilter(this);
  // A progress bar has no signals for the mouse, so the filter turns its events into a seek
  // control.
  ProgressSeek->installEventFilter(this);
  FormEvents = this;
}

TFormEvents::~TFormEvents() {
  // The global is cleared only while it still points here, so that destroying an older window does
  // not lose a newer one.
  if (FormEvents == this) FormEvents = nullptr;
  EventsEditorShown = false;
}

void TFormEvents::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimised window.
  // Running FormShow for them would reset the chosen type and drop the picked file in the middle
  // of editing.
  if (!event->spontaneous()) FormShow();
}

void TFormEvents::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

// Mouse presses, moves and releases on the progress bar end here. Enter, leave and resize are
// acted on and then passed on, so the widgets still do their own work.
bool TFormEvents::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGrid1->viewport() && event->type() == QEvent::Resize) {
    StringGrid1Resize();
  } else if (watched == ProgressSeek) {
    switch (event->type()) {
      case QEvent::Enter: ProgressSeekMouseEnter(); break;
      case QEvent::Leave: ProgressSeekMouseLeave(); break;
      case QEvent::MouseButtonPress:
        ProgressSeekMouseDown(int(static_cast<QMouseEvent*>(event)->position().x()));
        return true;
      case QEvent::MouseMove:
        ProgressSeekMouseMove(int(static_cast<QMouseEvent*>(event)->position().x()));
        return true;
      case QEvent::MouseButtonRelease:
        ProgressSeekMouseUp();
        return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFormEvents::FormShow() {
  EventsEditorShown = true;
  // While events are edited the list goes on to no other song.
  NextSongIsStop = true;
  Shell().SetNextCaption(QStringLiteral("STOP"));
  Shell().SetNextFullScreenCaption(QString());

  {
    // Clearing and refilling the box would raise its change signal for half-made lists. The signal
    // is held back, and the handler is called once by hand after this block.
    const QSignalBlocker quiet(ComboEvType);
    ComboEvType->clear();
    for (const QString& name : EventTypeNames) ComboEvType->addItem(name);
    ComboEvType->setCurrentIndex(0);
  }
  ComboEvTypeChange();

  // The whole file name is kept and the ending added: song.mid gives song.mid.zgev. Save and
  // remove use this path later without working it out again from the current song.
  EventsFilePath = CurrentSong.filename + QStringLiteral(".zgev");
  LabelEvFilename->setText(HasSongEvents ? EventsFilePath : QStringLiteral("NO .zgev file"));

  if (CONTROLS_SIZE <= 4) {
    const double factor = ScaleFactorValue(TZVScaleFactor(CONTROLS_SIZE));
    ScaleWidget(PanelTop, factor, factor);
    ScaleWidget(StatusBar1, factor, factor);
    QFont font = StringGrid1->font();
    // The grid's font follows the same option in steps of two points: size 0 gives 10 points, size
    // 4 gives 18.
    font.setPointSize(10 + 2 * int(CONTROLS_SIZE));
    StringGrid1->setFont(font);
  }

  FillEventsGrid();
  TimerEvents->start();
  LabelCurrent->setPalette([&] {
    QPalette p = LabelCurrent->palette();
    p.setColor(QPalette::WindowText, SongTypeColor(CurrentSong));
    return p;
  }());
  Shell().PaintSongTypeLabels();
}

void TFormEvents::FormHide() {
  TimerEvents->stop();
  if (wMainW) wMainW->setVisible(true);
  EventsEditorShown = false;
}

// Ten times a second it mirrors the main window's seek bar, title and play button, then works out
// which event was passed last. The editor keeps no playing state of its own.
void TFormEvents::TimerEventsTimer() {
  if (wMainW) {
    // While the pointer is on the bar its value belongs to the user; copying the main window's
    // value would pull a drag back at the next tick.
    if (!FocusOnEVProgress) {
      QProgressBar* seek = wMainW->ProgressSeek->isVisible() ? wMainW->ProgressSeek : wMainW->ProgressSeekBottom;
      ProgressSeek->setValue(seek->value());
    }
    LabelCurrent->setText(wMainW->LabelCurrent->text());
    ButtonPlay->setProperty("imageIndex", wMainW->ButtonPlay->property("imageIndex"));
    ButtonPlay->setText(wMainW->ButtonPlay->text());
  }
  // Shows the time that ButtonADDClick would store at this moment, which is one more than the
  // position.
  LabelTime->setText(QString::number(PositionMs + 1));

  // The events are sorted by time: the last one before the position.
  const auto passed = std::lower_bound(SongEvents.begin(), SongEvents.end(), PositionMs,
                                       [](const TZonvaleEvent& e, std::uint32_t at) { return e.time < at; });
  // The search finds the first event that is not before the position, so the one ahead of it is
  // the last passed. With events at 1000, 4000 and 9000 and the position at 5000 it finds index 2,
  // which gives row 1. Before the first event, or with no events, the result is -1.
  PassedEventRow = int(passed - SongEvents.begin()) - 1;
  if (PassedEventRow != ShownEventRow) {
    if (PassedEventRow >= 0) StringGrid1->viewport()->update();
    ShownEventRow = PassedEventRow;
  }
}

void TFormEvents::ComboEvTypeChange() {
  // A file picked for one type must not go along with an event of another, so each change of type
  // drops it.
  EventLinkedFile.clear();
  LabelParString->clear();
  // An empty box reports index -1; the clamp treats it as type 0.
  const int type = std::clamp(ComboEvType->currentIndex(), 0, 4);
  const TEventTypeRule& rule = kTypeRules[std::size_t(type)];
  LabelInfo1->setText(EventTypeNames[std::size_t(type)]);
  LabelInfo2->setText(QString::fromLatin1(rule.hint));
  ButtonExtraSel->setEnabled(type == 1);
  NumberBoxPar->setEnabled(rule.valueEnabled);
  // The range has to be set before the value, because the box cuts a value to the range it has.
  // Going from type 0 to type 4 in the other order would turn the initial 100 into 12.
  NumberBoxPar->setRange(rule.lowest, rule.highest);
  NumberBoxPar->setValue(rule.initial);
}

void TFormEvents::ButtonADDClick() {
  const int type = ComboEvType->currentIndex();
  if (type == 1 && EventLinkedFile.isEmpty()) {
    ShowInfoMessage(QStringLiteral("Choose a valid file before!"));
  } else {
    // The added millisecond keeps an event set at position 0 at time 1, the lowest time a grid
    // edit allows too.
    AddEvent(type, PositionMs + 1, NumberBoxPar->value(), 0, 0, 0, EventLinkedFile);
  }
  FillEventsGrid();
}

// Gives -1 when no row is current or the row lies outside the timeline, so callers can use any
// other result as an index without a further check.
int TFormEvents::selectedRow() const {
  const int row = StringGrid1->currentRow();
  return row >= 0 && row < int(SongEvents.size()) ? row : -1;
}

void TFormEvents::ButtonDevEvClick() {
  const int row = selectedRow();
  if (row < 0) return;
  AskYesNoLater(this, QStringLiteral("Delete event at ") + QString::number(SongEvents[std::size_t(row)].time),
                [this, row](bool yes) {
                  // The deletion waits for the answer and uses the row that was selected when the
                  // question was put.
                  if (!yes) return;
                  DeleteEvent(row);
                  FillEventsGrid();
                  StringGrid1->setFocus();
                });
}

void TFormEvents::ButtonExtraSelClick() {
  if (FileBrowserOpen) startup::CloseFileBrowser();
  // Emptied before the browser opens, so that closing it without a choice is not taken for the
  // file picked last time.
  PickedFilePath.clear();
  BrowserMode = BMT_ExtraFile;
  Shell().ShowFileBrowserModal(BMT_ExtraFile, this, [this] {
    // The editor may have been hidden while the browser was open; the choice is then ignored.
    if (EventsEditorShown) ReturnPicked();
  });
}

void TFormEvents::ReturnPicked() {
  // No choice keeps the file picked before; a path that does not fit, further down, clears it.
  if (PickedFilePath.isEmpty()) return;
  // The record keeps 255 bytes of its code page: a longer path, or one with characters the code page
  // lacks, would come back as the path of another file or of none.
  if (!FitsEventRecord(PickedFilePath)) {
    LogTag(QStringLiteral("FormEvents"), QStringLiteral("path does not fit an event: ") + PickedFilePath);
    EventLinkedFile.clear();
    LabelParString->clear();
    ShowInfoMessage(QStringLiteral("File Error!"));
    return;
  }
  EventLinkedFile = PickedFilePath;
  LabelParString->setText(EventLinkedFile);
}

void TFormEvents::ButtonPlayClick() {
  // Goes through the main window's button, so playing from here takes the same path as playing
  // from there.
  if (wMainW) wMainW->ButtonPlay->click();
}

void TFormEvents::ButtonRestartClick() {
  // The defaults come first and the saved settings are laid over them, so values changed by hand
  // or by events do not carry over into the restart.
  SongVolume = 100;
  KeyShift = 0;
  TempoFactor = 1.0;
  // Forgets which events have fired, in line with the return to the start of the song.
  FirstFiredEvent = -1;
  LastFiredEvent = -1;
  // An id of 0 has no settings in the database to load, so the other source of saved settings is
  // used.
  if (CurrentSong.id != 0)
    LoadSongSettingsFromDb(CurrentSong.id);
  else
    ApplySavedSongSettings();
  // The loaded values are handed to the player and to the volume control before the seek, so the
  // song starts over with them already in force.
  SetSongVolume(float(SongVolume.load()));
  Shell().SetSongVolumeControl(SongVolume);
  SetKeyShift(KeyShift);
  SetTempoFactor(TempoFactor);
  SeekToMs(1, false);
}

void TFormEvents::ButtonTestClick() {
  const int row = selectedRow();
  if (row >= 0) SeekToMs(int(SongEvents[std::size_t(row)].time), false);
}

void TFormEvents::ButtonSaveClick() {
  bool saved = false;
  try {
    // A result of false and a thrown FileError end in the same message; the exception's text also
    // goes to the log.
    saved = SaveEvents(EventsFilePath);
  } catch (const FileError& e) {
    LogTag(QStringLiteral("FormEvents"), e.message());
  }
  if (saved) {
    ShowInfoMessage(QStringLiteral("Events correctly saved"));
    LabelEvFilename->setText(EventsFilePath);
  } else {
    ShowInfoMessage(QStringLiteral("Error while saving events"));  // the timeline stays in memory
  }
}

void TFormEvents::ButtonRemoveClick() {
  AskYesNoLater(this, QStringLiteral("Delete all events for this song ? "), [this](bool yes) {
    if (!yes) return;
    // Both the file and the events in memory are removed. Removing the file alone would leave the
    // timeline playing on and able to be saved again.
    if (QFile::exists(EventsFilePath)) QFile::remove(EventsFilePath);
    ClearEvents();
    FillEventsGrid();
  });
}

void TFormEvents::ButtonCloseClick() { close(); }

void TFormEvents::StringGrid1EditingDone(int column, int row) {
  // Column 0 is the time and column 2 the numeric parameter; the other two columns cannot be
  // edited.
  if (row < 0 || row >= int(SongEvents.size()) || (column != 0 && column != 2)) return;
  bool number = false;
  // Text that is no whole number, or one too large for an int, leaves the flag false, and nothing
  // is stored.
  const int value = StringGrid1->item(row, column)->text().trimmed().toInt(&number);
  if (number) {
    if (column == 0) {
      // The time is held between 1 and the song's length: in a song of 200 seconds a typed 250000
      // becomes 200000. The inner maximum matters when the length is 0, since std::clamp needs its
      // lower bound not to exceed the upper one.
      SetEventTime(row, std::uint32_t(std::clamp(value, 1, std::max(1, SongLengthSec * 1000))));
    } else {
      const auto [lowest, highest] = valueRange(SongEvents[std::size_t(row)].mType);
      SetEventValue(row, std::clamp(value, lowest, highest));
    }
  }
  FillEventsGrid();  // a text that is no number goes back to the stored value
}

// Rebuilds the grid from SongEvents, with row i standing for event i. The other handlers use a row
// number directly as an event index, so this has to run after every change to the timeline.
void TFormEvents::FillEventsGrid() {
  // Each setText below raises itemChanged; without the flag the edit handler would run, fill the
  // grid again and recurse.
  filling_ = true;
  StringGrid1->setUpdatesEnabled(false);
  StringGrid1->setRowCount(int(SongEvents.size()));
  // Items are kept and given their new texts: this runs from the grid's own change signal, while the
  // edited item is still in use.
  auto cell = [this](int row, int column, const QString& text, bool editable) {
    QTableWidgetItem* item = StringGrid1->item(row, column);
    if (!item) {
      item = new QTableWidgetItem;
      if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      StringGrid1->setItem(row, column, item);
    }
    item->setText(text);
  };
  for (int i = 0; i < int(SongEvents.size()); ++i) {
    const TZonvaleEvent& e = SongEvents[std::size_t(i)];
    // A type without a name is shown as its number, so the name table is not read outside its
    // range.
    const bool known = e.mType >= 0 && e.mType < int(EventTypeNames.size());
    cell(i, 0, QString::number(e.time), true);
    cell(i, 1, known ? EventTypeNames[std::size_t(e.mType)] : QString::number(e.mType), false);
    cell(i, 2, QString::number(e.par1), true);
    cell(i, 3, e.Text(), false);
  }
  StringGrid1->setUpdatesEnabled(true);
  filling_ = false;
}

void TFormEvents::StringGrid1Resize() {
  const int width = StringGrid1->viewport()->width();
  // The shares add up to 95 per cent and leave a narrow strip free: a viewport 400 wide gives
  // columns of 72, 140, 48 and 120, together 380.
  constexpr std::array<int, 4> kPercent{18, 35, 12, 30};
  for (int c = 0; c < 4; ++c) StringGrid1->setColumnWidth(c, width * kPercent[std::size_t(c)] / 100);
}

void TFormEvents::ProgressSeekMouseEnter() {
  // This flag stops the timer from moving the bar; leaving the bar clears it and gives the bar
  // back to the timer.
  FocusOnEVProgress = true;
  SetWidgetOpacity(ProgressSeek, 1.0);
}

void TFormEvents::ProgressSeekMouseLeave() {
  FocusOnEVProgress = false;
  SetWidgetOpacity(ProgressSeek, 0.5);
}

// A press moves the bar to the pointer as a drag does, so a plain click is enough to choose a
// position.
void TFormEvents::ProgressSeekMouseDown(int x) { ProgressSeekMouseMove(x); }

void TFormEvents::ProgressSeekMouseMove(int x) {
  const int width = std::max(1, ProgressSeek->width());
  // On a bar 300 wide, x = 150 gives 50. A drag beyond either end stays at 0 or 100, and the
  // minimum width of 1 above prevents a division by zero.
  ProgressSeek->setValue(std::clamp(x * 100 / width, 0, 100));
}

// The song jumps when the button is let go; until then a drag changes just the bar.
void TFormEvents::ProgressSeekMouseUp() { SeekToPercent(false, float(ProgressSeek->value())); }

}  // namespace zv
