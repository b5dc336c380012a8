// Starting, seeking and stopping YouTube songs: the version check of the maker's service (asynchronous,
// once per run), the terms, the pitch script, the player page in the main window's browser.
#pragma once

#include <QString>

namespace zv {

class TFormYoutube;

// Starts a video by its code (id, optionally "?" and a "start=" tail). The version answer arrives later:
// a start made meanwhile (or a stop) drops this one. An empty code plays nothing.
void Youtube_PLAY(const QString& code);
// The version answer read: true when this program is not older than the one announced; the internet
// error box when the answer holds no digits at 39-43.
bool CheckServerVersion(const QString& answer);
// "To use the YouTube service ..." with Yes and No: Yes opens the download page and ends the program.
void AskUpdateQuestion();
void ShowYoutube();
void YoutubeSeekBy(int seconds);
void YoutubeSeekTo(int seconds);
void YoutubeStop();
// The window, made now when missing (its browser: the media host's).
TFormYoutube& EnsureYoutubeWindow();
// The shipped pitch script: every frame gets setPitch(n).
QString YtbPitchScript();

}  // namespace zv
