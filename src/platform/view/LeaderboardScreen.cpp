// LeaderboardScreen — the shared boards as the window and the page show them.
#include "platform/view/LeaderboardScreen.h"

#include <algorithm>

namespace ll {

namespace {

constexpr size_t kMaxName = 20;  // characters, as the server keeps them

// Where the last character of a UTF-8 text starts.
size_t lastCharacter(const std::string& text) {
  // Steps back over continuation bytes (10xxxxxx) to the byte that leads them. For "é", bytes c3
  // a9, it passes a9 and returns the index of c3; an empty text gives 0.
  size_t i = text.size();
  while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xc0) == 0x80) --i;
  return i > 0 ? i - 1 : 0;
}

// Counts the bytes that start a character, so "é" is one although it takes two bytes.
size_t characters(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char b) { return (b & 0xc0) != 0x80; }));
}

}  // namespace

// The count is taken as already seen, so a request made before this screen existed does not open
// it on the first update.
LeaderboardScreen::LeaderboardScreen(ServicesDisplay& source, LeaderboardLooks looks, std::string leaderboard)
    : source_(source),
      looks_(std::move(looks)),
      leaderboard_(std::move(leaderboard)),
      shownSeen_(source.leaderboardShown()) {}

void LeaderboardScreen::setScreen(const UiScreen& screen) {
  // Only the values compared here lead to a rebuild, so calling this every frame with an unchanged
  // screen costs little. The screen is stored even while hidden, because open builds from it.
  const bool moved = screen.width != screen_.width || screen.height != screen_.height ||
                     screen.minTarget != screen_.minTarget || screen.safe.x0 != screen_.safe.x0 ||
                     screen.safe.y0 != screen_.safe.y0 || screen.safe.x1 != screen_.safe.x1 ||
                     screen.safe.y1 != screen_.safe.y1;
  screen_ = screen;
  if (shown_ && moved) build();
}

// Builds at once from what the source already holds; an answer to the refresh changes the
// revision, which update notices. The chosen window is kept, so the last tab used comes back.
void LeaderboardScreen::open() {
  shown_ = true;
  typing_ = asking_ = refused_ = false;
  sinceRefresh_ = 0;
  source_.refresh(leaderboard_, window_);
  build();
}

// Does not rebuild: press and key, its callers, both end with build. The timer restarts because
// this request stands in for the next periodic one.
void LeaderboardScreen::choose(LeaderboardWindow window) {
  if (window == window_) return;
  window_ = window;
  sinceRefresh_ = 0;
  source_.refresh(leaderboard_, window_);
}

void LeaderboardScreen::update(double realDt) {
  // Any change of the count opens the screen once, however many requests it covers. It is marked
  // as seen even when online() is false, so that request is not replayed later.
  if (int seen = source_.leaderboardShown(); seen != shownSeen_) {
    shownSeen_ = seen;
    if (source_.online()) open();
  }
  if (!shown_) return;
  sinceRefresh_ += realDt;
  if (looks_.refreshSeconds > 0 && sinceRefresh_ >= looks_.refreshSeconds) {
    // Starts from 0 instead of carrying the excess, so a long stall leads to one request, not a
    // burst.
    sinceRefresh_ = 0;
    source_.refresh(leaderboard_, window_);
  }
  // build stores the revision it has drawn, so each change is built once.
  if (source_.revision() != revision_) build();  // a board, a name or a check came in
}

// Replays the lists that build left. Shapes go first and in order, so the backdrop lies under the
// panel and text lies over every shape.
void LeaderboardScreen::draw(UiRenderer& ui) const {
  if (!shown_) return;
  for (const Shape& s : shapes_) ui.shape(s.box, s.color, s.code, s.radius);
  for (const Label& l : labels_) ui.text(l.box, l.text, l.size, l.color, l.align);
}

