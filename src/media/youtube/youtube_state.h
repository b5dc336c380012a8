// The YouTube player's values for the whole run (YtbPlayerState and YtbCatalogSongTitle live with the
// player core's media services, which the karaoke monitor reads), and the addresses that are ours to set.
#pragma once

#include "playback/services/media_services.h"
#include "playback/state/player_state.h"

#include <QString>

namespace zv {

class TFormYoutube;

inline bool YtbVersionOk = false;           // the service version check passed once in this run
inline bool YtbVersionCheckFailed = false;  // the last check failed: no update question
inline bool YtbTermsAccepted = false;       // the video service's terms, accepted in this run (not stored)
inline bool YtbPlayAfterTerms = false;      // a start waits for the terms answer
inline QString YtbPlayerUrl;                // the player page of the last start
inline QString YtbLastCode;                 // the code of the last start as passed (saved into ".YTB" files)
inline int YtbStartSeconds = 0;             // a stop seeks back to it
inline int YtbDuration = 0;                 // whole seconds, as the page reports
inline int YtbCurrentTime = 0;
inline bool YtbScriptInjected = false;      // the pitch script was added to the browser in this run

// The video service's picture host (default thumbnails) and site (terms page), and the product's code on
// the maker's download page.
inline QString YtbPictureHost = QStringLiteral("https://i.ytimg.com");
inline QString YtbSiteUrl = QStringLiteral("https://www.youtube.com");
inline QString ProductDownloadCode = QStringLiteral("ZV-LINUX");

// The window, once made (by the start-up or the first use); kept until exit.
inline TFormYoutube* FormYoutube = nullptr;

}  // namespace zv
