// The player core's view of the main window writes the window's controls while the window lives, and
// falls back to doing nothing once it is gone.
#include "../shell_fixture.h"

#include "playback/services/shell_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace zv::test {
namespace {

using MainWindowServicesTest = ShellTest;

// Calls go in through Shell() and are checked on the widgets themselves, then the window is torn
// down to check the fallback.
TEST_F(MainWindowServicesTest, TheCoreWritesTheMainWindowControls) {
  start();
  ShellServices& shell = Shell();
  shell.SetCurrentCaptions("Sing Along", "The Demo Band");
  EXPECT_EQ(wMainW->LabelCurrent->text(), "Sing Along");
  EXPECT_EQ(wMainW->labelcursinger->text(), "The Demo Band");
  EXPECT_EQ(shell.CurrentCaption(), "Sing Along");
  // Written straight to the label, past the services, so NextCaption() has to read the control and
  // not a remembered value.
  wMainW->LabelNext->setText("STOP");
  EXPECT_EQ(shell.NextCaption(), "STOP");

  shell.SetPlayButtonImage(1);
  EXPECT_EQ(wMainW->ButtonPlay->property("imageIndex").toInt(), 1);
  shell.SetMarkersButtonEnabled(true);
  EXPECT_TRUE(wMainW->ButtonMarkers->isEnabled());
  shell.SetStartPointField(2500);
  EXPECT_EQ(wMainW->EditStartPoint->text(), "2500");

  // Connected before the write, so a valueChanged from it would be counted; the check for 40 rules
  // out a silent call that set nothing.
  int echoed = 0;
  QObject::connect(wMainW->SongVolume, &QSlider::valueChanged, [&] { ++echoed; });
  shell.SetSongVolumeControl(40);
  EXPECT_EQ(wMainW->SongVolume->value(), 40);
  EXPECT_EQ(echoed, 0) << "a value the player set is not sent back to the player";

  // The message goes in with "\r\n" and must show with "\n" alone.
  shell.Warning("FILE NOT FOUND! \r\nx.kar");
  EXPECT_TRUE(wMainW->PanelWarning->isVisible());
  EXPECT_EQ(wMainW->LabelWarning->text(), "FILE NOT FOUND! \nx.kar") << "shown as two lines";

  stopProcess();
  // Shell() is asked again because the reference in shell was taken while the window lived.
  EXPECT_EQ(Shell().CurrentCaption(), QString()) << "the do-nothing services are back once the window is gone";
}

}  // namespace
}  // namespace zv::test
