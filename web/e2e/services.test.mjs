// Two players meet on one server: `lumberlanes serve` hosts the page and its services on a fresh SQLite
// file at a free port on 127.0.0.1; two browser profiles each choose a name and play a game in the page,
// and each then sees both verified scores on the page's leaderboard. A score raised above its replay's,
// sent through the API with that very replay, is rejected and never shown. The server stops at the end.
// Usage: node services.test.mjs PROBE_FOLDER LUMBERLANES_BINARY (scripts/web_e2e.sh builds both)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { randomUUID } from "node:crypto";
import { launch } from "./browser.mjs";

const [folder, binary] = process.argv.slice(2);
const board = "leaderboard-the-best-woodcutters";
const shots = new URL("../../build/web-e2e/", import.meta.url).pathname;
// One device pixel per CSS pixel: software rendering of two pages at once is what the test waits on.
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let browser, server, origin, dir;

// The server's address once it listens; everything it says goes to the test's log.
function startServer() {
  dir = mkdtempSync(join(tmpdir(), "ll-services-e2e-"));
  server = spawn(binary, ["serve", "--listen", "127.0.0.1:0", "--db", "sqlite:" + join(dir, "services.db"), "--web", folder],
                 { stdio: ["ignore", "ignore", "pipe"] });
  return new Promise((resolve, reject) => {
    let said = "";
    server.stderr.on("data", (chunk) => {
      said += chunk;
      const listening = said.match(/listening on (http:\/\/127\.0\.0\.1:\d+)\//);
      if (listening) resolve(listening[1]);
    });
    server.once("exit", (code) => reject(new Error("lumberlanes serve ended (" + code + "): " + said)));
  });
}

async function stopServer() {
  if (!server || server.exitCode !== null) return;
  const ended = new Promise((r) => server.once("exit", r));
  server.kill("SIGTERM");
  await Promise.race([ended, sleep(5000)]);
  if (server.exitCode === null) server.kill("SIGKILL");
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  origin = await startServer();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await stopServer();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

const api = async (path, init = {}) => {
  const answer = await fetch(origin + path, init);
  return { status: answer.status, json: await answer.json().catch(() => null) };
};
const probe = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._llProbe())));

async function until(page, what, check, seconds = 60) {
  for (const start = Date.now(); Date.now() - start < seconds * 1000; await sleep(100)) {
    const state = await probe(page);
    if (check(state)) return state;
  }
  assert.fail("waited " + seconds + " s for " + what + ": " + JSON.stringify(await probe(page)));
}

const centre = (box) => ({ x: (box[0] + box[2]) / 2, y: (box[1] + box[3]) / 2 });
async function tap(page, box) {
  const { x, y } = centre(box);
  await page.touchscreen.tap(x, y);
}
const button = (state, name) => state.buttons.find((b) => b.name === name);
const control = (state, name) => state.board.controls.find((c) => c.name === name);

// Taps a scene button until the game answers: a screen still fading in lets a first tap go by.
async function press(page, name, what, check) {
  for (let attempt = 0; attempt < 8; ++attempt) {
    const b = button(await probe(page), name);
    if (b) await tap(page, b.box);
    try {
      return await until(page, what, check, 5);
    } catch {}
  }
  return until(page, what, check, 1);
}

async function open(name) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.on("pageerror", (e) => page.problems.push("uncaught: " + e.message));
  page.on("console", (m) => m.type() === "error" && page.problems.push(m.text()));
  await page.setViewport(phone);
  await page.goto(origin + "/");
  await page.waitForFunction("window.llFirstFrameMs", { timeout: 60000 });
  page.player = name;
  return page;
}

// The menu's leaderboard, its name field answered in the page's own form.
async function chooseName(page) {
  const shown = await press(page, "LeaderboardButton", "the world's leaderboard", (s) => s.board.shown);
  await tap(page, control(shown, "Name").box);
  await page.waitForSelector("#name-form input", { timeout: 10000 });
  await page.type("#name-form input", page.player);
  await page.click("#name-form button[type=submit]");
  await until(page, "the name on the board", (s) => s.board.name[0] === page.player, 10);
  await tap(page, control(await probe(page), "Close").box);
  await until(page, "the menu again", (s) => !s.board.shown && button(s, "PlayButton"), 10);
}

// Strikes at the logs as they come near the character, as a player would, until one has given points;
// then leaves the game from the pause screen: the game ends there, and its best goes to the server
// with the game's replay.
async function playAGame(page) {
  let state = await press(page, "PlayButton", "a game in play", (s) => button(s, "PauseButton") || button(s, "GotItButton"));
  if (button(state, "GotItButton")) state = await press(page, "GotItButton", "the help card gone", (s) => !button(s, "GotItButton"));
  const laneOf = (x) => (x < -8 ? 0 : x > 6 ? 2 : 1);  // the lanes run at x -16, -1 and 14
  for (const start = Date.now(); state.score === 0; state = await probe(page)) {
    assert.ok(Date.now() - start < 150000, "a log struck within 150 s: " + JSON.stringify(state));
    // The first game's help card comes up as the first log nears, and waits for its button.
    const help = button(state, "GotItButton") ?? button(state, "ResumeButton");
    if (help) await tap(page, help.box);
    // The lane buttons slide in with the game: they are found where they stand now.
    const lanes = state.buttons.filter((b) => /LaneButton$/.test(b.name)).sort((a, b) => a.box[0] - b.box[0]);
    const near = state.tagged.filter((o) => /^Wood/.test(o.tag) && o.z > -26 && o.z < -4).sort((a, b) => a.z - b.z);
    if (near.length && lanes.length === 3) await tap(page, lanes[laneOf(near[0].x)].box);
    else await sleep(200);  // the page's own thread answers the probe: it is left to draw meanwhile
  }
  const paused = await press(page, "PauseButton", "the pause screen", (s) => button(s, "QuitButton"));
  page.best = paused.score;
  await press(page, "QuitButton", "the menu", (s) => button(s, "PlayButton"));
  return page.best;
}

