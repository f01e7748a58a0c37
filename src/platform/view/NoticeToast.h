// NoticeToast — a sentence for the player over the game for a few seconds (what became of the save at
// the start), taking no presses: the game plays on beneath it.
#pragma once
#include <string>

#include "platform/view/UiLayout.h"
#include "platform/view/UiRenderer.h"

namespace ll {

class NoticeToast {
 public:
  static constexpr double kSeconds = 6;

  void show(std::string text);
  void update(double realDt);                        // it goes once its time is up
  const std::string& text() const { return text_; }  // "" while none shows
  // At the top of the screen's safe area, dropping in and rising away.
  void draw(UiRenderer& ui, const UiScreen& screen) const;

 private:
  std::string text_;
  double age_ = 0;
};

}  // namespace ll