// True means the press is used up. That holds for any point while the screen shows, even between
// controls, so the caller can keep it from what lies beneath.
bool LeaderboardScreen::press(Vec2 point) {
  if (!shown_) return false;
  if (asking_) return true;
  auto hit = std::find_if(controls_.begin(), controls_.end(),
                          [&](const Control& c) { return c.box.contains(point); });
  const std::string name = hit == controls_.end() ? "" : hit->name;
  // A press elsewhere ends typing without saving; typed text reaches finishName only through the
  // Play key.
  if (name != "Name") typing_ = false;
  if (name == "Close") {
    shown_ = false;
  } else if (name == "Day" || name == "Week" || name == "All") {
    choose(name == "Day"    ? LeaderboardWindow::kDay
           : name == "Week" ? LeaderboardWindow::kWeek
                            : LeaderboardWindow::kAll);
  } else if (name == "Name") {
    if (askName_) {
      // Set before the call: a front end that answers at once, inside askName_, clears it again
      // through finishName. Set afterwards, it would stay on and block every press and key.
      asking_ = true;
      askName_(source_.name());
    } else if (!typing_) {
      // Begins from the current name. A further press on the field while typing leaves the text as
      // it is.
      typing_ = true;
      typed_ = source_.name();
    }
  }
  build();
  return true;
}

// Like press, takes every key while the screen shows, including those it has no use for.
bool LeaderboardScreen::key(KeyAction action) {
  if (!shown_) return false;
  if (asking_) return true;  // the front end's own field has the keys
  if (typing_) {
    // The hint for a refused name is drawn only when typing is off, so it appears with the build
    // at the end of this method, not the one inside finishName. Back leaves typing without saving.
    if (action == KeyAction::Play) finishName(typed_);
    if (action == KeyAction::Play || action == KeyAction::Back) typing_ = false;
  } else if (action == KeyAction::Back || action == KeyAction::Play) {
    shown_ = false;
  } else if (action == KeyAction::Lane1 || action == KeyAction::Lane3) {
    const int step = action == KeyAction::Lane1 ? 2 : 1;  // left or right, round the three tabs
    // Adding 2 modulo 3 steps back without going negative: from 0, left gives 2 and right gives 1.
    // The window values must therefore stay 0, 1 and 2, in the order of the tabs.
    choose(static_cast<LeaderboardWindow>((static_cast<int>(window_) + step) % 3));
  }
  build();
  return true;
}

bool LeaderboardScreen::type(const std::string& text) {
  if (!shown_ || !typing_) return false;
  // n is the byte length of the character at i. The limit is tested before each one, so long input
  // is cut between characters: with 19 typed, "éa" adds only the "é".
  for (size_t i = 0, n = 1; i < text.size() && characters(typed_) < kMaxName; i += n) {
    n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
    const unsigned char first = static_cast<unsigned char>(text[i]);
    // Control characters, tab and line break among them, and delete are dropped; everything else
    // is added with all its bytes.
    if (first >= 0x20 && first != 0x7f) typed_.append(text, i, n);  // the name's own rule comes at the end
  }
  build();
  return true;
}

bool LeaderboardScreen::erase() {
  if (!shown_ || !typing_) return false;
  // Removes a whole character, never part of one. On an empty text nothing changes, yet the key
  // still counts as used.
  if (!typed_.empty()) typed_.erase(lastCharacter(typed_));
  build();
  return true;
}

// Ends a name entry from either side: the Play key with the typed text, or the front end with its
// own.
void LeaderboardScreen::finishName(const std::string& name) {
  asking_ = false;
  refused_ = false;
  const bool blank = name.find_first_not_of(" \t") == std::string::npos;
  // A blank or unchanged name counts as a cancel: the source is not asked and no refusal is shown.
  if (!blank && name != source_.name()) refused_ = !source_.setName(name);
  if (shown_) build();
}

// The texts come in the order build placed them, so "row" gives the names from the top down.
std::vector<std::string> LeaderboardScreen::said(const std::string& role) const {
  std::vector<std::string> out;
  for (const Label& l : labels_)
    if (l.role == role) out.push_back(l.text);
  return out;
}

const LeaderboardLooks::Placement& LeaderboardScreen::placement() const {
  return screen_.landscape() ? looks_.landscape : looks_.portrait;
}

float LeaderboardScreen::rowHeight() const {
  return placement().rowHeight > 0 ? placement().rowHeight : looks_.rows.height;
}

float LeaderboardScreen::rowText() const {
  return placement().rowText > 0 ? placement().rowText : looks_.sizes.row;
}

// A control is never lower than the screen's smallest target: 130 wanted with a minimum of 150
// gives 150.
float LeaderboardScreen::controlHeight(float wanted) const {
  return std::max(wanted, screen_.minTarget);
}

