// PointerInput — pointer and keys turned into the game's input.
#include "platform/view/PointerInput.h"

#include <algorithm>

namespace ll {

// Turns window coordinates and key actions into presses and taps queued on the engine. A press is
// offered in turn to the board, the screens and the taker, and the first to accept it ends its
// path. What is left goes through pressButton() for a button, or becomes a ray into the scene.
// held_ and flash_ together decide which buttons are drawn pressed, so pointerUp() and update()
// each check the holds before releasing one.
PointerInput::PointerInput(Engine& engine, UiLayout& layout, StandInScreens* screens)
    : engine_(engine), layout_(layout), screens_(screens) {}

void PointerInput::setCamera(const CameraView& camera) {
  camera_ = camera;
}

void PointerInput::setPressed(ObjectId button, bool on) {
  World& world = engine_.world();
  // A remembered id can outlive its button, so it is checked again on each write.
  if (world.alive(button) && world.node(button).button) world.node(button).button->pressed = on;
}

bool PointerInput::held(ObjectId button) const {
  return std::any_of(held_.begin(), held_.end(), [&](const auto& h) { return h.second == button; });
}

bool PointerInput::shown(ObjectId button) {
  const World& world = engine_.world();
  return world.alive(button) && world.node(button).button && world.node(button).activeInHierarchy;
}

void PointerInput::pressButton(ObjectId button) {
  if (!shown(button) || (take_ && take_(button))) return;
  Engine* engine = &engine_;
  engine_.queueInput([engine, button] { engine->press(button); });
  // Only one flash is remembered, so the previous one ends here unless a pointer still holds that
  // button.
  if (!held(flash_)) setPressed(flash_, false);
  flash_ = button;
  flashLeft_ = kFlashSeconds;
  setPressed(button, true);
}

void PointerInput::pointerDown(float windowX, float windowY, int pointer) {
  // Keeps at most one entry per pointer in held_, which pointerUp() relies on as it erases only
  // the first match.
  pointerUp(pointer);  // a finger that went down again without a lift lets go of the old button
  const Vec2 point = layout_.toReference(windowX, windowY);
  if (!layout_.screen().box().contains(point) || (board_ && board_->press(point)) ||
      (screens_ && screens_->press(point)) || (take_ && take_({})))
    return;
  bool overUi = false;
  ObjectId button = layout_.hitTest(engine_.world(), point, &overUi);
  if (!button.none()) {
    pressButton(button);
    held_.emplace_back(pointer, button);
    flashLeft_ = 0;  // stays pressed until the pointer lets go
    return;
  }
  if (overUi) return;
  Vec2 unit = layout_.toUnit(point);
  Vec3 origin, direction;
  camera_.ray(unit.x, unit.y, origin, direction);
  Engine* engine = &engine_;
  // The ray is fixed now, but the raycast runs with the queued input, against the world as it is
  // then.
  engine_.queueInput([engine, origin, direction] {
    engine->tap(engine->physics().raycast(engine->world(), origin, direction));
  });
}

void PointerInput::pointerUp(int pointer) {
  auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == pointer; });
  if (it == held_.end()) return;
  const ObjectId button = it->second;
  held_.erase(it);
  if (held(button)) return;  // another finger still holds it
  setPressed(button, false);
  if (flash_ == button) flash_ = {};
}

// Each pointerUp() erases at least the front entry, so the loop ends.
void PointerInput::releaseAll() {
  while (!held_.empty()) pointerUp(held_.front().first);
}

void PointerInput::key(KeyAction action) {
  if ((board_ && board_->key(action)) || (screens_ && screens_->key(action)) || (take_ && take_({}))) return;
  pressButton(KeyControls::find(layout_, engine_.world(), action));
}

void PointerInput::focusNext(bool backwards) {
  if (screenShown()) return;
  std::vector<ObjectId> order = KeyControls::focusOrder(layout_, engine_.world());
  if (order.empty()) {
    focus_ = {};
    return;
  }
  auto at = std::find(order.begin(), order.end(), focus_);
  if (at == order.end()) {
    focus_ = backwards ? order.back() : order.front();
    return;
  }
  auto index = static_cast<size_t>(at - order.begin());
  // Stepping back adds size - 1, as the index is unsigned: of 4 buttons, 0 goes back to (0 + 3) %
  // 4 = 3, and 3 goes on to 0.
  focus_ = order[(index + (backwards ? order.size() - 1 : 1)) % order.size()];
}

ObjectId PointerInput::focused() {
  return shown(focus_) ? focus_ : ObjectId{};
}

void PointerInput::activate() {
  if ((board_ && board_->key(KeyAction::Play)) || (screens_ && screens_->key(KeyAction::Play)) ||
      (take_ && take_({})))
    return;
  ObjectId target = focused();
  if (target.none()) target = KeyControls::find(layout_, engine_.world(), KeyAction::Play);
  pressButton(target);
}

void PointerInput::focusLost() {
  // Comes before the screen check, so holds are dropped even when no pause is pressed.
  releaseAll();
  if (screenShown()) return;
  pressButton(KeyControls::find(layout_, engine_.world(), KeyAction::PauseOnly));
}

void PointerInput::type(const std::string& text) {
  if (board_) board_->type(text);
}

void PointerInput::erase() {
  if (board_) board_->erase();
}

void PointerInput::update(double realDt) {
  if (flashLeft_ <= 0) return;
  flashLeft_ -= realDt;
  // A button that a finger also holds stays pressed past its flash; pointerUp() then clears both.
  if (flashLeft_ <= 0 && !held(flash_)) {
    setPressed(flash_, false);
    flash_ = {};
  }
}

}  // namespace ll
