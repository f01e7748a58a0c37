// A game played in the page (lanes tapped until the last life goes, the interstitial ad over the game
// over closed, then "play again"), and the replay the page kept of it taken from the browser's storage,
// where the page keeps the replays/ folder beside its save. CI replays it natively and in WebAssembly
// (scripts/test.sh): a game recorded in the page must come to the same result there.
// Usage: node replay.test.mjs PROBE_FOLDER OUT_FOLDER (writes OUT_FOLDER/page-game.llr)
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { launch, serve, stopServers } from "./browser.mjs";

const [probeFolder, outFolder] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let browser;
after(async () => {
  await browser?.close();
  stopServers();
});

test("a game played in the page leaves its replay in the page's storage", async (t) => {
  const began = Date.now();
  const mark = (what) => t.diagnostic(what + " at " + ((Date.now() - began) / 1000).toFixed(1) + " s");
  browser = await launch();
  const page = await (await browser.createBrowserContext()).newPage();
  await page.bringToFront();  // a page in the background gets no animation frames
  // A small phone: the software rasteriser draws it fast enough for the game to play at its own pace.
  await page.setViewport({ width: 240, height: 520, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const problems = [];
  page.on("pageerror", (e) => problems.push("uncaught: " + e.message));
  await page.goto(await serve(probeFolder));
  await page.waitForFunction("window.llFirstFrameMs", { timeout: 90000 });

  const state = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._llProbe())));
  const shown = (s, pattern) => s.buttons.filter((b) => pattern.test(b.name));
  const tap = (b) => page.touchscreen.tap((b.box[0] + b.box[2]) / 2, (b.box[1] + b.box[3]) / 2);
  // Taps the first shown button of `pattern` now and then until `done` holds of the page's state.
  async function tapUntil(pattern, what, done, seconds = 60) {
    for (const start = Date.now(); Date.now() - start < seconds * 1000; ) {
      const s = await state();
      if (done(s)) return s;
      const [b] = shown(s, pattern);
      if (b) await tap(b);
      await sleep(700);
    }
    assert.fail("waited " + seconds + " s for " + what + ": " + JSON.stringify(await state()));
  }

  mark("the page loaded");
  await tapUntil(/^PlayButton$/, "a game in play", (s) => shown(s, /Lane/).length >= 3);
  // Lanes tapped in turn, about twice a second (some logs broken, some rocks struck), to the game's end.
  const start = Date.now();
  for (let i = 0, s = await state(); shown(s, /^PlayAgainButton$/).length === 0; ++i, s = await state()) {
    assert.ok(Date.now() - start < 180000, "the game ends: " + JSON.stringify(s));
    const lanes = shown(s, /Lane/).sort((x, y) => x.box[0] - y.box[0]);
    const target = shown(s, /^GotItButton$/)[0] ?? lanes[i % 3];
    if (target) await tap(target);
    await sleep(500);
  }
  mark("the game over");
  // The interstitial covers the game over: closed with the back key rather than waited out. Leaving the
  // game then ends its replay, which the page writes beside the save and from there into storage.
  const key = "lumberlanes:replays/game-1.llr";
  const stored = () => page.evaluate((k) => localStorage.getItem(k), key);
  let adShown = false;
  for (let waited = 0; !(await stored()) && waited < 60; ++waited) {
    const s = await state();
    adShown ||= s.adOrBoardShown;
    if (s.adOrBoardShown) await page.keyboard.press("Escape");
    const [again] = shown(s, /^PlayAgainButton$/);
    if (again && adShown && !s.adOrBoardShown) await tap(again);  // once the ad has come and gone
    await sleep(500);
  }
  mark("the replay stored");
  assert.ok(adShown, "the interstitial was shown over the game over");
  const text = await stored();
  assert.ok(text, key + " is in the page's storage: " + (await page.evaluate(() => Object.keys(localStorage))));
  const bytes = Buffer.from(Array.from(text, (c) => c.charCodeAt(0) & 255));
  assert.equal(bytes.subarray(0, 4).toString("latin1"), "LLRP", "a replay file");
  mkdirSync(outFolder, { recursive: true });
  writeFileSync(outFolder + "/page-game.llr", bytes);
  assert.deepEqual(problems, [], "the page threw nothing");
});