// Cuts a box off the top of the column and moves its top down past the gap. From y = 900, a height
// of 130 and a gap of 8 give a box from 770 to 900, and the next one starts at 762.
UiBox LeaderboardScreen::take(Column& c, float height, float gap) const {
  const UiBox box{c.x0, c.y - height, c.x1, c.y};
  c.y -= height + gap;
  return box;
}

void LeaderboardScreen::label(UiBox box, std::string text, float size, Color color, TextAlign align,
                              const char* role) {
  labels_.push_back({box, std::move(text), size, color, align, role});
}

// Everything is placed anew each frame it shows: the board, the screen and the name may all have moved.
void LeaderboardScreen::build() {
  // Recorded before the board is read, so a change that came in between would leave the numbers
  // unequal and update would build again.
  revision_ = source_.revision();
  shapes_.clear();
  labels_.clear();
  controls_.clear();
  const LeaderboardLooks::Placement& place = placement();
  const UiBox design = screen_.design();
  const float cx = (design.x0 + design.x1) / 2, cy = (design.y0 + design.y1) / 2;
  // The panel's edges are offsets from the design centre: with cx = 540, the default -500 to 500
  // becomes 40 to 1040.
  const UiBox panel{cx + place.panel.x0, cy + place.panel.y0, cx + place.panel.x1, cy + place.panel.y1};
  shape(screen_.box(), looks_.colors.backdrop, UiRenderer::kRect);
  shape(panel, looks_.colors.panel, UiRenderer::kRounded, 60);
  const float pad = looks_.padding, gap = looks_.rows.gap;
  // Uses the same height as buildTitle. If the two differed, the columns would overlap the title
  // bar or leave a hole under it.
  const float top = panel.y1 - pad - controlHeight(looks_.heights.title) - gap;
  buildTitle(panel, panel.y1 - pad);
  // One copy serves the whole build, so the top rows and the player's own rows come from the same
  // board.
  const Leaderboard board = source_.board(leaderboard_, window_);
  if (place.split) {
    const float mid = (panel.x0 + panel.x1) / 2;
    // Half the padding on each side of the middle makes one full padding between the columns. The
    // default landscape panel, 2500 wide with 36 of padding, gives two columns of 1196.
    Column left{panel.x0 + pad, mid - pad / 2, top}, right{mid + pad / 2, panel.x1 - pad, top};
    buildTabs(left);
    buildTop(left, board);
    buildName(right);
    buildAround(right, board);
    buildStatus(right);
  } else {
    // The order of these calls is the order down the panel, because each one takes its room from
    // the same column.
    Column c{panel.x0 + pad, panel.x1 - pad, top};
    buildTabs(c);
    buildName(c);
    buildTop(c, board);
    buildAround(c, board);
    buildStatus(c);
  }
}

void LeaderboardScreen::buildTitle(UiBox panel, float top) {
  const float h = controlHeight(looks_.heights.title), pad = looks_.padding;
  // A square as high as the title bar, and the whole of it can be pressed; the cross is drawn
  // smaller, inset by a quarter.
  const UiBox close{panel.x1 - pad - h, top - h, panel.x1 - pad, top};
  const float inset = h * 0.25f;
  shape(close, {0, 0, 0, 0.45f}, UiRenderer::kCircle);
  shape({close.x0 + inset, close.y0 + inset, close.x1 - inset, close.y1 - inset}, {1, 1, 1, 1},
        UiRenderer::kClose);
  controls_.push_back({"Close", close});
  const float icon = std::min(h, 110.0f);
  // Centres the icon in the bar: with h = 130 and icon = 110 it runs from top - 120 to top - 10.
  shape({panel.x0 + pad, top - (h + icon) / 2, panel.x0 + pad + icon, top - (h - icon) / 2},
        looks_.colors.medal, UiRenderer::kTrophy);
  label({panel.x0 + pad + icon + 20, top - h, close.x0 - 20, top}, looks_.texts.title, looks_.sizes.title,
        looks_.colors.ink, TextAlign::Left, "title");
}

