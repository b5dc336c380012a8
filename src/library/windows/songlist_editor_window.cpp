/*
 * Edits the rows of SONGLISTS one at a time through a single set of controls. Choosing a row makes
 * ListBoxSonglistChange first save the row being left, which FLastIndex still names, and then load
 * the new one; ButtonCloseClick saves the last row and refreshes the other views on request. Sort
 * keys pass through NormaliseSortKeys before they are written. Item data carries the SONGLISTS ID,
 * with -1 for the separator, so row numbers and IDs must not be mixed up.
 */
#include "library/windows/songlist_editor_window.h"

#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "library/songs/songlist_slots.h"
#include "library/windows/database_window.h"
#include "platform/db/cursor.h"
#include "playback/messages/log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace zv {

// Item 0 is the blank choice in both tables, and the editor relies on it: a combo index above 0
// means that a field or an order is set.
const std::vector<TSortChoice>& SortFieldChoices() {
  static const std::vector<TSortChoice> c = {{"", ""},          {"ID", "ID"},         {"Title", "TITLE"},
                                             {"Singer", "SINGER"}, {"Author", "AUTHOR"}, {"Tempo", "TEMPO_OLD"},
                                             {"Order (custom)", "PROG"}};
  return c;
}

const std::vector<TSortChoice>& SortOrderChoices() {
  static const std::vector<TSortChoice> c = {{"", ""}, {"Asc", "ASC"}, {"Desc", "DESC"}};
  return c;
}

void NormaliseSortKeys(std::array<QString, 3>& F, std::array<QString, 3>& O) {
  for (int k = 0; k < 3; ++k) {
    if (F[k].isEmpty()) O[k].clear();
    else if (O[k].isEmpty()) O[k] = QStringLiteral("ASC");
  }
  if (F[0].isEmpty()) {
    // Read before F[1] is cleared below, since it decides whether the third key has to move up to
    // the first place.
    const bool secondEmpty = F[1].isEmpty();
    F[0] = F[1];
    O[0] = O[1];
    F[1].clear();
    O[1].clear();
    if (secondEmpty) {
      F[0] = F[2];
      O[0] = O[2];
      F[2].clear();
      O[2].clear();
    }
  }
  // Closes the remaining gap: {"", TITLE, SINGER} has become {TITLE, "", SINGER} by now and ends
  // as {TITLE, SINGER, ""}.
  if (F[1].isEmpty() && !F[2].isEmpty()) {
    F[1] = F[2];
    O[1] = O[2];
    F[2].clear();
    O[2].clear();
  }
  if (F[0].isEmpty() && F[1].isEmpty() && F[2].isEmpty()) O = {};
}

TFormSonglistEditor::TFormSonglistEditor(QWidget* owner) : QDialog(owner) {
  // The dialog deletes itself when it closes, accept() included, so a caller must not keep the
  // pointer past that.
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  for (int k = 0; k < 3; ++k) {
    for (const TSortChoice& c : SortFieldChoices()) ComboSortField[k]->addItem(c.Caption, c.Value);
    for (const TSortChoice& c : SortOrderChoices()) ComboSortType[k]->addItem(c.Caption, c.Value);
    connect(ComboSortField[k], &QComboBox::currentIndexChanged, this, &TFormSonglistEditor::ComboSortField1Change);
  }
  fillList();
  // FLastIndex matches the row chosen next and the list's signal is not yet connected, so the
  // first load saves nothing.
  FLastIndex = 0;
  ListBoxSonglist->setCurrentRow(0);
  ListBoxSonglistChange();
  connect(ListBoxSonglist, &QListWidget::currentRowChanged, this, &TFormSonglistEditor::ListBoxSonglistChange);
  // textEdited fires for typing only, so the setText calls made while loading a row do not count
  // as a name change.
  connect(EditName, &QLineEdit::textEdited, this, [this] { FSListNameChanged = true; });
  connect(ButtonClose, &QPushButton::clicked, this, &TFormSonglistEditor::ButtonCloseClick);
}

