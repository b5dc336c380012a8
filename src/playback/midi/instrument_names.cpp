/*
 * Fills the global name tables from fixed lists, and searches and empties the global family table.
 * The tables are plain shared arrays without a lock. FillPatchNames writes only names and leaves
 * the family table alone, so the two can be refreshed separately.
 */
#include "instrument_names.h"

namespace zv {

namespace {

// Indexed by the zero-based program number: 0 is "Grand Piano", 40 "Violin", 127 "Gun Shot". The
// order is the data, so a name moved or dropped shifts the ones after it.
const char* const kGmNames[128] = {
    "Grand Piano", "Bright Piano", "El. Grand Piano", "Honky Tonk", "Electric Piano 1", "Electric Piano 2",
    "Harpsichord", "Clav", "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone",
    "Tubular Bells", "Dulcimer", "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ",
    "Accordian", "Harmonica", "Tango Accordian", "Nylon Guitar", "Steel Guitar", "Jazz Guitar", "Electric Guitar",
    "Funky Guitar", "Overdriven Guitar", "Distortion Guitar", "Harmonics Guitar", "Acoustic Bass",
    "E. Bass Finger", "E. Bass Pick", "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1",
    "Synth Bass 2", "Violin", "Viola", "Cello", "Contrabass", "Tremelo Strings", "Pizzicato Strings",
    "Orchestral Strings", "Timpani", "Strings 1", "Strings 2", "Syn. Strings 1", "Syn. Strings 2", "Choir Aahs",
    "Voice Oohs", "Synth Voice", "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn",
    "Brass Section", "Synth Brass 1", "Synth Brass 2", "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle",
    "Skakuhachi", "Whistle", "Ocarina", "Lead 1 Square", "Lead 2 Sawtooth", "Lead 3 Calliope", "Lead 4 Chiff",
    "Lead 5 Charang", "Lead 6 Voice", "Lead 7 Fifths", "Lead 8 Bass Lead", "Pad 1 New Age", "Pad 2 Warm",
    "Pad 3 Polysynth", "Pad 4 Choir", "Pad 5 Bowed", "Pad 6 Metallic", "Pad 7 Halo", "Pad 8 Sweep", "Fx 1 Rain",
    "Fx 2 Soundtrack", "Fx 3 Crystal", "Fx 4 Atmosphere", "Fx 5 Brightness", "Fx 6 Goblins", "Fx 7 Echos",
    "Fx 8 Scifi", "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell",
    "Agogo", "Steel Drums", "Woodblock", "Taiko Drum;", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
    "Gun Shot",
};

struct KitName {
  int kit;
  const char* name;
};
// Kit numbers have gaps, so each name carries its number instead of standing at its index.
const KitName kKitNames[] = {
    {0, "Standard Kit 1"}, {1, "Standard Kit 2"}, {8, "Room Kit"},     {16, "Power Kit"},
    {24, "Electronic Kit"}, {25, "TR 808 Kit"},   {32, "Jazz Kit"},    {40, "Brush Kit"},
    {48, "Orchestra Kit"}, {56, "Sound FX Kit"},  {127, "CM 64/CM 32L"},
};

}  // namespace

void FillPatchNames() {
  // Bank 0 of program p is entry p * 256, so program 40 lands at 10240. Names at other banks stay
  // as they were.
  for (int p = 0; p < 128; ++p) PatchNames[std::size_t(p * 256)] = QString::fromLatin1(kGmNames[p]);
  // The placeholder must go in before the known kits, which then overwrite their own entries.
  // Entries 128..255 are not touched.
  for (int k = 0; k < 128; ++k) DrumKitNames[std::size_t(k)] = QStringLiteral("* UNKNOWN KIT");
  for (const auto& k : kKitNames) DrumKitNames[std::size_t(k.kit)] = QString::fromLatin1(k.name);
}

// Scans one column from the top, so of duplicate entries the lowest row wins. A family outside
// 0..128 gives -1 before the table is indexed. Asking for program 255 and bank 255 finds the first
// empty row.
int FindInstrumentFamilyRow(int family, int program, int bank) {
  if (family < 0 || family > 128) return -1;
  for (int row = 0; row < 256; ++row) {
    const TInstrumentRef& e = InstrumentFamilyTable[std::size_t(row)][std::size_t(family)];
    if (e.Program == program && e.Bank == bank) return row;
  }
  return -1;
}

// A default TInstrumentRef holds 255 in both fields, the mark of an empty entry.
void ClearInstrumentFamilyTable() {
  for (auto& row : InstrumentFamilyTable) row.fill(TInstrumentRef{});
}

}  // namespace zv
