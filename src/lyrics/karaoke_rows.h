// The plain model of the karaoke rows: the eighteen text labels of one karaoke panel, the panel that
// holds them and the float animation that slides it. The karaoke screen writes it, a widget paints it,
// and tests read it without painting.
#pragma once

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>

class QFont;

namespace zv {

enum class TTextAlign : std::uint8_t { Leading, Center };

// A one-line label's text starts this far below its top (the label is its font size + 8 high).
inline constexpr float kLabelTextTop = 4;

// One text label of a karaoke row; positions are relative to the panel, colours 32-bit ARGB.
struct TKaraokeLabel {
  QString Text;
  bool Visible = false;
  std::uint32_t Color = 0xFF000000;
  float X = 0, Y = 0, Width = 0, Height = 0;
  float ScaleX = 1.0f;  // horizontal stretch of the drawn text, from the label's left edge
  bool WordWrap = false;
  TTextAlign HorzAlign = TTextAlign::Leading;
  int Tag = 0;  // owner-drawn rows: the number of sung characters
  float FontSize = 28;
  bool Bold = false;
  QString FontFamily = QStringLiteral("Calibri");
  bool OwnerDrawn = false;  // the screen's multi-line painter draws the text, not the label

  bool operator==(const TKaraokeLabel&) const = default;
};

// The panel of one window that holds the eighteen labels; PositionY is what the scroll slides.
struct TKaraokeLayout {
  float Width = 0, Height = 0;
  float PositionY = 0;
  std::array<TKaraokeLabel, 6> Fore, Back, Shadow;
};

// A linear animation of one float from StartValue to StopValue over Duration seconds.
class TFloatAnimation {
public:
  explicit TFloatAnimation(float* target = nullptr) : target_(target) {}

  float StartValue = 0;
  float StopValue = 0;
  double Duration = 0.4;

  void SetTarget(float* target) { target_ = target; }
  // Starts from StartValue now (a running slide starts over).
  void Start();
  void Stop() { running_ = false; }
  bool Running() const { return running_; }
  // Moves the target to where the slide is `elapsed` seconds after its start; ends the slide at its end.
  void Process(double elapsedSeconds);
  // Process with the time passed since Start.
  void ProcessNow();

private:
  float* target_;
  bool running_ = false;
  std::chrono::steady_clock::time_point started_{};
};

// The font a label draws with: its family, its size in pixels and its weight.
QFont LabelFont(const TKaraokeLabel& label);

// Width in pixels of `text` in the label's font.
float GetTextWidth(const TKaraokeLabel& label, const QString& text);

}  // namespace zv
