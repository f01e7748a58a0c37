// Where the page's start goes, in headless Chromium (by hand, not in CI): for each run a fresh profile
// opens the release page (cold: empty cache), then a new tab opens it again from the offline cache (warm).
// Prints each point of the start in milliseconds from navigation, as the median and range of the runs.
// Usage: node startup.mjs RELEASE_FOLDER [RUNS]
import { loadavg } from "node:os";
import { launch, serve, stopServers } from "./browser.mjs";

const [folder, runs = "7"] = process.argv.slice(2);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The page's own timeline: its files' arrival (resource timing) and the marks the loader and the game set.
function timeline() {
  const at = {};
  const [nav] = performance.getEntriesByType("navigation");
  at["html"] = nav.responseEnd;
  at["html parsed"] = nav.domInteractive;
  for (const r of performance.getEntriesByType("resource")) {
    const file = r.name.split("/").pop();
    if (/\.(js|wasm)$/.test(file)) {
      at[file + " asked"] = r.startTime;
      at[file] = r.responseEnd;
    }
  }
  for (const m of performance.getEntriesByType("mark")) at[m.name] = m.startTime;
  at["first frame"] = window.llFirstFrameMs;
  return at;
}

async function visit(page, navigate) {
  await navigate();
  await page.waitForFunction("window.llFirstFrameMs", { timeout: 120000 });
  return page.evaluate(timeline);
}

const browser = await launch();
const url = await serve(folder);
const cold = [], warm = [];
for (let i = 0; i < Number(runs); ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.bringToFront();
  await page.setViewport(phone);
  cold.push(await visit(page, () => page.goto(url)));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((r) => setTimeout(r, 1000));  // the worker's cache filled behind the first visit
  await page.close();
  await new Promise((r) => setTimeout(r, 1000));  // the first tab fully gone, as between two visits
  const again = await context.newPage();  // a second visit: a new tab on the same profile
  await again.bringToFront();
  await again.setViewport(phone);
  warm.push(await visit(again, () => again.goto(url)));
  await context.close();
}
await browser.close();
stopServers();

function table(name, samples) {
  const points = Object.keys(samples[0]).sort((a, b) => samples[0][a] - samples[0][b]);
  console.log(`${name} (${samples.length} runs; ms from navigation: median [min-max])`);
  for (const p of points) {
    const v = samples.map((s) => s[p]).filter((x) => x !== undefined).sort((a, b) => a - b);
    const median = v[Math.floor(v.length / 2)];
    console.log(`  ${p.padEnd(24)} ${median.toFixed(0).padStart(6)}  [${v[0].toFixed(0)}-${v[v.length - 1].toFixed(0)}]`);
  }
}
console.log("load average " + loadavg().map((x) => x.toFixed(1)).join(" "));
table("cold", cold);
table("warm", warm);
