// What a visit downloads (by hand, not in CI): opens the release page in a fresh profile, lets the
// service worker fill its offline copy, and sizes every file the page or the worker asked for, raw and
// as a static host serves it (the .gz/.br beside it, or the file itself when there is none); then what
// went over the wire on that first visit and on a second one (a new tab on the same profile), counted
// by the server as it answered, headers and bodies.
// Usage: node download.mjs RELEASE_FOLDER
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const [folder] = process.argv.slice(2);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const log = join(mkdtempSync(join(tmpdir(), "ll-download-")), "served.log");
writeFileSync(log, "");
const server = spawn("python3", [new URL("../../scripts/serve_web.py", import.meta.url).pathname, folder, "0"],
                     { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, LL_SERVE_LOG: log } });
const url = await new Promise((resolve) => server.stdout.once("data", (line) => resolve(String(line).match(/http:\S+/)[0])));
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"] });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The answers the server gave since the last call: [path, status, header bytes, body bytes].
let seen = 0;
function served() {
  const lines = readFileSync(log, "utf8").split("\n").filter(Boolean);
  const fresh = lines.slice(seen).map((l) => l.split(" ")).map(([p, s, h, b]) => [p, Number(s), Number(h), Number(b)]);
  seen = lines.length;
  return fresh;
}

async function visit(page) {
  await page.bringToFront();
  await page.setViewport(phone);
  await page.goto(url);
  await page.waitForFunction("window.llFirstFrameMs", { timeout: 120000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(3000);  // the worker's install, or its update check, done behind the start
}

const context = await browser.createBrowserContext();
const page = await context.newPage();
const asked = new Set();
page.on("request", (r) => asked.add(new URL(r.url()).pathname));
await visit(page);
const first = served();
const cached = await page.evaluate(async () => {
  const names = [(await navigator.serviceWorker.ready).active.scriptURL];
  for (const key of await caches.keys()) for (const r of await (await caches.open(key)).keys()) names.push(r.url);
  return names;
});
for (const u of cached) asked.add(new URL(u).pathname);
await page.close();
await sleep(1000);
await visit(await context.newPage());
const second = served();
await browser.close();
server.kill();

const size = (path) => (existsSync(path) ? statSync(path).size : undefined);
const rows = [...asked].map((p) => (p.endsWith("/") ? p + "index.html" : p)).filter((p, i, all) => all.indexOf(p) === i)
  .map((p) => {
    const file = join(folder, p);
    const raw = readFileSync(file).length;
    return { file: p.slice(1), raw, gzip: size(file + ".gz") ?? raw, brotli: size(file + ".br") ?? raw };
  })
  .sort((a, b) => b.gzip - a.gzip);
const total = rows.reduce((t, r) => ({ file: "total", raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }),
                          { raw: 0, gzip: 0, brotli: 0 });
const kb = (n) => (n / 1000).toFixed(1).padStart(8);
console.log("| file | raw KB | gzip KB | brotli KB |\n|---|---:|---:|---:|");
for (const r of [...rows, total]) console.log(`| ${r.file} | ${kb(r.raw)} | ${kb(r.gzip)} | ${kb(r.brotli)} |`);

function wire(name, answers) {
  const body = answers.reduce((t, a) => t + a[3], 0), headers = answers.reduce((t, a) => t + a[2], 0);
  console.log(`\n${name}: ${answers.length} answers, ${kb(body + headers).trim()} KB on the wire ` +
              `(bodies ${kb(body).trim()} KB, headers ${kb(headers).trim()} KB)`);
  for (const [p, status, h, b] of answers) console.log(`  ${status} ${p} ${h + b} B`);
}
wire("first visit", first);
wire("second visit", second);
