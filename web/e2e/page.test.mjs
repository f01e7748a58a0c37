// The page in Debian's Chromium, headless, WebGL2 through its software rasteriser: what a player on a
// phone or a desktop sees and does, checked through the screen and the test build's read-only probe.
// Usage: node page.test.mjs PROBE_FOLDER RELEASE_FOLDER (scripts/web_e2e.sh builds both)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { launch, serve, stopServers } from "./browser.mjs";

const [probeFolder, releaseFolder] = process.argv.slice(2);
const shots = new URL("../../build/web-e2e/", import.meta.url).pathname;
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };
let browser;

before(async () => {
  mkdirSync(shots, { recursive: true });
  browser = await launch();
});

after(async () => {
  await browser?.close();
  stopServers();
});

// A fresh profile (storage, cache, service worker) with a page on it that records what goes wrong.
async function open(url, viewport, game = true) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.bringToFront();  // a page in the background gets no animation frames
  await page.setViewport(viewport);
  page.problems = [];
  page.lines = [];
  page.on("console", (m) => (m.type() === "error" ? page.problems : page.lines).push(m.text()));
  page.on("pageerror", (e) => page.problems.push("uncaught: " + e.message));
  // What a screen reader would hear from the page's live region, in order.
  await page.evaluateOnNewDocument(() => {
    window.llHeard = [];
    document.addEventListener("DOMContentLoaded", () => {
      const region = document.getElementById("announce");
      if (!region) return;
      if (region.textContent) llHeard.push(region.textContent);  // said before the page was read to its end
      new MutationObserver(() => llHeard.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
    });
  });
  if (game) await load(page, () => page.goto(url));
  else await page.goto(url);
  return page;
}

async function load(page, navigate) {
  await navigate();
  await page.waitForFunction("window.llFirstFrameMs", { timeout: 90000 });
  await new Promise((r) => setTimeout(r, 1500));  // the menu fades in before it takes presses
}

const heard = (page) => page.evaluate(() => window.llHeard);
const probe = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._llProbe())));
const button = async (page, name) => (await probe(page)).buttons.find((b) => b.name === name);

// Software rendering on a busy machine can draw a frame a second: waits are long, and end as soon as
// the state is there.
async function until(page, what, check, seconds = 60) {
  for (let waited = 0; waited < seconds * 1000; waited += 100) {
    const state = await probe(page);
    if (check(state)) return state;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail("waited " + seconds + " s for " + what + ": " + JSON.stringify(await probe(page)));
}

// Taps until the game answers: a menu still fading in on a slow machine lets a first tap go by.
async function tapUntil(page, name, what, check) {
  for (let attempt = 0; attempt < 6; ++attempt) {
    await tap(page, name);
    try {
      return await until(page, what, check, 10);
    } catch {}
  }
  return until(page, what, check, 1);
}

async function tap(page, name) {
  const b = await button(page, name);
  assert.ok(b, name + " is shown");
  await page.touchscreen.tap((b.box[0] + b.box[2]) / 2, (b.box[1] + b.box[3]) / 2);
}

// Fingers going down together, in this order, then lifting: one touch event each way.
async function tapTogether(page, names) {
  const points = [];
  for (const [i, name] of names.entries()) {
    const b = await button(page, name);
    points.push({ x: (b.box[0] + b.box[2]) / 2, y: (b.box[1] + b.box[3]) / 2, id: i + 1 });
  }
  const cdp = await page.createCDPSession();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// The screenshot's pixels, read back in the page: the share of a CSS box within `tolerance` of a colour,
// and how many colours a coarse grid of the whole shows.
async function look(page, file, box, color) {
  const png = await page.screenshot({ encoding: "base64" });
  writeFileSync(shots + file, Buffer.from(png, "base64"));  // to look at by eye
  return page.evaluate(async (png, box, color, ratio) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
    c.drawImage(image, 0, 0);
    const data = c.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let y = 0; y < image.height; y += 8)
      for (let x = 0; x < image.width; x += 8) {
        const i = (y * image.width + x) * 4;
        colours.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4);
      }
    let hits = 0, total = 0;
    if (box)
      for (let y = Math.ceil(box[1] * ratio); y < box[3] * ratio; y += 2)
        for (let x = Math.ceil(box[0] * ratio); x < box[2] * ratio; x += 2, ++total) {
          const i = (y * image.width + x) * 4;
          const near = [0, 1, 2].every((k) => Math.abs(data[i + k] / 255 - color[k]) < 0.12);
          hits += near ? 1 : 0;
        }
    return { colours: colours.size, share: total ? hits / total : 0 };
  }, png, box, color, page.viewport().deviceScaleFactor);
}

