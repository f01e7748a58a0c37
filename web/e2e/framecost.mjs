// Our time per frame on a mid phone (by hand, not in CI): the test page at 390×844 (DPR 3) with the CPU
// slowed 4× through DevTools, a first game started and lanes tapped for SECONDS, and the milliseconds
// each animation frame spent in our code (the game's step, the drawing submitted) read as it goes.
// With --profile, a CPU profile of the same run gives the functions that took the most time, and with
// --calls the WebGL calls per frame are counted (their counting slows the frames it counts). Each run
// also traces the animation frames: the thread time of our callback leaves out the time a busy machine
// gives to other processes, so it compares two builds more steadily than the wall clock does there.
// Usage: node framecost.mjs PROBE_FOLDER [SECONDS] [--profile] [--calls] [--rate N]
import { loadavg } from "node:os";
import { launch, serve, stopServers } from "./browser.mjs";

const args = process.argv.slice(2);
const flag = (name) => args.includes(name);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const [probeFolder, seconds = "30"] = args.filter((a, i) => !a.startsWith("--") && args[i - 1] !== "--rate");
const rate = Number(option("--rate", "4"));
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await launch();
const page = await (await browser.createBrowserContext()).newPage();
await page.bringToFront();
await page.setViewport(phone);
// The WebGL calls the page makes, by name, counted from here on.
if (flag("--calls")) await page.evaluateOnNewDocument(() => {
  window.llCalls = {};
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof d.value !== "function" || name === "constructor") continue;
    const f = d.value;
    proto[name] = function (...a) { llCalls[name] = (llCalls[name] ?? 0) + 1; return f.apply(this, a); };
  }
});
await page.goto(await serve(probeFolder));
await page.waitForFunction("window.llFirstFrameMs", { timeout: 120000 });
const probe = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._llProbe())));
const tap = async (b) => page.touchscreen.tap((b.box[0] + b.box[2]) / 2, (b.box[1] + b.box[3]) / 2);
const pressWhile = async (pattern) => {
  for (let i = 0; i < 20; ++i) {
    const b = (await probe()).buttons.find((x) => pattern.test(x.name));
    if (!b) return;
    await tap(b);
    await sleep(1000);
  }
};
await sleep(1500);
await pressWhile(/^PlayButton$/);
await sleep(4000);  // the camera lands, the help card comes
await pressWhile(/^GotItButton$/);

const cdp = await page.createCDPSession();
await cdp.send("Emulation.setCPUThrottlingRate", { rate });
if (flag("--profile")) {
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
}
await page.tracing.start({ categories: ["devtools.timeline"] });
// Read after our frame: this callback is asked for after the game's own, so it runs after it.
await page.evaluate(() => {
  window.llFrames = [];
  if (window.llCalls) window.llCalls = {};
  const read = () => { llFrames.push(Module._llFrameMs()); requestAnimationFrame(read); };
  requestAnimationFrame(read);
});
const end = Date.now() + Number(seconds) * 1000;
let games = 0;
while (Date.now() < end) {
  const s = await probe();
  const lanes = s.buttons.filter((b) => /Lane/.test(b.name));
  if (lanes.length) await tap(lanes[Math.floor(Math.random() * lanes.length)]);
  else {
    const next = s.buttons.find((b) => /^(MenuButton|PlayButton|GotItButton|ResumeButton|Close.*|Ok.*)$/.test(b.name));
    if (next?.name === "PlayButton") ++games;
    if (next) await tap(next);
  }
  await sleep(400);
}
const frames = (await page.evaluate(() => llFrames)).slice(1);
const calls = await page.evaluate(() => window.llCalls ?? {});
// Each frame's callbacks, ours first (the reader asks for its next one after ours has): ours is the
// longer of each pair.
const events = JSON.parse(new TextDecoder().decode(await page.tracing.stop())).traceEvents
  .filter((e) => e.name === "FireAnimationFrame" && e.ph === "X" && e.tdur !== undefined).sort((a, b) => a.ts - b.ts);
const thread = [], wall = [];
for (let i = 0; i + 1 < events.length; i += 2) {
  const ours = events[i].tdur >= events[i + 1].tdur ? events[i] : events[i + 1];
  thread.push(ours.tdur / 1000);
  wall.push(ours.dur / 1000);
}
let profile;
if (flag("--profile")) profile = (await cdp.send("Profiler.stop")).profile;
await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
await browser.close();
stopServers();

const sorted = [...frames].sort((a, b) => a - b);
const at = (p) => sorted[Math.floor(p * (sorted.length - 1))];
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)] ?? 0;
console.log(JSON.stringify({ cpuThrottle: rate, seconds: Number(seconds), frames: frames.length, framesPerSecond: +(frames.length / seconds).toFixed(1),
                             gamesAgain: games, ourMsMedian: +at(0.5).toFixed(2), ourMsP95: +at(0.95).toFixed(2),
                             tracedFrames: thread.length, callbackWallMsMedian: +median(wall).toFixed(2),
                             callbackThreadMsMedian: +median(thread).toFixed(2),
                             loadAverage: loadavg().map((x) => +x.toFixed(1)) }));
const perFrame = Object.entries(calls).map(([n, c]) => [n, c / Math.max(frames.length, 1)]).sort((a, b) => b[1] - a[1]);
if (flag("--calls")) console.log(`WebGL calls per frame: ${perFrame.reduce((t, [, c]) => t + c, 0).toFixed(0)} (` +
            perFrame.slice(0, 12).map(([n, c]) => `${n} ${c.toFixed(0)}`).join(", ") + ")");
if (profile) {
  // Self time per function, from the samples' time deltas.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  profile.samples.forEach((id, i) => {
    const f = byId.get(id).callFrame;
    const name = f.functionName || "(" + (f.url.split("/").pop() || "native") + ")";
    self.set(name, (self.get(name) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  console.log("self time (ms, share of the profile):");
  for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30))
    console.log(`  ${ms.toFixed(0).padStart(7)}  ${((ms / total) * 100).toFixed(1).padStart(5)} %  ${name}`);
  // Within our frames (the animation frame callback and below): each function's time with its callees.
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const name = (id) => byId.get(id).callFrame.functionName || "(anonymous)";
  const within = new Map();
  let frameTotal = 0;
  profile.samples.forEach((id, i) => {
    const stack = [];
    for (let at = id; at !== undefined; at = parent.get(at)) stack.push(name(at));
    const top = stack.findIndex((f) => f.includes("WebApp::run(bool)::$_0"));
    if (top < 0) return;
    const ms = (profile.timeDeltas[i] ?? 0) / 1000;
    frameTotal += ms;
    for (const f of new Set(stack.slice(0, top))) within.set(f, (within.get(f) ?? 0) + ms);
  });
  console.log(`within our frames: ${frameTotal.toFixed(0)} ms over ${frames.length} frames; with callees (ms per frame):`);
  for (const [f, ms] of [...within].sort((a, b) => b[1] - a[1]).slice(0, 40))
    console.log(`  ${(ms / frames.length).toFixed(2).padStart(7)}  ${f.slice(0, 110)}`);
}
