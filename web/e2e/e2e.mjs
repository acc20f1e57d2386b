// The browser build end to end, in Debian's Chromium driven over the DevTools protocol (playwright-core,
// no browser of its own): loads the page from the local server, closes the welcome panel by touch,
// plays a series by key and by touch, buys an item, reloads and finds the money and the item kept;
// compares the page's menu and series with the desktop build's headless screenshots of the same
// states, and measures the figures (transfer size, first frame, CPU at the menu and in a series).
//
//   node web/e2e/e2e.mjs --url http://127.0.0.1:PORT/ --out DIR [--desktop build-test/stickguard]
//
// Prints one line per check and the figures, then "N passed, N failed"; exits 1 when a check failed.
import { chromium } from "playwright-core";
import { PNG } from "pngjs";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const options = { url: "", out: "", desktop: "", chromium: process.env.STICKGUARD_CHROMIUM || "" };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
if (!options.url || !options.out) {
  console.error("usage: node e2e.mjs --url URL --out DIR [--desktop STICKGUARD] [--chromium PATH]");
  process.exit(2);
}
fs.mkdirSync(options.out, { recursive: true });

// Chromium from PATH (or the setting), as users' browsers live in different places.
function findChromium() {
  if (options.chromium) return options.chromium;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set STICKGUARD_CHROMIUM)");
}

