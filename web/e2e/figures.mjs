// The page's figures in headless Chromium (by hand, not in CI): time from navigation to the first drawn
// menu frame, cold (empty cache) and warm (second visit, from the offline cache), on the release page;
// then, on the test page, a scripted player tapping lanes and starting new games for SECONDS, with our
// code's time per frame and the heap's size sampled as it goes.
// Usage: node figures.mjs RELEASE_FOLDER PROBE_FOLDER [SECONDS]
import { spawn } from "node:child_process";
import puppeteer from "puppeteer-core";

const [release, probeFolder, seconds = "300"] = process.argv.slice(2);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const servers = [];
const serve = (folder) => new Promise((resolve) => {
  const s = spawn("python3", [new URL("../../scripts/serve_web.py", import.meta.url).pathname, folder, "0"],
                  { stdio: ["ignore", "pipe", "inherit"] });
  servers.push(s);
  s.stdout.once("data", (line) => resolve(String(line).match(/http:\S+/)[0]));
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"] });

async function firstFrame(page, go) {
  await go();
  await page.waitForFunction("window.llFirstFrameMs", { timeout: 120000 });
  return page.evaluate(() => window.llFirstFrameMs);
}

const url = await serve(release);
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport(phone);
const cold = await firstFrame(page, () => page.goto(url));
await page.evaluate(() => navigator.serviceWorker.ready);
await sleep(1000);
const warm = await firstFrame(page, () => page.reload());
console.log(JSON.stringify({ coldFirstFrameMs: Math.round(cold), warmFirstFrameMs: Math.round(warm) }));
await context.close();

const probeUrl = await serve(probeFolder);
const play = await (await browser.createBrowserContext()).newPage();
await play.setViewport(phone);
await firstFrame(play, () => play.goto(probeUrl));
const probe = () => play.evaluate(() => JSON.parse(Module.UTF8ToString(Module._llProbe())));
const frames = [];
let heapStart = 0, heapEnd = 0;
const end = Date.now() + Number(seconds) * 1000;
while (Date.now() < end) {
  const s = await probe();
  if (!heapStart) heapStart = s.heapBytes;
  heapEnd = s.heapBytes;
  frames.push(s.frameMs);
  const lanes = s.buttons.filter((b) => /Lane/.test(b.name));
  const next = lanes.length ? lanes[Math.floor(Math.random() * lanes.length)] : s.buttons.find((b) => /Play|Restart|Again|Continue|Close|Ok/i.test(b.name));
  if (next) await play.touchscreen.tap((next.box[0] + next.box[2]) / 2, (next.box[1] + next.box[3]) / 2);
  await sleep(400);
}
frames.sort((a, b) => a - b);
const at = (p) => frames[Math.floor(p * (frames.length - 1))];
console.log(JSON.stringify({ samples: frames.length, frameMsMedian: at(0.5), frameMsP95: at(0.95),
                             heapStartBytes: heapStart, heapEndBytes: heapEnd }));
await browser.close();
for (const s of servers) s.kill();
