// Screenshots of the test page at the page's supported sizes (by hand, not in CI), to look at: the
// menu, a first game's help card, play, the pause screen and the shop, the game-over card, its replay
// and the replay's result, and the menu offering the best replay; each size in a fresh profile.
// Usage: node shots.mjs PROBE_FOLDER [OUT_FOLDER]
import { mkdirSync } from "node:fs";
import { launch, serve, stopServers } from "./browser.mjs";

const [probeFolder, out = new URL("../../build/web-shots/", import.meta.url).pathname] = process.argv.slice(2);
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
  const shot = async (what, wait) => {
    await sleep(wait);
    await page.screenshot({ path: `${out}${size.name}-${what}.png` });
  };
  await shot("menu", 3000);
  await press("ShopButton");
  await shot("shop", 3000);
  await press("ExitButton");
  await sleep(2000);
  await press("PlayButton");
  await shot("help", 6000);
  await press("GotItButton");
  await shot("play", 2000);
  await press("PauseButton");
  await shot("pause", 2000);
  // Nobody plays on: the game-over card with its replay, the replay under its badge, its result, and the
  // menu that now offers the best game.
  await press("ResumeButton");
  await page.waitForFunction(
    () => JSON.parse(Module.UTF8ToString(Module._llProbe())).buttons.some((b) => b.name === "WatchReplay"),
    { timeout: 90000, polling: 500 });
  await shot("gameover", 1500);
  await press("WatchReplay");
  await shot("replay", 2500);
  const tapMiddle = () =>
    size.hasTouch ? page.touchscreen.tap(size.width / 2, size.height / 2) : page.mouse.click(size.width / 2, size.height / 2);
  await tapMiddle();  // skips to the result
  await shot("replay-result", 800);
  await tapMiddle();  // back to the card
  await sleep(800);
  await press("MenuButton");
  await shot("menu-best", 3000);
  await page.browserContext().close();
}
await browser.close();
stopServers();
console.log("screenshots in " + out);