// The board the page shows, read afresh (a tab chosen asks the server again) until it holds `check`.
async function boardUntil(page, what, check, seconds = 60) {
  await press(page, "LeaderboardButton", "the world's leaderboard", (s) => s.board.shown);
  for (let i = 0, start = Date.now(); Date.now() - start < seconds * 1000; ++i) {
    const state = await probe(page);
    if (check(state.board)) return state.board;
    await tap(page, control(state, i % 2 ? "All" : "Week").box);
    await sleep(700);
  }
  assert.fail("waited " + seconds + " s for " + what + ": " + JSON.stringify((await probe(page)).board));
}

async function shoot(page, name) {
  await sleep(500);  // a frame or two drawn since
  writeFileSync(shots + name, await page.screenshot());
}

// The replay of the page's best game as the page keeps it (one character per byte), else its last.
async function bestReplay(page) {
  const text = await page.evaluate(() => {
    const games = Object.keys(localStorage).filter((k) => /^lumberlanes:replays\/game-\d+\.llr$/.test(k)).sort();
    return localStorage.getItem("lumberlanes:replays/best.llr") ?? (games.length ? localStorage.getItem(games.at(-1)) : null);
  });
  assert.ok(text, "the page keeps its games' replays");
  return Uint8Array.from(text, (c) => c.charCodeAt(0) & 255);
}

test("two players see each other's checked scores, and a raised score is never shown", { timeout: 400000 }, async () => {
  const ann = await open("Ann"), bob = await open("Bob");
  // One page at a time, in front: a page in the background gets no animation frames.
  for (const page of [ann, bob]) {
    await page.bringToFront();
    await chooseName(page);
    await playAGame(page);
  }
  assert.ok(ann.best > 0 && bob.best > 0, `both scored: ${ann.best}, ${bob.best}`);
  const both = (b) => ["Ann", "Bob"].every((name) => b.rows.some((r) => r.name === name));
  for (const page of [ann, bob]) {
    await page.bringToFront();
    const seen = await boardUntil(page, "both players", both);
    for (const p of [ann, bob])
      assert.ok(seen.rows.some((r) => r.name === p.player && Number(r.score) === p.best), `${page.player} sees ${p.player}'s ${p.best}: ` + JSON.stringify(seen.rows));
  }
  // The board to look at, upright and sideways (the page lays itself out again when turned).
  await ann.bringToFront();
  await shoot(ann, "services-390x844.png");
  await bob.bringToFront();
  await bob.setViewport({ ...phone, width: 844, height: 390 });
  await until(bob, "the board laid out sideways", (s) => s.board.controls.some((c) => c.box[2] > 600), 20);
  await shoot(bob, "services-844x390.png");

  // Ann's own game, claimed higher by another account
  const cheat = await api("/v1/players", { method: "POST", headers: { "Content-Length": "0" } });
  assert.equal(cheat.status, 201);
  const auth = { Authorization: "Bearer " + cheat.json.token };
  await api("/v1/players/me", { method: "PUT", headers: { ...auth, "Content-Type": "application/json" }, body: JSON.stringify({ name: "Raised" }) });
  const submission = randomUUID(), raised = ann.best + 1000;
  const sent = await api(`/v1/scores?leaderboard=${board}&score=${raised}&submission=${submission}`,
                         { method: "POST", headers: { ...auth, "Content-Type": "application/octet-stream" }, body: await bestReplay(ann) });
  assert.equal(sent.status, 202, JSON.stringify(sent.json));
  let status;
  for (const start = Date.now(); Date.now() - start < 30000; await sleep(200)) {
    status = (await api("/v1/scores/" + submission)).json;
    if (status.status !== "pending") break;
  }
  assert.equal(status.status, "rejected", JSON.stringify(status));
  const top = (await api(`/v1/leaderboards/${board}?window=all`)).json;
  assert.deepEqual(top.entries.map((e) => e.name).sort(), ["Ann", "Bob"], "only the checked scores: " + JSON.stringify(top));
  const seen = await boardUntil(bob, "the board after the raised score", (b) => both(b));
  assert.ok(!seen.rows.some((r) => r.name === "Raised" || Number(r.score) === raised), JSON.stringify(seen.rows));
  assert.deepEqual([...ann.problems, ...bob.problems], [], "the pages logged no error");
});