// The menu fades in over several frames, and a busy machine draws few of them: look again until the
// control stands in its full colour or the wait runs out.
async function lookAtControl(page, file, control, seconds = 60) {
  let seen = await look(page, file, control.box, control.color);
  for (const start = Date.now(); seen.share <= 0.3 && Date.now() - start < seconds * 1000; ) {
    await new Promise((r) => setTimeout(r, 500));
    seen = await look(page, file, control.box, control.color);
  }
  return seen;
}

function noProblems(page) {
  assert.deepEqual(page.problems, [], "the page logged no error and threw nothing");
}

test("on a phone the menu is drawn, a tap on play starts a game and lane taps move the character", async (t) => {
  const page = await open(await serve(probeFolder), phone);
  t.after(() => page.browserContext().close());
  const play = await button(page, "PlayButton");
  const menu = await lookAtControl(page, "phone-menu.png", play);
  assert.ok(menu.colours > 40, "the menu is not blank: " + menu.colours + " colours");
  assert.ok(menu.share > 0.3, "the play control is drawn in its colour where it stands: " + menu.share);
  assert.match((await heard(page))[0] ?? "", /^Menu\./, "the live region names the menu first");

  const playing = await tapUntil(page, "PlayButton", "the lane buttons", (s) => s.buttons.filter((b) => /Lane/.test(b.name)).length >= 3);
  const lanes = playing.buttons.filter((b) => /Lane/.test(b.name)).sort((a, b) => a.box[0] - b.box[0]);
  const [who] = Object.keys(playing.characters);
  let start = playing.characters[who];
  // The character walks from the menu's place to the middle lane: wait until it stands still.
  for (let moved = true; moved; ) {
    await new Promise((r) => setTimeout(r, 1500));
    const now = (await probe(page)).characters[who];
    moved = Math.abs(now - start) > 0.01;
    start = now;
  }
  // The lane buttons slide in with the game; a tap before they stand where they are drawn goes by.
  const right = (await tapUntil(page, lanes[2].name, "the character in the right lane", (s) => s.characters[who] > start + 0.5)).characters[who];
  await tapTogether(page, [lanes[0].name, lanes[1].name]);  // left, then middle: the middle one is last
  const middle = (await until(page, "the character off the right lane", (s) => s.characters[who] < right - 0.5)).characters[who];
  await tap(page, lanes[0].name);
  const left = (await until(page, "the character in the left lane", (s) => s.characters[who] < middle - 0.5)).characters[who];
  assert.ok(middle > left + 0.5, "two fingers together ended in the lane of the later one");
  await look(page, "phone-play.png");
  assert.ok((await heard(page)).some((h) => /^Playing\./.test(h)), "the live region says the game is on: " + await heard(page));
  noProblems(page);
});

test("hiding the page during play brings up the pause screen, silent while hidden and the music low", async (t) => {
  const page = await open(await serve(probeFolder), phone);
  t.after(() => page.browserContext().close());
  await tapUntil(page, "PlayButton", "a game in play", (s) => s.buttons.some((b) => /Pause/.test(b.name)));
  // Another tab brought to the front hides this one, as switching tabs or apps does on a phone.
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  assert.equal((await probe(page)).music.suspended, true, "nothing is heard while the page is hidden");
  await page.bringToFront();
  const paused = await until(page, "the pause screen", (s) => s.timeScale === 0 && s.buttons.some((b) => /Resume|Continue/.test(b.name)));
  assert.equal(paused.music.suspended, false, "heard again once shown");
  assert.ok(Math.abs(paused.music.level - 0.3) < 1e-6, "the music low behind the pause screen: " + paused.music.level);
  await look(page, "phone-paused.png");
  assert.equal((await heard(page)).at(-1), "Paused.", "the live region says so");
  const resume = paused.buttons.find((b) => /Resume|Continue/.test(b.name)).name;
  await tapUntil(page, resume, "the pause screen gone", (s) => !s.buttons.some((b) => b.name === resume));
  if ((await probe(page)).buttons.some((b) => b.name === "GotItButton")) {
    await tapUntil(page, "GotItButton", "the help card gone", (s) => s.timeScale > 0);
  }
  await until(page, "play with the music back up", (s) => s.timeScale > 0 && s.music.level === 1);
  noProblems(page);
});

