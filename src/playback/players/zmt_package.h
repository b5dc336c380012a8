// Reading a multitrack package (".zmt", a zip with the classic password holding the tracks and the header
// "_zmtheader.h"): unpacking it into the one working folder, reading its header, and writing a header file
// for the package creator.
#pragma once

#include "playback/players/zmt_header.h"

#include <QString>

namespace zv {

// The password of every package, shared by this reader, the package creator and the editor's package
// save; packages made elsewhere open only with the same value. A setting: never logged.
inline const QString kDefaultZmtPackagePassword = QStringLiteral("plumvertoskady");
inline QString ZmtPackagePassword = kDefaultZmtPackagePassword;

inline const QString kZmtHeaderName = QStringLiteral("_zmtheader.h");
inline const QString kZmtSyncTextName = QStringLiteral("zmt_syn.ztx");

// TempFolder/zmtmp: the working folder of the one package unpacked at a time.
QString ZmtFolder();

// Empties the working folder's files (sub-folders stay) or creates it, and unpacks the package into it.
// Returns the path of the header file there (whether or not the package held one), or an empty string
// when the package is damaged, has a wrong password, names a member outside the folder, or the folder
// cannot be written; then no working folder is left.
QString UnpackZmtPackage(const QString& package);

// Unpacks the package and reads the first 6,597 bytes of its header into `header`. False (logged as
// "readZmt exception") when it cannot be unpacked, the header is missing or short, or its main track is
// not a plain file name inside the working folder.
bool readZmt(const QString& package, Tzmt& header);

// The header alone, read from the package with its password and the checks of readZmt, without
// unpacking anything. False (logged as "readZmt exception") when it cannot be read or fails a check.
bool readZmtHeader(const QString& package, Tzmt& header);

// The header's main track inside the working folder (its name taken as a base name only); empty when the
// name is empty or would leave the folder.
QString ZmtMainTrackPath(const Tzmt& header);

// Replaces the working folder with a fresh one holding only the header file; returns its path. Raises
// FileError when it cannot be written.
QString WriteZmtHeader(const Tzmt& header);

}  // namespace zv
