// The page's figures in headless Chromium (by hand, not in CI; the start's are startup.mjs's): on the test
// page, a scripted player tapping lanes and starting new games for SECONDS, with our code's time per
// frame and the heap's size sampled as it goes.
// Usage: node figures.mjs PROBE_FOLDER [SECONDS]
import { launch, serve, stopServers } from "./browser.mjs";

const [probeFolder, seconds = "300"] = process.argv.slice(2);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const browser = await launch();

const probeUrl = await serve(probeFolder);
const play = await (await browser.createBrowserContext()).newPage();
await play.setViewport(phone);
await play.goto(probeUrl);
await play.waitForFunction("window.llFirstFrameMs", { timeout: 120000 });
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
stopServers();
