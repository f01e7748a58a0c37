// WebInput — the page's touches, mouse and keys turned into the game's input: each finger presses the
// topmost shown button under it at once and holds it until it lifts, several fingers are several presses
// in the order they went down, and the page never scrolls, zooms or selects under them.
#pragma once
#include <emscripten/html5.h>

#include <functional>

#include "platform/view/PointerInput.h"

namespace ll {

class WebInput {
 public:
  // `pixelRatio` (framebuffer pixels per CSS pixel) is read at each event; `putAway` runs when the
  // page is hidden or loses the focus; `hidden` hears each change of the page's visibility.
  WebInput(PointerInput& input, const double& pixelRatio, std::function<void()> putAway,
           std::function<void(bool hidden)> hidden);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

 private:
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
  static EM_BOOL onBlur(int type, const EmscriptenFocusEvent* event, void* self);
  bool key(const EmscriptenKeyboardEvent& event);

  PointerInput& input_;
  const double& pixelRatio_;
  std::function<void()> putAway_;
  std::function<void(bool)> hidden_;
};

}  // namespace ll