TFormSonglistEditor* TFormSonglistEditor::CreateEx(QWidget* owner, TZVScaleFactor ScaleFactor, int CurrentSongList,
                                                   bool CloseRefresh, bool FromDBForm) {
  auto* f = new TFormSonglistEditor(owner);
  ApplyScaleFactor(f, ScaleFactor);
  // Row 0 is the default order and row 1 the separator, so with no gap in the IDs slot 0, the list
  // with ID 1, is row 2, and -2 gives row 0. The signal is connected by now: moving to another row
  // saves the default order first.
  f->ListBoxSonglist->setCurrentRow(CurrentSongList + 2);
  f->FRefreshSonglist = CloseRefresh;
  f->FRefreshDBGrid = FromDBForm;
  return f;
}

void TFormSonglistEditor::fillList() {
  ListBoxSonglist->clear();
  if (!DMMain || !DMMain->Connected()) return;
  db::Cursor c = DMMain->DB.query(QStringLiteral("SELECT ID, NAME, NR_SONGS FROM SONGLISTS WHERE ID >= 0 AND ID <= 40 "
                                                 "ORDER BY ID"));
  while (c.next()) {
    const int id = c.value(0).toInt();
    auto* item = new QListWidgetItem(SonglistCaption(id, c.value(1).toString(), c.value(2).toInt()));
    item->setData(Qt::UserRole, id);
    ListBoxSonglist->addItem(item);
    if (id == 0) {
      auto* sep = new QListWidgetItem(QStringLiteral("--------------------------"));
      sep->setData(Qt::UserRole, -1);
      sep->setFlags(Qt::NoItemFlags);
      ListBoxSonglist->addItem(sep);
    }
  }
}

// Sets the order back to blank wherever no field is chosen. It goes over all three pairs because
// it does not look at which combo changed.
void TFormSonglistEditor::ComboSortField1Change() {
  for (int k = 0; k < 3; ++k)
    if (ComboSortField[k]->currentIndex() <= 0) ComboSortType[k]->setCurrentIndex(0);
}

void TFormSonglistEditor::ListBoxSonglistChange() {
  const int row = ListBoxSonglist->currentRow();
  // Must come before the controls are loaded, as they still hold the edits of the row at
  // FLastIndex.
  if (row != FLastIndex) SaveSonglistEdits();
  if (row >= 0) {
    const bool named = row > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{EditName, CheckStopAfter, CheckMelody, CheckRandom, CheckLoop})
      w->setEnabled(named);
    const int id = ListBoxSonglist->item(row)->data(Qt::UserRole).toInt();
    if (DMMain && DMMain->Connected() && id >= 0) {
      db::Cursor c = DMMain->DB.query(
          QStringLiteral("SELECT NAME, MELODY, STOP_AFTER, RANDOM, LOOP, SORT_FIELD_1, SORT_ORDER_1, SORT_FIELD_2, "
                         "SORT_ORDER_2, SORT_FIELD_3, SORT_ORDER_3 FROM SONGLISTS WHERE ID = ?"),
          {id});
      if (c.ok() && c.next()) {
        EditName->setText(c.value(0).toString());
        CheckMelody->setChecked(YNToBool(c.value(1).toString()));
        CheckStopAfter->setChecked(YNToBool(c.value(2).toString()));
        CheckRandom->setChecked(YNToBool(c.value(3).toString()));
        CheckLoop->setChecked(YNToBool(c.value(4).toString()));
        for (int k = 0; k < 3; ++k) {
          // Field and order columns alternate from column 5 on: k = 1 reads 7 and 8.
          const QString f = c.value(5 + 2 * k).toString(), o = c.value(6 + 2 * k).toString();
          int fi = 0, oi = 0;
          // Starts at 1, so an empty or unknown stored value keeps index 0, the blank choice.
          for (int i = 1; i < static_cast<int>(SortFieldChoices().size()); ++i)
            if (SortFieldChoices()[i].Value == f) fi = i;
          for (int i = 1; i < static_cast<int>(SortOrderChoices().size()); ++i)
            if (SortOrderChoices()[i].Value == o) oi = i;
          ComboSortField[k]->setCurrentIndex(fi);
          ComboSortType[k]->setCurrentIndex(oi);
        }
      }
    }
    // The default order has fixed contents here: its flags are cleared, and so saved as off, and
    // the caption is for display, because SaveSonglistEdits leaves NAME out for row 0.
    if (row == 0) {
      for (QCheckBox* b : {CheckStopAfter, CheckMelody, CheckRandom, CheckLoop}) b->setChecked(false);
      EditName->setText(tr("Default Order"));
    }
    ComboSortField1Change();
  }
  FLastIndex = row;
}

