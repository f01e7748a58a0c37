// Debian's Chromium, headless, drawing WebGL2 with its software rasteriser, and the page's folders served
// on localhost as a static host would serve them: what the end-to-end test and the figures scripts share.
import { spawn } from "node:child_process";
import puppeteer from "puppeteer-core";

const servers = [];

export function launch() {
  return puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
}

// The folder's address once its server listens (on a free port).
export function serve(folder) {
  const server = spawn("python3", [new URL("../../scripts/serve_web.py", import.meta.url).pathname, folder, "0"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  servers.push(server);
  return new Promise((resolve) => server.stdout.once("data", (line) => resolve(String(line).match(/http:\S+/)[0])));
}

export function stopServers() {
  for (const s of servers) s.kill();
}