let passed = 0;
let failed = 0;
function check(ok, what, detail = "") {
  if (ok) passed += 1;
  else failed += 1;
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? " (" + detail + ")" : ""}`);
}
const figures = {};
function figure(name, value, unit) {
  figures[name] = value;
  console.log(`figure: ${name} = ${typeof value === "number" ? value.toFixed(2) : value} ${unit}`);
}

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "stickguard-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];
// Chromium will not start as root inside its sandbox; only then is the sandbox turned off.
const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: findChromium(),
  headless: true,
  chromiumSandbox: !asRoot,
  args,
  viewport: { width: 1920, height: 1080 },
  hasTouch: true,
});
const page = context.pages()[0] || (await context.newPage());
const problems = [];
page.on("pageerror", (error) => problems.push(error.message));
page.on("console", (message) => {
  if (message.type() === "error" && !/favicon/.test(message.location().url || "")) problems.push(message.text());
});

const command = (line) => page.evaluate((text) => Module.ccall("stickguard_command", "string", ["string"], [text]), line);
const record = async () => JSON.parse(await command("record"));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function loadGame() {
  await page.goto(options.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._stickguard_loop_count(1) > 0, null, {
    timeout: 30000,
  });
}

// Where a named object is on the page, from the driver's `box` and the game's letterbox.
async function pagePoint(objectPath) {
  const answer = (await command(`box ${objectPath}`)).trim();
  const [x, y] = answer.split(" ").map(Number);
  if (answer.startsWith("error") || Number.isNaN(x)) throw new Error(`${objectPath}: ${answer}`);
  const view = page.viewportSize();
  const scale = Math.min(view.width / 1920, view.height / 1080);
  const width = Math.max(1, Math.round(1920 * scale));
  const height = Math.max(1, Math.round(1080 * scale));
  const left = Math.floor((view.width - width) / 2);
  const top = Math.floor((view.height - height) / 2);
  return { x: left + width / 2 + x * (width / 1920), y: top + height / 2 - y * (width / 1920) };
}
const tap = async (objectPath) => {
  const at = await pagePoint(objectPath);
  await page.touchscreen.tap(at.x, at.y);
};
const click = async (objectPath) => {
  const at = await pagePoint(objectPath);
  await page.mouse.click(at.x, at.y);
};
async function until(what, test, ms = 15000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await test()) return true;
    await sleep(30);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// CPU of the browser's processes (every process of this run's profile) over `ms`, in % of one core.
function chromiumPids() {
  const pids = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, "utf8");
      if (cmdline.includes(userDataDir)) pids.push(entry);
    } catch {
      // gone meanwhile
    }
  }
  return pids;
}
function cpuTicks(pids) {
  let sum = 0;
  for (const pid of pids) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      sum += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return sum;
}
const clockTicks = Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim()) || 100;
async function measureCpu(ms, during) {
  const pids = chromiumPids();
  const before = cpuTicks(pids);
  const started = Date.now();
  if (during) await during(ms);
  else await sleep(ms);
  const elapsed = (Date.now() - started) / 1000;
  return ((cpuTicks(pids) - before) / clockTicks / elapsed) * 100;
}

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}
// Share of pixels whose colour differs by more than `tolerance` (sum over r, g, b) between two
// pictures of one size.
function differingShare(a, b, tolerance = 96) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
    if (d > tolerance) differing += 1;
  }
  return differing / (a.width * a.height);
}
// The desktop build's headless screenshot after `script`, on a fresh data directory.
function desktopShot(name, script) {
  if (!options.desktop || !fs.existsSync(options.desktop)) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "stickguard-desktop-"));
  const scriptFile = path.join(dir, "script.txt");
  fs.writeFileSync(scriptFile, script);
  const shot = path.join(options.out, `desktop-${name}.png`);
  execFileSync(options.desktop, ["--headless", "--data-dir", path.join(dir, "data"), "--script", scriptFile, "--screenshot", shot], {
    env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" },
    // Its log (a run that ends without quitting saves nothing, as intended here) shows only on failure.
    stdio: ["ignore", "ignore", "pipe"],
  });
  return shot;
}
function compareWithDesktop(name, pageShot, script) {
  const shot = desktopShot(name, script);
  if (!shot) {
    console.log(`note: no desktop build given, ${name} not compared`);
    return;
  }
  const share = differingShare(readPng(pageShot), readPng(shot));
  figure(`${name} pixels differing from the desktop`, share * 100, "%");
  check(share < 0.1, `the page's ${name} has the desktop's layout`, `${(share * 100).toFixed(1)} % of pixels differ`);
}

try {
  // Loading and the first frame.
  await loadGame();
  const firstFrame = await page.evaluate(() => Module._stickguard_loop_count(4));
  figure("navigation to first frame", firstFrame, "ms");
  figure("navigation to files loaded and WebAssembly compiled", await page.evaluate(() => StickguardPage.runtimeReadyMs), "ms");
  const transfer = await page.evaluate(() =>
    performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource")).reduce((sum, e) => sum + (e.transferSize || 0), 0),
  );
  figure("transfer size of the page", transfer / 1048576, "MB");
  check(transfer > 0 && transfer <= 4 * 1048576, "the page transfers at most 4 MB", `${(transfer / 1048576).toFixed(2)} MB`);
  check(await page.evaluate(() => document.getElementById("loading").style.display === "none"), "the loading cover is gone once the game draws");

  await until("the welcome panel", async () => (await command("active welcomePanel")).trim() === "true");
  await page.screenshot({ path: path.join(options.out, "web-welcome.png") });

  // The welcome panel closes by touch: a tap is a click.
  await tap("welcomePanel/closeButton");
  await until("the welcome panel to close", async () => (await command("active welcomePanel")).trim() === "false");
  check(true, "a tap on the welcome panel's button closes it");
  await sleep(600);
  await page.screenshot({ path: path.join(options.out, "web-menu.png") });
  compareWithDesktop("menu", path.join(options.out, "web-menu.png"), "press welcomePanel/closeButton\ntick 40\n");

  // Idle at the menu: the loop rests while nothing changes.
  await sleep(1500);
  const idleCpu = await measureCpu(10000);
  // Taken 2 s after the welcome panel closed, over 10 s; hold.mjs under peer_cpu.py gives the longer figure.
  figure("CPU of the browser's processes idle at the menu", idleCpu, "% of a core");

  // A series by key: Enter starts it, Space and taps on the shield button raise the shield.
  const before = await record();
  await page.keyboard.press("Enter");
  await until("the series to start", async () => (await command("active shieldButton")).trim() === "true");
  check(true, "Enter starts a series");
  let raises = 0;
  let byKey = 0;
  let byTouch = 0;
  let shot = false;
  let series = 1;
  const blocking = async (ms) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if ((await command("active startButton")).trim() === "true") {
        // A weapon got through between two raises: the next series, by key again.
        if ((await command("active seriesSummaryPanel")).trim() === "true") await click("seriesSummaryPanel");
        await page.keyboard.press("Enter");
        series += 1;
        await sleep(100);
        continue;
      }
      if ((await command("interactable shieldButton")).trim() === "true") {
        if (raises % 2 === 0) {
          await page.keyboard.press("Space");
          byKey += 1;
        } else {
          const at = await pagePoint("shieldButton").catch(() => null);
          if (!at) continue;
          await page.touchscreen.tap(at.x, at.y);
          byTouch += 1;
        }
        raises += 1;
        if (raises === 6 && !shot) {
          shot = true;
          await page.screenshot({ path: path.join(options.out, "web-series.png") });
        }
      }
      await sleep(15);
    }
  };
  // The figure is taken while the keys alone play (Space every 300 ms, Enter for the next series when
  // a weapon got through), without the test's own queries, which cost the page time of their own.
  const keysOnly = async (ms) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      await page.keyboard.press("Space");
      await page.keyboard.press("Enter");
      await sleep(300);
    }
  };
  const seriesCpu = await measureCpu(8000, keysOnly);
  figure("CPU of the browser's processes during a series", seriesCpu, "% of a core");
  await blocking(6000);
  const during = await record();
  check(during.playerCash > before.playerCash, "blocking by key and by touch earns money",
    `${byKey} raises by key, ${byTouch} by touch in ${series} series, $${before.playerCash} -> $${during.playerCash}`);
  check(byTouch > 0 && byKey > 0, "the shield rises by key and by touch");
  // Let the next weapon through: the series ends and the menu comes back.
  await until("the series to end", async () => (await command("active startButton")).trim() === "true", 30000);
  check(true, "a weapon that gets through ends the series");
  if ((await command("active seriesSummaryPanel")).trim() === "true") await click("seriesSummaryPanel");
  await until("the summary to close", async () => (await command("active seriesSummaryPanel")).trim() === "false");

  // Buy the first weapon by touch. The money of one short series may not reach its price: the test
  // then tops it up, since buying is what it checks.
  await tap("shopButton");
  await until("the shop", async () => (await command("active shopPanel")).trim() === "true");
  const item = JSON.parse((await command("fields WeaponBuy0 WeaponBuy")).trim()).WeaponBuy;
  const price = Number(item.itemUnlockCost);
  const cashNow = (await record()).playerCash;
  if (cashNow < price) await command(`set playerCash ${price + 1}`);
  await sleep(100);
  await tap("WeaponBuy0");
  await until("the purchase", async () => (await record()).throwItemUnlock[0] === 1, 5000);
  check(true, "a tap on a weapon in the shop buys it");
  await tap("shopCloseButton");
  await until("the shop to close", async () => (await command("active shopPanel")).trim() === "false");
  check(true, "a tap on the shop's close button closes it");
  // Escape closes the topmost panel, as on the desktop.
  await tap("shopButton");
  await until("the shop", async () => (await command("active shopPanel")).trim() === "true");
  await page.keyboard.press("Escape");
  await until("Escape to close the shop", async () => (await command("active shopPanel")).trim() === "false", 3000);
  check(true, "Escape closes the shop");

  // The sound: the browser's audio pipeline runs while something can be heard and is held while
  // nothing can (the music slid to silence at the menu), and goes on when the music comes back.
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
  await until("the sound to run", async () => (await audioState()) === "running", 5000);
  check(true, "the page's sound runs at the menu with the music on");
  await command("press settingsButton");
  await command("slide settingsPanel/music 0");
  await until("the sound to rest", async () => (await audioState()) === "suspended", 5000);
  check(true, "the page's sound rests while the music is silent and no effect plays");
  await command("slide settingsPanel/music 1");
  await until("the sound to go on", async () => (await audioState()) === "running", 5000);
  check(true, "the page's sound goes on when the music comes back");
  await page.keyboard.press("Escape");
  await until("the settings to close", async () => (await command("active settingsPanel")).trim() === "false", 3000);
  const kept = await record();

  // A reload keeps the money and the item: the page saves while it closes.
  await loadGame();
  const after = await record();
  check(Math.abs(after.playerCash - kept.playerCash) < 0.01, "a reload keeps the money", `$${kept.playerCash} -> $${after.playerCash}`);
  check(after.throwItemUnlock[0] === 1, "a reload keeps the bought item");
  check((await command("active welcomePanel")).trim() === "false", "a reload does not show the welcome panel again");

  // Hiding the page (another tab, the phone's home screen) pauses the game and saves at once; showing
  // it again resumes. Headless Chromium keeps its one tab visible, so the page is told it is hidden the
  // way the browser tells it: document.hidden and a visibilitychange event.
  await command("set playerCash 4242");
  const savedBefore = (await command("prefs")).includes("4242");
  const setHidden = (hidden) =>
    page.evaluate((value) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  const savedHidden = (await command("prefs")).includes("4242");
  check(!savedBefore && savedHidden, "hiding the page saves at once");
  const ticksHidden = await page.evaluate(() => Module._stickguard_loop_count(0));
  await sleep(500);
  check((await page.evaluate(() => Module._stickguard_loop_count(0))) === ticksHidden, "nothing ticks while the page is hidden");
  check((await audioState()) === "suspended", "the page's sound rests while the page is hidden");
  await setHidden(false);
  await sleep(500);
  check((await page.evaluate(() => Module._stickguard_loop_count(0))) > ticksHidden, "the game goes on when the page is shown");

  // The series in flight beside the desktop's at the same moment of a first series, for the eye: the
  // page's series picks its own background and stands at another moment, so pixels are not compared.
  desktopShot("series", "press welcomePanel/closeButton\ndraws 0\npress startButton\ntick 60\n");
  // A phone's screen: landscape plays, portrait asks to turn the device.
  await page.setViewportSize({ width: 844, height: 390 });
  await sleep(700);
  await page.screenshot({ path: path.join(options.out, "web-phone-844x390.png") });
  check(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display === "none"),
    "a phone in landscape shows the game");
  await page.setViewportSize({ width: 390, height: 844 });
  await sleep(700);
  await page.screenshot({ path: path.join(options.out, "web-phone-390x844.png") });
  check(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none"),
    "a phone in portrait asks to turn it");
  await page.setViewportSize({ width: 1920, height: 1080 });
  check(problems.length === 0, "the page reports no errors", problems.join(" | "));

  // A browser that refuses storage (storage turned off for the site): the page says so once and the
  // game plays on in memory.
  const refusing = await context.newPage();
  await refusing.addInitScript(() => {
    Object.defineProperty(window, "localStorage", {
      get() {
        throw new DOMException("The user denied storage", "SecurityError");
      },
    });
  });
  await refusing.goto(options.url, { waitUntil: "load" });
  await refusing.waitForFunction(() => window.Module && Module.calledRun && Module._stickguard_loop_count(1) > 0, null, {
    timeout: 30000,
  });
  const notice = await refusing.evaluate(() => ({
    shown: getComputedStyle(document.getElementById("notice")).display !== "none",
    text: document.getElementById("notice-text").textContent,
  }));
  check(notice.shown && /cannot be saved in this browser/.test(notice.text), "a browser that refuses storage is told on the page", notice.text);
  await refusing.screenshot({ path: path.join(options.out, "web-storage-refused.png") });
  await refusing.close();
} catch (error) {
  check(false, "the run went through", error.message);
} finally {
  await context.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
fs.writeFileSync(path.join(options.out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