test("the coins an ad pays survive a reload", async (t) => {
  const page = await open(await serve(probeFolder), phone);
  t.after(() => page.browserContext().close());
  await tapUntil(page, "50CoinsForAds", "the ad", (s) => s.adOrBoardShown || s.money > 0);
  const paid = await until(page, "the ad's coins", (s) => s.money > 0, 90);
  await new Promise((r) => setTimeout(r, 500));  // a save reaches storage within a fraction of a second
  await load(page, () => page.reload());
  assert.equal((await probe(page)).money, paid.money, "the balance after the reload");
  noProblems(page);
});

test("a corrupt stored save is kept aside and the game starts from defaults", async (t) => {
  const url = await serve(probeFolder);
  const page = await open(url + "manifest.webmanifest", phone, false);
  t.after(() => page.browserContext().close());
  const garbage = "LLPREFS 1\ni \"Money\" 99999\nend 3 0000000000000000\n\u00ff\u0001";
  await page.evaluate((g) => localStorage.setItem("lumberlanes:prefs.dat", g), garbage);
  await load(page, () => page.goto(url));
  const state = await probe(page);
  assert.equal(state.money, 0, "the tampered balance is not believed");
  assert.ok(page.lines.some((l) => /could not be read/.test(l)), "one line says so: " + page.lines.join(" | "));
  const kept = await page.evaluate((g) => Object.keys(localStorage).filter((k) => localStorage.getItem(k) === g), garbage);
  assert.ok(kept.some((k) => k !== "lumberlanes:prefs.dat"), "the damaged save is kept aside: " + kept);
  const notice = await page.evaluate(() => document.getElementById("notice")?.textContent);
  assert.equal(notice, "Your saved game was damaged and no good copy was left, so the game starts afresh.");
  await look(page, "phone-after-corrupt-save.png");
  noProblems(page);
});

const coverSays = (page, text) =>
  page.waitForFunction((t) => document.getElementById("message").textContent.includes(t), { timeout: 30000 }, text);

test("a second tab on one save says so and can take the game over; the first then saves nothing", async (t) => {
  const url = await serve(probeFolder);
  const first = await open(url, phone);
  t.after(() => first.browserContext().close());
  const second = await first.browserContext().newPage();
  second.problems = [];
  second.on("console", (m) => m.type() === "error" && second.problems.push(m.text()));
  second.on("pageerror", (e) => second.problems.push("uncaught: " + e.message));
  await second.setViewport(phone);
  await second.bringToFront();
  await second.goto(url);
  await coverSays(second, "Lumber Lanes is open in another tab.");
  assert.equal(await second.evaluate(() => typeof Module._llProbe), "undefined", "no second game starts");
  await look(second, "phone-open-in-another-tab.png");
  await load(second, () => second.click("#cover button"));
  await coverSays(first, "Lumber Lanes is now playing in another tab.");
  assert.equal(await first.evaluate(() => Module.llStopped), true);
  // and back: the first tab starts afresh from the save, the second stops
  await first.bringToFront();
  await load(first, () => Promise.all([first.waitForNavigation(), first.click("#cover button")]));
  await coverSays(second, "Lumber Lanes is now playing in another tab.");
  noProblems(first);
  noProblems(second);
});

test("a tab never writes its store over a newer one another tab saved", async (t) => {
  const page = await open(await serve(probeFolder), phone);
  t.after(() => page.browserContext().close());
  const newer = "another tab's newer store";
  await page.evaluate((n) => {
    localStorage.setItem("lumberlanes:prefs.dat", n);
    localStorage.setItem("lumberlanes-revision", String(Number(localStorage.getItem("lumberlanes-revision")) + 1));
  }, newer);
  await coverSays(page, "Lumber Lanes is now playing in another tab.");
  await new Promise((r) => setTimeout(r, 500));  // several of its copies to storage would have come by now
  assert.equal(await page.evaluate(() => localStorage.getItem("lumberlanes:prefs.dat")), newer);
  noProblems(page);
});

