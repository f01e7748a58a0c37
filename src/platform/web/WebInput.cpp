// WebInput — the page's touches, mouse and keys turned into the game's input.
#include "platform/web/WebInput.h"

#include <cstring>
#include <utility>

namespace ll {

namespace {

// Browser events arrive in static callbacks that get the object back from the user pointer and
// pass the event on to PointerInput. Positions come in CSS pixels and are scaled by the current
// pixel ratio, so 100 at ratio 2 becomes 200 framebuffer pixels. A callback's return value tells
// the browser whether the event was handled, which cancels its default action. Hiding and blur go
// to the owner's functions instead.
constexpr const char* kCanvas = "#canvas";
// Pointer 0 is the mouse; a finger is its touch identifier moved past it.
constexpr int kFirstFinger = 1;

struct KeyName {
  const char* key;
  KeyAction action;
};
// The browser reports the character typed, so with Shift or Caps Lock a letter arrives as its
// capital; both forms are listed because the match is exact.
constexpr KeyName kKeys[] = {
    {"ArrowLeft", KeyAction::Lane1},  {"a", KeyAction::Lane1}, {"A", KeyAction::Lane1},
    {"ArrowDown", KeyAction::Lane2},  {"s", KeyAction::Lane2}, {"S", KeyAction::Lane2},
    {"ArrowRight", KeyAction::Lane3}, {"d", KeyAction::Lane3}, {"D", KeyAction::Lane3},
    {"p", KeyAction::Pause},          {"P", KeyAction::Pause}, {"Escape", KeyAction::Back}};

}  // namespace

WebInput::WebInput(PointerInput& input, const double& pixelRatio, std::function<void()> putAway,
                   std::function<void(bool hidden)> hidden)
    : input_(input), pixelRatio_(pixelRatio), putAway_(std::move(putAway)), hidden_(std::move(hidden)) {
  // Handled touches are not passed on: that is what stops the browser's compatibility mouse events
  // (a second press), scrolling, zooming and the long-press menu.
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, onTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, onMouse);
  // Listened for on the window, since a button pressed on the canvas may be released outside it
  // and the press must still end.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onBlur);
}

WebInput::~WebInput() {
  // This clears every listener registered through Emscripten's HTML5 API, not just this object's;
  // the callbacks hold a bare pointer to it and must not outlive it.
  emscripten_html5_remove_all_event_listeners();
}

EM_BOOL WebInput::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  WebInput& in = *static_cast<WebInput*>(self);
  const auto ratio = static_cast<float>(in.pixelRatio_);
  // The browser lists the changed touches in the order they began.
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    // The list also holds fingers that are merely still down; without this check a second finger
    // landing would press the first one again.
    if (!t.isChanged) continue;
    const int pointer = kFirstFinger + static_cast<int>(t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
      in.input_.pointerDown(static_cast<float>(t.targetX) * ratio, static_cast<float>(t.targetY) * ratio,
                            pointer);
    else
      in.input_.pointerUp(pointer);
  }
  return EM_TRUE;
}

EM_BOOL WebInput::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  WebInput& in = *static_cast<WebInput*>(self);
  if (event->button != 0) return EM_FALSE;
  const auto ratio = static_cast<float>(in.pixelRatio_);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
    in.input_.pointerDown(static_cast<float>(event->targetX) * ratio,
                          static_cast<float>(event->targetY) * ratio);
  else
    in.input_.pointerUp();
  // Only the press on the canvas is claimed; the release, heard across the whole window, is left
  // to the page.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

bool WebInput::key(const EmscriptenKeyboardEvent& event) {
  // Returning true keeps Tab from moving the browser's own focus off the game.
  if (std::strcmp(event.key, "Tab") == 0) {
    input_.focusNext(event.shiftKey);
    return true;
  }
  if (std::strcmp(event.key, "Enter") == 0 || std::strcmp(event.key, " ") == 0) {
    input_.activate();
    return true;
  }
  for (const KeyName& k : kKeys)
    if (std::strcmp(event.key, k.key) == 0) {
      input_.key(k.action);
      return true;
    }
  return false;
}

EM_BOOL WebInput::onKey(int, const EmscriptenKeyboardEvent* event, void* self) {
  // A held key counts once, and browser shortcuts such as Ctrl+S stay the browser's instead of
  // pressing a lane. Shift is let through, as Shift+Tab and capitals need it.
  if (event->repeat || event->ctrlKey || event->metaKey || event->altKey) return EM_FALSE;
  return static_cast<WebInput*>(self)->key(*event);
}

EM_BOOL WebInput::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  WebInput& in = *static_cast<WebInput*>(self);
  // Both hiding and showing are reported here, but only hiding puts the game away.
  in.hidden_(event->hidden != 0);
  if (event->hidden) in.putAway_();
  return EM_FALSE;
}

EM_BOOL WebInput::onBlur(int, const EmscriptenFocusEvent*, void* self) {
  // Losing focus leaves the sound alone. Switching tabs can bring both this and a visibility
  // change, so putAway_ must bear running twice in a row.
  static_cast<WebInput*>(self)->putAway_();
  return EM_FALSE;
}

}  // namespace ll