void LeaderboardScreen::buildTabs(Column& c) {
  const UiBox row = take(c, controlHeight(looks_.heights.tab), looks_.rows.gap);
  const struct {
    LeaderboardWindow window;
    const char* name;
    const std::string& text;
  } tabs[] = {{LeaderboardWindow::kDay, "Day", looks_.texts.day},
              {LeaderboardWindow::kWeek, "Week", looks_.texts.week},
              {LeaderboardWindow::kAll, "All", looks_.texts.all}};
  // Three tabs share what two gaps leave: a row of 928 with gaps of 16 gives (928 - 32) / 3, about
  // 298.7 each.
  const float gap = looks_.rows.gap * 2, w = (row.width() - 2 * gap) / 3;
  for (size_t i = 0; i < 3; ++i) {
    const float x0 = row.x0 + static_cast<float>(i) * (w + gap);
    const UiBox box{x0, row.y0, x0 + w, row.y1};
    const bool on = tabs[i].window == window_;
    shape(box, on ? looks_.colors.tabOn : looks_.colors.tab, UiRenderer::kRounded, 40);
    label({box.x0 + 16, box.y0, box.x1 - 16, box.y1}, tabs[i].text, looks_.sizes.tab,
          on ? looks_.colors.tabInkOn : looks_.colors.tabInk, TextAlign::Center, "tab");
    // These names must match the ones press compares, or the tab is drawn but does nothing.
    controls_.push_back({tabs[i].name, box});
  }
}

void LeaderboardScreen::buildName(Column& c) {
  const LeaderboardLooks& l = looks_;
  const float h = controlHeight(l.heights.field);
  UiBox field;
  // Side by side, the label gets its own line above the field; in a single column it shares the
  // row and takes the left 32 percent.
  if (placement().split) {
    label(take(c, l.heights.status, l.rows.gap), l.texts.nameLabel, l.sizes.status, l.colors.faint,
          TextAlign::Left, "hint");
    field = take(c, h, l.rows.gap * 2);
  } else {
    const UiBox row = take(c, h, l.rows.gap);
    const float split = row.x0 + row.width() * 0.32f;
    label({row.x0, row.y0, split - 20, row.y1}, l.texts.nameLabel, l.sizes.status, l.colors.faint,
          TextAlign::Left, "hint");
    field = {split, row.y0, row.x1, row.y1};
  }
  shape(field, typing_ ? l.colors.rowMe : l.colors.field, UiRenderer::kRounded, 30);
  shape(field, l.colors.ink, UiRenderer::kOutline, 30);
  controls_.push_back({"Name", field});
  // The bar marks the cursor and is added for display only, so it never enters typed_. It also
  // keeps the text from being empty, so the "choose a name" hint does not show while typing.
  const std::string name = typing_ ? typed_ + "|" : source_.name();
  const bool unset = name.empty();
  label({field.x0 + 30, field.y0, field.x1 - 30, field.y1}, unset ? l.texts.nameUnset : name, l.sizes.name,
        unset ? l.colors.faint : l.colors.ink, TextAlign::Left, "name");
  if (refused_ && !typing_)
    label(take(c, l.heights.status, l.rows.gap), l.texts.nameRefused, l.sizes.status, l.colors.offline,
          TextAlign::Left, "hint");
  if (typing_)
    label(take(c, l.heights.status, l.rows.gap), l.texts.nameTyping, l.sizes.status, l.colors.faint,
          TextAlign::Left, "hint");
}

void LeaderboardScreen::row(Column& c, const LeaderboardEntry& e) {
  const LeaderboardLooks& l = looks_;
  const UiBox box = take(c, rowHeight(), l.rows.gap);
  shape(box, e.me ? l.colors.rowMe : l.colors.row, UiRenderer::kRounded, 24);
  // The rank column stops growing at 170: a row of 928 would give 185.6 and gets 170. The name has
  // what the rank and the score's 30 percent leave.
  const float rankW = std::min(170.0f, box.width() * 0.2f), scoreW = box.width() * 0.3f;
  // An entry without a name reads as "you" on the player's own row and as the unnamed text on the
  // others.
  const std::string name = !e.name.empty() ? e.name : e.me ? l.texts.you : l.texts.unnamed;
  label({box.x0 + 20, box.y0, box.x0 + rankW, box.y1}, std::to_string(e.rank) + ".", rowText(), l.colors.ink,
        TextAlign::Left, "rank");
  label({box.x0 + rankW + 10, box.y0, box.x1 - scoreW - 10, box.y1}, name, rowText(), l.colors.ink,
        TextAlign::Left, "row");
  label({box.x1 - scoreW, box.y0, box.x1 - 24, box.y1}, std::to_string(e.score), rowText(), l.colors.ink,
        TextAlign::Right, "score");
}