test("on a desktop the menu is drawn and Enter starts a game", async (t) => {
  const page = await open(await serve(probeFolder), desktop);
  t.after(() => page.browserContext().close());
  const play = await button(page, "PlayButton");
  const menu = await lookAtControl(page, "desktop-menu.png", play);
  assert.ok(menu.colours > 40 && menu.share > 0.3, JSON.stringify(menu));
  await page.keyboard.press("Enter");
  await until(page, "a game in play", (s) => s.buttons.some((b) => /Pause/.test(b.name)));
  await look(page, "desktop-play.png");
  noProblems(page);
});

test("the release page has no probe, and a second visit plays offline", async (t) => {
  const url = await serve(releaseFolder);
  const page = await open(url, phone);
  t.after(() => page.browserContext().close());
  assert.equal(await page.evaluate(() => typeof Module._llProbe), "undefined");
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await load(page, () => page.reload());
  await look(page, "phone-offline.png");
  noProblems(page);
});

test("a screen reader gets a named canvas, live loading and screen messages, and may zoom", async (t) => {
  const page = await open(await serve(releaseFolder), phone, false);
  t.after(() => page.browserContext().close());
  const seen = await page.evaluate(() => ({
    canvas: document.getElementById("canvas").getAttribute("aria-label"),
    message: document.getElementById("message").getAttribute("aria-live"),
    announce: document.getElementById("announce").getAttribute("aria-live"),
    viewport: document.querySelector("meta[name=viewport]").content,
  }));
  assert.ok(seen.canvas, "the canvas has a name");
  assert.equal(seen.message, "polite", "the loading message is a live region");
  assert.equal(seen.announce, "polite", "the screens' announcements are a live region");
  assert.doesNotMatch(seen.viewport, /user-scalable=no|maximum-scale/, "the page does not forbid zooming");
});

// The bar follows the bytes read: on a slow line it stands where the download is, not at its end while
// most of it is still coming (decoded bytes against a compressed length ran it 3.5 times too fast).
test("the loading bar shows how much of the download has arrived", async (t) => {
  const url = await serve(releaseFolder);
  const context = await browser.createBrowserContext();
  t.after(() => context.close());
  const page = await context.newPage();
  await page.bringToFront();
  await page.setViewport(phone);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 20, downloadThroughput: 120000, uploadThroughput: -1 });
  const wasm = new Map();  // request: decoded bytes arrived
  cdp.on("Network.requestWillBeSent", (e) => { if (/\.wasm$/.test(e.request.url)) wasm.set(e.requestId, 0); });
  cdp.on("Network.dataReceived", (e) => { if (wasm.has(e.requestId)) wasm.set(e.requestId, wasm.get(e.requestId) + e.dataLength); });
  const name = (await (await fetch(url)).text()).match(/lumberlanes\.[0-9a-f]+\.wasm/)[0];
  const size = Number((await fetch(url + name, { method: "HEAD", headers: { "Accept-Encoding": "identity" } })).headers.get("content-length"));
  const navigation = page.goto(url);
  const samples = [];
  for (let arrived = 0; arrived < size; ) {
    await new Promise((r) => setTimeout(r, 50));
    arrived = Math.max(0, ...wasm.values());
    const shown = await page.evaluate(() => parseFloat(document.getElementById("fill").style.width) || 0).catch(() => 0);
    samples.push([Math.round((arrived / size) * 100), shown]);
  }
  await navigation;
  assert.ok(samples.filter(([arrived]) => arrived < 50).length >= 3, "the download was watched early on: " + JSON.stringify(samples));
  for (const [arrived, shown] of samples)
    assert.ok(shown <= arrived + 15, `the bar at ${shown} % with ${arrived} % arrived: ` + JSON.stringify(samples));
  assert.ok(samples.some(([arrived, shown]) => arrived < 90 && shown >= 20), "the bar moves with the download: " + JSON.stringify(samples));
});
