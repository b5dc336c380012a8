// The YouTube windows' texts from the message table, with the English text until a language is loaded.
#pragma once

#include "playback/messages/messages.h"

#include <QString>

namespace zv {

inline QString YtbMessage(int index, const char* english) {
  const QString& loaded = Messages[std::size_t(index)];
  return loaded.isEmpty() ? QString::fromUtf8(english) : loaded;
}

inline QString YtbInternetError() {
  return YtbMessage(68, "INTERNET ERROR : Check your internet connection\r\nIf YOUTUBE SEARCH do not work, could be "
                        "clogged. Retry later");
}

}  // namespace zv
