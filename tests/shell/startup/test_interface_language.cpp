// The interface language: English fills what the system's language lacks.
#include "playback/messages/messages.h"
#include "playback/state/shell_state.h"
#include "shell/startup/interface_language.h"

#include <gtest/gtest.h>

namespace {

TEST(InterfaceLanguage, TheSystemLanguageReplacesEnglishWhereItHasATable) {
  zv::LoadInterfaceLanguage("it-IT");
  EXPECT_EQ(zv::InterfaceLanguageCode, "IT");
  EXPECT_EQ(zv::Messages[5], "Vuoi davvero uscire dall'applicazione ?");

  zv::LoadInterfaceLanguage("ja-JP");  // no table: every text is English again
  EXPECT_EQ(zv::InterfaceLanguageCode, "JA");
  EXPECT_EQ(zv::Messages[5], "Do you want confirm exit app ?");

  zv::LoadInterfaceLanguage("en");
}

}  // namespace
