// ShortGame — a few seconds of real play through the console: the menu's Play button, every lane, both
// bonuses, a death, a video and the shop, for tools that must see a damaged scene played, not just loaded.
#pragma once

namespace ll {
class HeadlessRunner;
}

namespace ll::test {

// Runs the whole round on the runner's loaded scene. A step whose object or operation the scene lacks
// is refused by the console and the round goes on. Returns how many steps the scene took.
int playShortGame(HeadlessRunner& host);

}  // namespace ll::test
