/*
 * Independent conversions of text and flags: they work on copies, keep no state beyond constant
 * tables and don't call each other.
 */
#include "playback/text/text_helpers.h"

namespace zv {

QString CleanCsvField(const QString& text, const QString& extra) {
  QString s = text;
  for (QChar c : {QChar(u'"'), QChar(u'\0'), QChar(u'\n'), QChar(u'\r')}) s.remove(c);
  // Removed as one whole substring, not character by character.
  if (!extra.isEmpty()) s.remove(extra);
  // Done before the trim, so asterisks at the ends vanish: "*Song*" gives "Song".
  s.replace(u'*', u' ');
  return s.trimmed();
}

QString StripAccents(const QString& text, bool spaced) {
  struct Row {
    const char16_t* search;
    const char16_t* compact;
    const char16_t* spaced;
  };
  static const Row table[] = {
      {u" ", u"", u" "},  {u"à", u"a", u"a"}, {u"á", u"a", u"a"}, {u"è", u"e", u"e"}, {u"é", u"e", u"e"},
      {u"ì", u"i", u"i"}, {u"ï", u"i", u"i"}, {u"í", u"i", u"i"}, {u"ò", u"o", u"o"}, {u"ó", u"o", u"o"},
      {u"ú", u"u", u"u"}, {u"ù", u"u", u"u"}, {u"À", u"a", u"a"}, {u"É", u"e", u"e"}, {u"È", u"e", u"e"},
      {u"Ì", u"i", u"i"}, {u"Ò", u"o", u"o"}, {u"Ù", u"u", u"u"}, {u"'", u"", u""},   {u"_", u"", u" "},
      {u"(", u"", u""},   {u")", u"", u""},
  };
  QString s = text;
  // Each row works on the result of the rows before it. The accented capitals listed become small
  // letters while plain capitals stay: "È Nò" gives "eNo" compact and "e No" spaced. Letters
  // without a row, such as "ü", pass unchanged.
  for (const Row& r : table)
    s.replace(QString::fromUtf16(r.search), QString::fromUtf16(spaced ? r.spaced : r.compact), Qt::CaseSensitive);
  return s;
}

QString SubstituteYtbText(const QString& text) {
  // The target is the source turned by half its length, so every character maps to its partner and back.
  static const QString source = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQR");
  static const QString target = QStringLiteral("wxyzABCDEFGHIJKLMNOPQRabcdefghijklmnopqrstuv");
  // 44 letters and the terminator. The half turn of 22 needs an even length: "a" becomes "w" and
  // "w" becomes "a".
  static_assert(sizeof("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQR") == 45);
  QString out = text;
  for (QChar& c : out) {
    const qsizetype i = source.indexOf(c);
    // Characters outside the source, such as "S" to "Z" and digits, stay as they are.
    if (i >= 0) c = target[i];
  }
  return out;
}

// For example, flags {9, 0, 1} without firstIsChannel skip the 9 and give mask 2, as only channel
// 1 is set.
std::int32_t ChannelMaskFromFlags(std::span<const std::uint8_t> flags, bool firstIsChannel) {
  const std::size_t offset = firstIsChannel ? 0 : 1;
  std::int32_t mask = 0;
  for (std::size_t i = 0; i < 16; ++i)
    if (i + offset < flags.size() && flags[i + offset] != 0) mask |= std::int32_t(1) << i;
  return mask;
}

}  // namespace zv
