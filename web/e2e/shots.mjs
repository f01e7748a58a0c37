// Screenshots of the test page at the page's supported sizes (by hand, not in CI), to look at: the
// menu, a first game's help card, play, the pause screen and the shop, the game-over card, its replay
// and the replay's result, and the menu offering the best replay; each size in a fresh profile.
// With REPLAY (a .llr recorded on the same scene, e.g. by `lumberlanes bot --record`) on the page's shelf
// as its best game, the menu offers it first: the menu, the replay under its badge, its result.
// Usage: node shots.mjs PROBE_FOLDER [OUT_FOLDER [REPLAY]]
import { mkdirSync, readFileSync } from "node:fs";
import { launch, serve, stopServers } from "./browser.mjs";

const [probeFolder, out = new URL("../../build/web-shots/", import.meta.url).pathname, replay] = process.argv.slice(2);
// localStorage keeps each file as one character a byte (see WebStorage).
const bestReplay = replay && String.fromCharCode(...readFileSync(replay));
const sizes = [
  { name: "390x844", width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: "844x390", width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: "360x640", width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: "820x1180", width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: "1280x800", width: 1280, height: 800, deviceScaleFactor: 1 },
];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
mkdirSync(out, { recursive: true });
const browser = await launch();
const url = await serve(probeFolder);
for (const size of sizes) {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.bringToFront();
  await page.setViewport(size);
  if (bestReplay)
    await page.evaluateOnNewDocument((bytes) => {
      if (!localStorage.getItem("lumberlanes:replays/best.llr")) localStorage.setItem("lumberlanes:replays/best.llr", bytes);
    }, bestReplay);
  await page.goto(url);
  await page.waitForFunction("window.llFirstFrameMs", { timeout: 120000 });
  const probe = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._llProbe())));
  const press = async (name) => {
    const b = (await probe()).buttons.find((x) => x.name === name);
    if (!b) return console.warn(size.name + ": no " + name);
    const [x, y] = [(b.box[0] + b.box[2]) / 2, (b.box[1] + b.box[3]) / 2];
    if (size.hasTouch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
  };
  // A button that comes with an animation (the help card's, the game-over card's) is waited for.
  const shown = (name) =>
    page.waitForFunction(
      (n) => JSON.parse(Module.UTF8ToString(Module._llProbe())).buttons.some((b) => b.name === n),
      { timeout: 90000, polling: 500 }, name);
  const pressWhenShown = async (name) => {
    await shown(name);
    await press(name);
  };
  const shot = async (what, wait) => {
    await sleep(wait);
    await page.screenshot({ path: `${out}${size.name}-${what}.png` });
  };
  await shot("menu", 3000);
  const tapMiddle = () =>
    size.hasTouch ? page.touchscreen.tap(size.width / 2, size.height / 2) : page.mouse.click(size.width / 2, size.height / 2);
  if (bestReplay) {
    await press("BestReplay");
    await shot("best-replay", 2500);
    await tapMiddle();  // skips to the result
    await shot("best-replay-result", 1500);
    await tapMiddle();  // back to the menu
    await sleep(1000);
  }
  await press("ShopButton");
  await shot("shop", 3000);
  await press("ExitButton");
  await sleep(2000);
  await press("PlayButton");
  await shot("help", 6000);
  await pressWhenShown("GotItButton");
  await shot("play", 2000);
  await press("PauseButton");
  await shot("pause", 2000);
  // Nobody plays on: the game-over card with its replay, the replay under its badge, its result, and the
  // menu that now offers the best game.
  await pressWhenShown("ResumeButton");
  // A page slowed down (a loaded machine) may not reach the end in time: those shots are left out.
  if (await shown("WatchReplay").then(() => true, () => false)) {
    // The interstitial that may cover the card first is closed.
    await sleep(1500);
    if ((await probe()).adOrBoardShown) await page.keyboard.press("Escape");
    await shot("gameover", 1500);
    await press("WatchReplay");
    await shot("replay", 2500);
    await tapMiddle();  // skips to the result
    await shot("replay-result", 1500);
    await tapMiddle();  // back to the card
    await sleep(1000);
    await press("MenuButton");
    await shot("menu-best", 3000);
  } else console.warn(size.name + ": the game did not end in time");
  await page.browserContext().close();
}
await browser.close();
stopServers();
console.log("screenshots in " + out);
