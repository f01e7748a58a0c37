// NoticeScreen — a plain message to the player over whatever the window shows (or nothing), for what
// stops the game before it can be played: a title and a sentence or two, no controls.
#pragma once
#include <string>

#include "platform/view/UiRenderer.h"

namespace ll {

class NoticeScreen {
 public:
  // What the player reads when the game's scene files were refused; `remedy` is what this front end's
  // player can do about it.
  static NoticeScreen sceneRejected(const std::string& remedy);
  // What the player reads when the save cannot be played on: `why` is the refusal's own sentence.
  static NoticeScreen refused(const std::string& why) { return {"The game cannot start", why}; }

  NoticeScreen() = default;
  NoticeScreen(std::string title, std::string text) : title_(std::move(title)), text_(std::move(text)) {}

  bool shown() const { return !title_.empty(); }
  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }
  // In a panel in the middle of the design area of `ui`'s screen.
  void draw(UiRenderer& ui) const;

 private:
  std::string title_, text_;
};

}  // namespace ll