void TFormSonglistEditor::SaveSonglistEdits() {
  if (FLastIndex < 0 || FLastIndex >= ListBoxSonglist->count() || !DMMain || !DMMain->Connected()) return;
  const int id = ListBoxSonglist->item(FLastIndex)->data(Qt::UserRole).toInt();
  if (id < 0) return;
  bool ok = false;
  DMMain->DB.scalar(QStringLiteral("SELECT ID FROM SONGLISTS WHERE ID = ?"), {id}, &ok);
  if (!ok) return;
  std::array<QString, 3> F, O;
  for (int k = 0; k < 3; ++k) {
    F[k] = ComboSortField[k]->currentIndex() > 0 ? ComboSortField[k]->currentData().toString() : QString();
    O[k] = ComboSortType[k]->currentIndex() > 0 ? ComboSortType[k]->currentData().toString() : QString();
  }
  // Done before the keys close up, so the default order begins with a field of its own: with only
  // TITLE, in the second place, it is stored as ID, TITLE, while another list would get TITLE
  // alone.
  if (FLastIndex == 0 && F[0].isEmpty()) F[0] = QStringLiteral("ID");
  NormaliseSortKeys(F, O);
  const QString name = FLastIndex == 0 ? QString() : EditName->text();
  const QString sql = FLastIndex == 0
                          ? QStringLiteral("UPDATE SONGLISTS SET MELODY = ?, STOP_AFTER = ?, RANDOM = ?, LOOP = ?, "
                                           "USE_DEFAULT = 'N', SORT_FIELD_1 = ?, SORT_ORDER_1 = ?, SORT_FIELD_2 = ?, "
                                           "SORT_ORDER_2 = ?, SORT_FIELD_3 = ?, SORT_ORDER_3 = ? WHERE ID = ?")
                          : QStringLiteral("UPDATE SONGLISTS SET MELODY = ?, STOP_AFTER = ?, RANDOM = ?, LOOP = ?, "
                                           "USE_DEFAULT = 'N', SORT_FIELD_1 = ?, SORT_ORDER_1 = ?, SORT_FIELD_2 = ?, "
                                           "SORT_ORDER_2 = ?, SORT_FIELD_3 = ?, SORT_ORDER_3 = ?, NAME = ? WHERE ID = ?");
  // Empty keys are stored as empty texts, as the other writers of the table store them.
  auto text = [](const QString& t) { return QVariant(t.isEmpty() ? QStringLiteral("") : t); };
  // The order must follow the placeholders: ten values common to both statements, then NAME except
  // for row 0, then the ID.
  QVariantList values{BoolToYN(CheckMelody->isChecked()), BoolToYN(CheckStopAfter->isChecked()),
                      BoolToYN(CheckRandom->isChecked()), BoolToYN(CheckLoop->isChecked()),
                      text(F[0]), text(O[0]), text(F[1]), text(O[1]), text(F[2]), text(O[2])};
  if (FLastIndex != 0) values << name;
  values << id;
  if (DMMain->DB.exec(sql, values) < 0) ShowMessage(DMMain->DB.lastError());
}

void TFormSonglistEditor::ButtonCloseClick() {
  // Saved first, so that the database already holds the edits when the refreshes below run.
  SaveSonglistEdits();
  if (FSListNameChanged && FRefreshDBGrid && FormDB) {
    FormDB->UpdateComboSonglist();
    FormDB->RefreshGrid(true);
  }
  if (FRefreshSonglist) {
    Refresh_DB_SONGS();
    LOAD_SONGLISTS(-1);
    HideSongList();
    if (CurrentSonglist >= 0) OPEN_SONGLIST(QString(), false);
  }
  accept();
}

// Escape is OK. Any other close (the window's X) keeps the controls' edits of the row on view unsaved;
// rows left earlier were written when another row was chosen.
void TFormSonglistEditor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    ButtonCloseClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zv
