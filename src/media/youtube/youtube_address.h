// YouTube codes and addresses: a code's id and "?" tail, the start second, the player page's address with
// every part percent-encoded, the search query's double encoding, the default thumbnail's address.
#pragma once

#include <QString>

namespace zv {

struct TYtbStart {
  QString id;        // the code before any "?"
  QString tail;      // "&" and what followed the "?", with the start point put in; empty without one
  int startSeconds = 0;
};

// The tail's start second is the number after its first seven characters ("&start="), 0 when those are
// not a number; a start point above 0 (ms) replaces or adds the tail's "&start=" value.
TYtbStart SplitYtbCode(const QString& code, int startPositionMs);
// "<service>/youtube_android_view.php?id=" with the id percent-encoded and each key and value of the
// tail encoded (the "&" and "=" kept).
QString YtbPageUrl(const TYtbStart& start);
// The search script's encoding: letters, digits and "@!$'()*-._" kept, a blank as "+", every other byte
// of the UTF-8 form as "%XX".
QString YtbUrlEncode(const QString& text);
// The default thumbnail of an id (the part before any "?") on the picture host.
QString YtbDefaultThumbnail(const QString& id);

}  // namespace zv
