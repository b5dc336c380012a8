// The F10 custom list (slot 9): the working list saved in "f10v2.ini" after every change, the older
// "f10.ini", and up to 15 named lists "<name>.f10" in the store folder.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace zv {

struct Tf10list {
  QString filename;    // the song file's full path
  int IdOrList = 0;    // the song's database id, 0 for a file not in the database
};
using Tf10ListArray = std::vector<Tf10list>;

inline constexpr int MaxNamedF10Lists = 15;

inline Tf10ListArray F10List;
// The working list differs from the last named save.
inline bool F10ListChanged = false;
// The names of the saved lists, sorted; empty places have no list.
inline std::array<QString, MaxNamedF10Lists> NamedF10Lists;

// Appends an entry; unless NoSave writes "f10v2.ini".
void AddToF10List(const QString& fileName, bool noSave, int idOrList);
// Writes F10List to the file through a temporary file; false (with the message box) when it failed, and
// the old file is kept.
bool SaveF10List(const QString& fileName);
// Removes one entry; an index outside the list changes nothing.
void DeleteFromF10List(int index);
// Replaces F10List with the file's entries (OldFormat: without ids); false when the file could not be read
// whole (the entries read so far stay, the file is kept). F10ListChanged becomes false.
bool LOAD_F10(const QString& fileName, bool oldFormat);

// The file of a named list; empty when the name is no plain file name (a path, "..", empty).
QString NamedF10ListPath(const QString& name);
void ReadF10ListNames();
// Saves the working list as the named list (asks before overwriting; refused when 15 lists exist). `done`
// gets true when the list was saved, at once or when the overwrite question is answered.
void SalvaNuovaF10(const QString& name, std::function<void(bool saved)> done = {});

}  // namespace zv
