// The browser build's speed, in Debian's chromium (headless, WebGL through its software renderer)
// on this machine, beside the desktop build measured the same way in the same run:
//
//   taskset -c 0,1 node bench/web/bench.mjs [--runs N] [--frames N]
//
// - first load: the bytes the page's server sends on a first visit (the page, the program, its
//   files, and what the offline worker keeps), and the time from opening the page to the main
//   menu's first frame;
// - the drawn frame of Usa1 at 1280x720: frames of fixed length drawn one after the other as fast
//   as they come (no vsync, no frame cap), timed from the first frame to the last, in the browser
//   and in the desktop program's window (SDL's offscreen driver: GL through Mesa's llvmpipe).
//
// Each figure is the best of the runs, with its range. The web build is build/web (tools/web.sh),
// the desktop program build/release/bonerally (BONERALLY_PROGRAM says another); playwright-core
// comes from tests/web (npm install --prefix tests/web).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const options = { runs: 5, frames: 300 };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = Number(process.argv[i + 1]);

const site = process.env.BONERALLY_WEB_SITE || join(root, 'build/web');
const program = process.env.BONERALLY_PROGRAM || join(root, 'build/release/bonerally');
const { findChromium, launchOptions, loadPlaywright } = await import(join(root, 'tools/web/chromium.mjs'));
const playwright = loadPlaywright();
for (const [what, there] of [[site, existsSync(join(site, 'bonerally.wasm'))], [program, existsSync(program)],
  ['chromium', findChromium()], ['playwright-core (npm install --prefix tests/web)', playwright]])
  if (!there) throw new Error(`bench/web: ${what} is missing`);
const { chromium } = playwright;
const { serve } = await import(join(root, 'tools/web/serve.mjs'));

const best = (values) => Math.min(...values);
const range = (values, digits) => `${best(values).toFixed(digits)} (${best(values).toFixed(digits)}–${Math.max(...values).toFixed(digits)})`;

// A first visit, as a new browser makes it: nothing kept from before.
async function firstLoad() {
  const server = await serve(site, 0);
  const browser = await chromium.launch(launchOptions());
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.firstFrameAt !== null, null, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.firstFrameAt);
  // The visit is over once the worker keeps every file of the page but itself.
  const files = readdirSync(site).filter((name) => name !== 'worker.js' && statSync(join(site, name)).isFile());
  await page.waitForFunction(async (count) => (await (await caches.open('bonerally')).keys()).length === count,
    files.length, { timeout: 60000, polling: 100 });
  const bytes = server.sent.reduce((sum, file) => sum + file.bytes, 0);
  await browser.close();
  server.close();
  return { bytes, firstFrame };
}

// Seconds per drawn frame of Usa1 at 1280x720 in the browser: frames 2 to N, the first frame
// (the level's load) left out.
async function browserFrame() {
  const server = await serve(site, 0);
  const browser = await chromium.launch(launchOptions({ unpaced: true }));
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/?scene=Usa1&fixed=1&frames=${options.frames}&worker=0`);
  await page.waitForFunction(() => window.firstFrameAt !== null, null, { timeout: 60000 });
  await page.waitForFunction(() => window.runEnded !== null, null, { timeout: 600000, polling: 100 });
  const { first, last } = await page.evaluate(() => ({ first: window.firstFrameAt, last: window.lastFrameAt }));
  await browser.close();
  server.close();
  return (last - first) / 1000 / (options.frames - 1);
}

// The same in the desktop program's window: two runs of different lengths, whose difference is
// the frames alone (the start and the level's load cancel).
function desktopFrame() {
  const data = mkdtempSync(join(tmpdir(), 'bonerally-bench-'));
  const env = { ...process.env, SDL_VIDEODRIVER: 'offscreen', XDG_RUNTIME_DIR: data, ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy' };
  const run = (frames) => {
    const start = process.hrtime.bigint();
    const done = spawnSync(program, ['--scene', 'Usa1', '--fixed', '--uncapped', '--size', '1280x720', '--frames', String(frames),
      '--data-dir', data], { env, encoding: 'utf8' });
    if (done.status !== 0) throw new Error(done.stderr);
    return Number(process.hrtime.bigint() - start) / 1e9;
  };
  const few = Math.max(2, Math.round(options.frames / 5));
  const seconds = (run(options.frames) - run(few)) / (options.frames - few);
  rmSync(data, { recursive: true, force: true });
  return seconds;
}

const loads = [];
const browserFrames = [];
const desktopFrames = [];
for (let run = 0; run < options.runs; ++run) {
  loads.push(await firstLoad());
  browserFrames.push(await browserFrame());
  desktopFrames.push(desktopFrame());
}
const ratios = browserFrames.map((b, i) => b / desktopFrames[i]);
console.log(`first load, bytes sent by the server (goal ≤ 20 MB): ${range(loads.map((l) => l.bytes / 1e6), 2)} MB`);
console.log(`opening the page to the main menu's first frame (goal ≤ 4 s): ${range(loads.map((l) => l.firstFrame / 1000), 2)} s`);
console.log(`drawn frame of Usa1 at 1280x720, browser: ${range(browserFrames.map((s) => s * 1000), 1)} ms`);
console.log(`drawn frame of Usa1 at 1280x720, desktop window: ${range(desktopFrames.map((s) => s * 1000), 1)} ms`);
console.log(`browser against desktop: ${range(ratios, 2)}x`);
