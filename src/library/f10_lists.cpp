/*
 * Each function here does nothing with its arguments and answers, where it returns a value, false,
 * 0 or an empty string.
 */
#include "library/f10_lists.h"

namespace zv {

void AddToF10List(const QString&, bool, int) {}
bool SaveF10List(const QString&) { return false; }
void DeleteFromF10List(int) {}
bool LOAD_F10(const QString&, bool) { return false; }
int LoadF10AtStartup() { return 0; }
QString NamedF10ListPath(const QString&) { return {}; }
void ReadF10ListNames() {}
bool SalvaNuovaF10(const QString&) { return false; }

}  // namespace zv
