// Small text and flag helpers shared by several windows: the CSV field cleaner, accent stripping for
// catalogue searches, the character substitution of YTB link texts, and a channel mask from flags.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace zv {

// Drops double quotes, NULs, line breaks and every `extra` (when not empty); "*" becomes a space; trimmed.
QString CleanCsvField(const QString& text, const QString& extra);

// The accent table applied in order: compact (spaces, "_", "'" and parentheses dropped) or spaced.
QString StripAccents(const QString& text, bool spaced);

// The substitution is its own inverse: applied once when a YTB file is written and once when it is read.
QString SubstituteYtbText(const QString& text);

// Bit i set when channel i's flag is not 0: flags[i] with firstIsChannel, else flags[i + 1] (the first
// element is skipped). Missing elements count as 0.
std::int32_t ChannelMaskFromFlags(std::span<const std::uint8_t> flags, bool firstIsChannel);

}  // namespace zv