void LeaderboardScreen::buildTop(Column& c, const Leaderboard& board) {
  const LeaderboardLooks& l = looks_;
  if (!board.seen || board.top.empty()) {
    // The notice is as high as two rows and the gap between them: 96 * 2 + 8 = 200 with the
    // default sizes.
    const UiBox box = take(c, rowHeight() * 2 + l.rows.gap, l.rows.gap);
    shape(box, l.colors.row, UiRenderer::kRounded, 30);
    const float mid = (box.y0 + box.y1) / 2;
    // A board that was seen but is empty has no scores; one not seen is either out of reach or
    // still loading. Only the first case gets the hint to play.
    const std::string& first = board.seen          ? l.texts.empty
                               : source_.offline() ? l.texts.unreached
                                                   : l.texts.loading;
    label({box.x0 + 20, mid, box.x1 - 20, box.y1 - 10}, first, rowText(), l.colors.ink, TextAlign::Center,
          "empty");
    if (board.seen)
      label({box.x0 + 20, box.y0 + 10, box.x1 - 20, mid}, l.texts.emptyHint, l.sizes.status, l.colors.faint,
            TextAlign::Center, "hint");
    return;
  }
  const size_t shown = std::min(board.top.size(), static_cast<size_t>(l.rows.top));
  for (size_t i = 0; i < shown; ++i) row(c, board.top[i]);
}

// The player's place when the top does not hold it: one rank either side of theirs.
void LeaderboardScreen::buildAround(Column& c, const Leaderboard& board) {
  // The same cut as in buildTop, so both agree on which row is the last one shown.
  const size_t inTop = std::min(board.top.size(), static_cast<size_t>(looks_.rows.top));
  // A rank, not a position, because it is compared with ranks below. It is 0 when no row is shown.
  const int64_t lastTop = inTop == 0 ? 0 : board.top[inTop - 1].rank;
  if (!board.seen || !board.me || board.me->rank <= lastTop) return;
  std::vector<LeaderboardEntry> near;
  auto me =
      std::find_if(board.around.begin(), board.around.end(), [](const LeaderboardEntry& e) { return e.me; });
  if (me == board.around.end()) {
    // When the neighbours do not include the player, their own entry stands alone.
    near.push_back(*board.me);
  } else {
    // Starts one before the player unless they come first, and stops at the end of the list if
    // they come last. Ranks already in the top are skipped: with 10 shown and the player 11th, the
    // rows are 11 and 12.
    for (auto it = me == board.around.begin() ? me : me - 1; it != board.around.end() && it <= me + 1; ++it)
      if (it->rank > lastTop) near.push_back(*it);
  }
  // The dots stand for skipped ranks: after a last rank of 10, a first row of 11 follows directly,
  // while 14 gets the dots.
  if (near.front().rank > lastTop + 1)
    label(take(c, rowHeight() / 2, looks_.rows.gap), looks_.texts.more, rowText(), looks_.colors.faint,
          TextAlign::Center, "more");
  for (const LeaderboardEntry& e : near) row(c, e);
}

// One line under the board: the offline mark on its left, the best score still being checked on its right
// (a record game sends each new best, so several can wait at once).
void LeaderboardScreen::buildStatus(Column& c) {
  const LeaderboardLooks& l = looks_;
  // Not yet sent or being checked, the player sees one thing: the score is not on the board yet.
  int64_t best = -1;
  // Rejected scores and those of other boards do not count. Starting from -1 lets a waiting score
  // of 0 still show.
  for (const PendingScore& p : source_.pending())
    if (p.leaderboard == leaderboard_ && p.state != PendingScore::State::kRejected)
      best = std::max(best, p.score);
  // With nothing to tell, the line takes no room.
  if (!source_.offline() && best < 0) return;
  const UiBox line = take(c, l.heights.status, l.rows.gap);
  const float mid = (line.x0 + line.x1) / 2;
  if (source_.offline())
    label({line.x0, line.y0, mid - 10, line.y1}, l.texts.offline, l.sizes.status, l.colors.offline,
          TextAlign::Left, "status");
  if (best >= 0)
    label({mid + 10, line.y0, line.x1, line.y1}, l.texts.checking + " " + std::to_string(best),
          l.sizes.status, l.colors.checking, TextAlign::Right, "checking");
}

}  // namespace ll
