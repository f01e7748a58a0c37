// NoticeToast — a sentence for the player over the game for a few seconds.
#include "platform/view/NoticeToast.h"

#include <algorithm>
#include <utility>

namespace ll {

void NoticeToast::show(std::string text) {
  text_ = std::move(text);
  age_ = 0;
}

void NoticeToast::update(double realDt) {
  if (text_.empty()) return;
  age_ += realDt;
  if (age_ >= kSeconds) text_.clear();
}

void NoticeToast::draw(UiRenderer& ui, const UiScreen& screen) const {
  if (text_.empty()) return;
  const double out = kSeconds - age_;
  const float drop = static_cast<float>(std::clamp(std::min(age_, out) / 0.3, 0.0, 1.0));
  const float cx = (screen.safe.x0 + screen.safe.x1) / 2, top = screen.safe.y1 - 30 + (1 - drop) * 300;
  const UiBox pill{cx - 480, top - 240, cx + 480, top};
  ui.shape(pill, {0.12f, 0.13f, 0.2f, 0.94f}, UiRenderer::kRounded, 60);  // as the achievement toast
  ui.text({pill.x0 + 50, pill.y0 + 30, pill.x1 - 50, pill.y1 - 30}, text_, 46, {1, 0.97f, 0.9f, 1},
          TextAlign::Center);
}

}  // namespace ll
