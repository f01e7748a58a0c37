// NoticeScreen — a plain message to the player over whatever the window shows (or nothing).
#include "platform/view/NoticeScreen.h"

namespace ll {

// Builds a notice as a title and a text and paints it back to front: a dark veil over the whole
// window, then a centred panel with the words on it.
NoticeScreen NoticeScreen::sceneRejected(const std::string& remedy) {
  return {"The game cannot start",
          "Its scene files are damaged or from another version, so they were not loaded. " + remedy};
}

void NoticeScreen::draw(UiRenderer& ui) const {
  // An empty title means there is no notice, even if a text is set.
  if (!shown()) return;
  const UiScreen& screen = ui.screen();
  ui.shape(screen.box(), {0.05f, 0.08f, 0.16f, 0.85f}, UiRenderer::kRect);
  const UiBox design = screen.design();
  const float cx = (design.x0 + design.x1) / 2, cy = (design.y0 + design.y1) / 2;
  const UiBox panel{cx - 470, cy - 330, cx + 470, cy + 330};
  ui.shape(panel, {0.96f, 0.94f, 0.9f, 1}, UiRenderer::kRounded, 48);
  // Y grows upwards, so the title hangs from y1: it fills the band 50 to 190 below the panel's
  // top, and the text starts at 220, leaving a gap of 30.
  ui.text({panel.x0 + 50, panel.y1 - 190, panel.x1 - 50, panel.y1 - 50}, title_, 64, {0.55f, 0.1f, 0.08f, 1},
          TextAlign::Center);
  ui.text({panel.x0 + 50, panel.y0 + 50, panel.x1 - 50, panel.y1 - 220}, text_, 44, {0.12f, 0.12f, 0.16f, 1},
          TextAlign::Center);
}

}  // namespace ll
