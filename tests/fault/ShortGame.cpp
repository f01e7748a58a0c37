// ShortGame — a few seconds of real play through the console: the menu's Play button, every lane, both
// bonuses, a death, a video and the shop, for tools that must see a damaged scene played, not just loaded.
#include "fault/ShortGame.h"

#include "app/Console.h"
#include "platform/headless/HeadlessRunner.h"

namespace ll::test {

int playShortGame(HeadlessRunner& host) {
  static const char* const kSteps[] = {
      "setpref Money int 5000",
      "wait 1",
      "press MainMenuCanvas/PlayButton",
      "frames 120",
      "press-op PlayerCntrl.cntrl1",
      "frames 40",
      "press-op PlayerCntrl.cntrl2",
      "frames 40",
      "press-op PlayerCntrl.cntrl3",
      "frames 40",
      "press PlusLifeButton",
      "frames 60",
      "press ImmortalityButton",
      "frames 240",
      "press PlayerCntrlCanvas/PauseButton",
      "frames 2",
      "press ResumeButton",
      "wait 20",
      "ads watch",
      "frames 10",
      "press MenuButton",
      "frames 10",
      "press MainMenuCanvas/ShopButton",
      "frames 2",
      "press CharactersButton",
      "press RightScrollButton",
      "press BuyButton",
      "press SelectButton",
      "press WeaponsButton",
      "press RightScrollButton",
      "press BuyButton",
      "press SelectButton",
      "press ExitButton",
      "frames 30",
  };
  Console console(host);
  int taken = 0;
  for (const char* step : kSteps) taken += console.execute(step).value("ok", false);
  return taken;
}

}  // namespace ll::test
