// Holds the page in one state for a measurement from outside (peer_cpu.py over this process tree):
// at the menu, or in a series played by keys (Space every 300 ms, Enter for the next series).
//
//   python3 peer_cpu.py 8 20 -- node web/e2e/hold.mjs --url URL --seconds 30 [--series]
import { chromium } from "playwright-core";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const options = { url: "", seconds: "30", series: false };
for (let i = 2; i < process.argv.length; ++i) {
  const name = process.argv[i].replace(/^--/, "");
  if (name === "series") options.series = true;
  else options[name] = process.argv[++i];
}
const chromiumPath =
  process.env.STICKGUARD_CHROMIUM ||
  (process.env.PATH || "")
    .split(path.delimiter)
    .map((dir) => path.join(dir, "chromium"))
    .find((candidate) => fs.existsSync(candidate));
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "stickguard-hold-"));
const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: !asRoot,
  args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
  viewport: { width: 1920, height: 1080 },
});
const page = context.pages()[0] || (await context.newPage());
await page.goto(options.url, { waitUntil: "load" });
await page.waitForFunction(() => window.Module && Module.calledRun && Module._stickguard_loop_count(1) > 0, null, { timeout: 30000 });
await page.evaluate(() => Module.ccall("stickguard_command", "string", ["string"], ["press welcomePanel/closeButton"]));
const end = Date.now() + Number(options.seconds) * 1000;
while (Date.now() < end) {
  if (options.series) {
    await page.keyboard.press("Space");
    await page.keyboard.press("Enter");
  }
  await new Promise((done) => setTimeout(done, 300));
}
await context.close();
fs.rmSync(userDataDir, { recursive: true, force: true });
