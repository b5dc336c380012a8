// The message tables: English complete, each language exactly its own messages, the loader's edge cases.
#include "playback/messages/messages.h"
#include "../qstring_print.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <set>

namespace zv {
namespace {

// The tests find out which message numbers each language sets by loading it over a table of
// markers, and compare that set with spans written as inclusive pairs. Messages is one table
// shared by the program, and a language overwrites only its own entries, so the result depends on
// what was loaded before. That is why English, which covers every number, is loaded first wherever
// texts are compared.
std::set<int> range(std::initializer_list<std::pair<int, int>> spans) {
  std::set<int> s;
  for (auto [a, b] : spans)
    for (int i = a; i <= b; ++i) s.insert(i);
  return s;
}

// The messages a language sets, seen by loading it over a table of markers.
std::set<int> messagesSetBy(const QString& code) {
  // No real message is this single control character, so whatever still holds it after loading was
  // not set. The unset entries stay as markers until a language that covers them is loaded.
  for (QString& m : Messages) m = QStringLiteral("\x01");
  LoadLanguage(code);
  std::set<int> set;
  for (int i = 0; i < MessageCount; ++i)
    if (Messages[i] != QStringLiteral("\x01")) set.insert(i);
  return set;
}

// English is loaded before and after each test, since it fills the whole table and so wipes out
// markers and other languages left behind.
class MessageTables : public ::testing::Test {
protected:
  void SetUp() override { LoadLanguage("en"); }
  void TearDown() override { LoadLanguage("en"); }
};

TEST_F(MessageTables, EnglishCoversEveryMessage) {
  // Numbers 0 to 317, 318 messages without a gap.
  EXPECT_EQ(messagesSetBy("en"), range({{0, 317}}));
  for (int i = 0; i < MessageCount; ++i) EXPECT_FALSE(Messages[i].isEmpty()) << i;
  EXPECT_EQ(Messages[4], "FIRST START - No Option files found!Default options will be used.");
  EXPECT_EQ(Messages[9], "No Compatible Files Found in \"");
  EXPECT_EQ(Messages[10], " Do you want select another folder containing music files???");
  EXPECT_EQ(Messages[104], "Do you want move your file/s in this folder?\rNB. Files will be deleted from previous folder.");
  EXPECT_EQ(Messages[171], " missing files.\r\nSearch missing files in a Folder/Subfolder?\r\nChoose NO for just view them");
  EXPECT_EQ(Messages[242], "Save to the same file? Choose \"No\" to save with a new name.");
  EXPECT_EQ(Messages[309], "Big X  (Landscape Phone)");
  EXPECT_EQ(Messages[317], "Very Enlarged (150%)");
  EXPECT_TRUE(Messages[155].endsWith(
      "\r\nSynchronization may overwrite files and playlists already stored. Do you want to proceed?"));
  EXPECT_EQ(KaraokeSizeNames[0], "Extra Small");
  EXPECT_EQ(KaraokeSizeNames[9], "Maximum");
}

TEST_F(MessageTables, EachLanguageSetsExactlyItsRow) {
  // The numbers that each of the partial languages shares: 5 + 61 + 6 + 25 + 3 + 5 = 105. Among
  // the gaps are 5 and 307, which these languages leave as they were.
  const auto common = range({{0, 4}, {6, 66}, {76, 81}, {263, 287}, {304, 306}, {308, 312}});
  // extra is taken by value, so the union is built in the copy and common stays unchanged for the
  // next language.
  auto with = [&](std::set<int> extra) {
    extra.insert(common.begin(), common.end());
    return extra;
  };
  EXPECT_EQ(messagesSetBy("it"), range({{0, 317}}));
  EXPECT_EQ(messagesSetBy("nl"), common);
  EXPECT_EQ(messagesSetBy("fr"), common);
  EXPECT_EQ(messagesSetBy("sp"), with(range({{89, 106}})));
  EXPECT_EQ(messagesSetBy("de"), with(range({{67, 75}, {82, 106}})));
  auto pt = with(range({{67, 75}, {82, 106}}));
  // Portuguese has no text of its own for 267: 105 + 9 + 25 - 1 = 138.
  pt.erase(267);
  EXPECT_EQ(messagesSetBy("pt"), pt);
  EXPECT_EQ(common.size(), 105u);
  EXPECT_EQ(pt.size(), 138u);
}

TEST_F(MessageTables, TellingRows) {
  struct Row {
    const char* code;
    const char* texts[7];  // messages 4, 6, 8, 13, 48, 263, 274
  };
  const int numbers[7] = {4, 6, 8, 13, 48, 263, 274};
  const Row rows[] = {
      {"it", {"PRIMO AVVIO - Scrittura file opzioni! Saranno usate le impostazioni di default.", "SI", "Annulla",
              "Attesa - scansione", "STOP alla fine di ogni song", "Inizia Immediatamente", "Blu sfumato"}},
      {"nl", {"EERSTE START – Optie bestanden niet gevonden! De standaard instelling zal gebruikt worden.", "JA",
              "Annuleer", "Wacht – scanning", "Stop bij elke song", "Start onmiddellijk", "Blauw"}},
      {"es", {"PRIMER INICIO - Las opciones no se han encontrado! Se utilizarán las opciones por defecto.", "SÍ",
              "Cancelar", "¡Espere - digitalizando!", "PARAR en cada canción", "Iniciación inmediata", "Azul"}},
      {"fr", {"PREMIER DEMARAGE - Options des fichiers  non trouvé ! Les options par défaut seront utilisés.",
              "OUI", "Annuler", "Attendez - scan en cours", "Arrêter à chaque chanson", "Démarre immédiatement",
              "Bleu"}},
      {"de", {"ERSTER START - Dateioptionen schreiben! Die Standardeinstellungen werden verwendet.", "JA",
              "Rückgängig", "Warten - Scanning", "STOP am Ende jedes Songs", "Sofort starten", "Farbverlauf blau"}},
      {"pt", {"PRIMEIRO INÍCIO - Escrevendo arquivo de opções! As configurações padrão serão usadas. ", "SIM",
              "Cancelar", "Espera - varredura", "PARAR no final de cada música", "Iniciar imediatamente",
              "Gradiente azul"}},
  };
  for (const Row& row : rows) {
    // With English underneath, a text missing from a language shows up as English and not as the
    // text of the row before.
    LoadLanguage("en");
    LoadLanguage(row.code);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Messages[numbers[i]], QString::fromUtf8(row.texts[i])) << row.code << numbers[i];
  }
}

TEST_F(MessageTables, LoaderEdgeCases) {
  LoadLanguage("sp");
  const auto sp = Messages;
  LoadLanguage("en");
  LoadLanguage("es");
  // "sp" and "es" are two codes for the same Spanish table.
  EXPECT_EQ(Messages, sp);

  LoadLanguage("en");
  const auto english = Messages;
  // Codes are matched exactly: capitals, a trailing space, a full name, an empty code or a
  // language without a table leave the current messages untouched.
  for (const char* code : {"EN", "IT", "Pt", "ja", "", "english", "it "}) {
    LoadLanguage(code);
    EXPECT_EQ(Messages, english) << code;
  }

  LoadLanguage("pt");
  EXPECT_EQ(Messages[6], "SIM");
  // Not set by Portuguese, so the English text stays.
  EXPECT_EQ(Messages[267], "4 seconds");
  LoadLanguage("en");
  LoadLanguage("fr");
  EXPECT_EQ(Messages[5], "Do you want confirm exit app ?");
  EXPECT_EQ(Messages[307], "Scrolling lines");
  // The karaoke size names follow the message table, starting at 294; French does not set that
  // number, so the name is still English.
  EXPECT_EQ(KaraokeSizeNames[0], Messages[294]);
}

TEST_F(MessageTables, SystemLanguageOutsideTheSevenStaysEnglish) {
  // A default-constructed QLocale is a copy of the current default, kept here so that it can be
  // put back.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  const QString id = GetOSLangID();
  // Restored right after the query and before any check, so the changed default cannot reach other
  // tests.
  QLocale::setDefault(before);
  EXPECT_TRUE(id.startsWith("ja")) << id.toStdString();
  const auto english = Messages;
  // The first two letters of the id, in lower case, form the language code; "ja" has no table, so
  // the loader changes nothing.
  LoadLanguage(id.left(2).toLower());
  EXPECT_EQ(Messages, english);

  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  const QString it = GetOSLangID();
  QLocale::setDefault(before);
  EXPECT_EQ(it.left(2).toLower(), "it");
}

TEST_F(MessageTables, SupportNumberIsASetting) {
  // The number takes the place of {phone} while the language loads, so it must be set before
  // LoadLanguage; a later change would show only after another load.
  SupportPhoneNumber = "+00 123";
  LoadLanguage("en");
  EXPECT_TRUE(Messages[161].endsWith("+00 123"));
  EXPECT_FALSE(Messages[161].contains("{phone}"));
  // Cleared before TearDown loads English again, so the test number does not stay in message 161.
  SupportPhoneNumber.clear();
}

}  // namespace
}  // namespace zv
