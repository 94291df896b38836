// The browser build played in Debian's chromium (headless, WebGL through its software renderer),
// driven over the DevTools protocol with real touch, mouse and key events, beside the desktop
// build playing the same runs. Run by the suite as `web_page`:
//
//   node tests/web/page.test.mjs
//
// BONERALLY_WEB_SITE (build/web), BONERALLY_PROGRAM (the desktop program: build/ci/bonerally) and
// CHROMIUM (chromium on the PATH) say what to use. Without one of them the test is skipped (exit
// 77), and fails under CI.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = process.env.BONERALLY_WEB_SITE || join(root, 'build/web');
const program = process.env.BONERALLY_PROGRAM || join(root, 'build/ci/bonerally');

const { findChromium, launchOptions: chromiumOptions, loadPlaywright } = await import(join(root, 'tools/web/chromium.mjs'));
const chromiumPath = findChromium();
const playwright = loadPlaywright();
const missing = [
  !existsSync(join(site, 'bonerally.wasm')) && `the web build in ${site} (tools/web.sh)`,
  !existsSync(program) && `the desktop program ${program}`,
  !chromiumPath && 'chromium (tools/deps.sh web)',
  !playwright && 'playwright-core (npm install --prefix tests/web)',
].filter(Boolean);
if (missing.length) {
  console.log(`web_page: missing ${missing.join(', ')}`);
  process.exit(process.env.CI ? 1 : 77);
}

const { serve } = await import(join(root, 'tools/web/serve.mjs'));

// As the game is played on a small screen: quicker to draw in software, and the layout of a phone.
const WIDTH = 640;
const HEIGHT = 360;
const FRAME = 1 / 60;

// Frames as fast as they are drawn (fixed frames keep the runs the same).
const launchOptions = () => chromiumOptions({ unpaced: true });

const scratch = mkdtempSync(join(tmpdir(), 'bonerally-web-'));

// The desktop program's headless run; its report.
function desktopRun(args, { picture } = {}) {
  const data = mkdtempSync(join(scratch, 'desktop-'));
  const env = {
    ...process.env, SDL_VIDEODRIVER: 'offscreen', XDG_RUNTIME_DIR: data, ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy',
  };
  const all = ['--headless', '--data-dir', data, '--size', `${WIDTH}x${HEIGHT}`, '--report', ...args];
  if (picture) all.push('--screenshot', picture);
  const run = spawnSync(program, all, { env, encoding: 'utf8' });
  assert.equal(run.status, 0, `${program} ${all.join(' ')}: ${run.stderr}`);
  const lines = run.stdout.trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

// Where a control of the report is on the page, in CSS pixels (the report's pixels are the
// drawing surface's, from the bottom left).
function centreOf(report, name, ratio = 1) {
  const control = report.controls[name];
  assert.ok(control, `${name} is not among the controls of ${report.scene}: ${Object.keys(report.controls)}`);
  return {
    x: (control.x + control.width / 2) / ratio,
    y: HEIGHT - (control.y + control.height / 2) / ratio,
  };
}

function address(port, params) {
  const query = new URLSearchParams(params).toString();
  return `http://127.0.0.1:${port}/${query ? `?${query}` : ''}`;
}

// A page of the game, with its console kept and its touches sent as the DevTools protocol's
// touch events, at the frames asked for.
const gamePages = new WeakSet();
async function openGame(context, server, params) {
  const page = await context.newPage();
  gamePages.add(page);
  const log = [];
  page.on('console', (message) => log.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => log.push(`pageerror: ${error.message}`));
  const touch = await context.newCDPSession(page);
  const port = server.address().port;  // kept: the server may be stopped while the page goes on
  const game = {
    page,
    log,
    async open(more = params) {
      await page.goto(address(port, more));
      await page.waitForFunction(() => window.firstFrameAt !== null || window.runEnded, null, { timeout: 60000 });
    },
    // Holds the game once `frame` frames are drawn, does `act`, and lets it go on: what `act`
    // sends is seen by the next frame.
    async at(frame, act) {
      const held = await page.evaluate((f) => window.bonerally.holdAfter(f), frame);
      assert.ok(held >= frame);
      await act();
      await page.evaluate(() => window.bonerally.goOn());
    },
    // Each event names every finger on the screen, as a touch screen reports them.
    fingers: new Map(),
    async fingerDown(point, id = 1) {
      game.fingers.set(id, point);
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: game.touchPoints() });
    },
    async fingerMove(point, id = 1) {
      game.fingers.set(id, point);
      await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: game.touchPoints() });
    },
    async fingerUp(id = 1) {
      game.fingers.delete(id);
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: game.touchPoints() });
    },
    touchPoints: () => [...game.fingers].map(([id, point]) => ({ ...point, id })),
    // A finger down on one frame and up two frames later, as a child's tap.
    async tap(frame, point) {
      await game.at(frame, () => game.fingerDown(point));
      await game.at(frame + 2, () => game.fingerUp());
    },
    async ended(timeout = 240000) {
      await page.waitForFunction(() => window.runEnded !== null, null, { timeout, polling: 250 });
      return page.evaluate(() => ({ ended: window.runEnded, report: window.runReport }));
    },
    async filesKept() {
      await page.waitForFunction(() => !window.Module.filesBeingKept(), null, { timeout: 30000 });
    },
    // A file of the data folder as the browser's storage holds it.
    async storedFile(name) {
      return page.evaluate((file) => new Promise((resolvePromise, reject) => {
        const open = indexedDB.open('/libsdl');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
            .get(`/libsdl/BoneRally/BoneRally/${file}`);
          get.onsuccess = () => resolvePromise(get.result && get.result.contents ? Array.from(get.result.contents) : null);
          get.onerror = () => reject(get.error);
        };
      }), name);
    },
  };
  return game;
}

// How far two pictures differ: the share of pixels whose colour is off by more than a shade, and
// the mean difference of a channel (0-255). Decoded and compared by the browser itself.
async function pictureDifference(page, first, second) {
  return page.evaluate(async ([a, b]) => {
    const decode = async (text) => createImageBitmap(await (await fetch(`data:image/png;base64,${text}`)).blob());
    const pixels = (bitmap) => {
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const [one, two] = await Promise.all([decode(a), decode(b)]);
    if (one.width !== two.width || one.height !== two.height)
      return { sizes: [one.width, one.height, two.width, two.height] };
    const p = pixels(one), q = pixels(two);
    let off = 0, sum = 0;
    for (let i = 0; i < p.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(p[i + c] - q[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 24) ++off;
    }
    const count = p.length / 4;
    return { offShare: off / count, meanDifference: sum / (count * 3) };
  }, [first.toString('base64'), second.toString('base64')]);
}

// Usa1 driven with a finger held on the gas pedal from half a second in, to its completed panel.
const DRIVE_SECONDS = 78;  // the finish at about 63 s, then the celebration of 11.3 s
const GAS_AT_FRAME = 30;
// The balloons rise on paths of their own: one seed, so the sweep meets the same ones every run.
const DRIVE_SEED = 7;

let browser;
let server;
let context;
let kept;  // a browser of its own on a lasting profile: closed here too, or a failed run hangs

before(async () => {
  browser = await playwright.chromium.launch(launchOptions());
  server = await serve(site, 0);
});

after(async () => {
  await kept?.close();
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

function writeScript(steps) {
  const file = join(mkdtempSync(join(scratch, 'script-')), 'input.json');
  writeFileSync(file, JSON.stringify(steps));
  return file;
}

// The progress file a run left, as the desktop program reads it.
function progressDump(bytes) {
  const file = join(mkdtempSync(join(scratch, 'progress-')), 'UserData.dat');
  writeFileSync(file, Buffer.from(bytes));
  const run = spawnSync(program, ['progress', 'dump', file], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

describe('the page', () => {
  before(async () => {
    context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT }, hasTouch: true });
  });
  after(async () => context?.close());

  test('opens on the main menu, whose first frame looks like the desktop build\'s', async () => {
    const game = await openGame(context, server, { fixed: 1, frames: 1, report: 1 });
    await game.open();
    const { ended, report } = await game.ended();
    assert.deepEqual(ended, { code: 0, quit: false }, game.log.join('\n'));
    assert.equal(report.scene, 'MainMenu');
    const browserPicture = await game.page.locator('#canvas').screenshot();
    const desktopFile = join(scratch, 'menu-desktop.png');
    desktopRun(['--frames', '1'], { picture: desktopFile });
    const difference = await pictureDifference(game.page, browserPicture, readFileSync(desktopFile));
    assert.ok(difference.offShare < 0.01 && difference.meanDifference < 2,
      `the browser's menu differs from the desktop's: ${JSON.stringify(difference)}`);
    assert.ok(!game.log.some((line) => line.startsWith('pageerror') || line.startsWith('error')), game.log.join('\n'));
    await game.page.close();
  });

  test('menus to a level and back by taps, Escape and the back gesture', async () => {
    // Where the controls are, as the desktop lays out each screen at this size.
    const menu = desktopRun(['--frames', '2']);
    const trucks = desktopRun(['--scene', 'CarSelect', '--frames', '2']);
    const worlds = desktopRun(['--scene', 'ThemeSelect', '--frames', '2']);
    const levels = desktopRun(['--scene', 'LevelSelect', '--frames', '2']);
    const paused = desktopRun(['--scene', 'Usa1', '--input', writeScript([{ at: 0.5, tap: 'key:Escape' }]), '--frames', '60']);

    const game = await openGame(context, server, { fixed: 1, frames: 900, report: 1 });
    await game.open();
    await game.tap(60, centreOf(menu, 'PlayButton'));
    await game.at(150, () => game.page.keyboard.press('Escape'));
    await game.tap(240, centreOf(menu, 'PlayButton'));
    await game.tap(330, centreOf(trucks, 'SelectButton'));
    await game.tap(420, centreOf(worlds, 'SelectButton'));
    await game.tap(510, centreOf(levels, 'Level1'));
    await game.at(660, () => game.page.evaluate(() => history.back()));
    await game.tap(750, centreOf(paused, 'ButtonMenu'));
    await game.tap(840, centreOf(levels, 'BackButton'));
    const { report } = await game.ended();
    assert.deepEqual(report.scenes,
      ['MainMenu', 'CarSelect', 'MainMenu', 'CarSelect', 'ThemeSelect', 'LevelSelect', 'Usa1', 'LevelSelect', 'ThemeSelect'],
      game.log.join('\n'));
    await game.page.close();
  });

  test('sound starts at the first touch, and holds while the page is hidden', async () => {
    const game = await openGame(context, server, { frames: 240 });
    // A headless browser lets any page play sound; a phone's holds it until a touch.
    await game.page.addInitScript(() => {
      const Free = window.AudioContext;
      window.AudioContext = function (options) {
        const held = new Free(options);
        held.suspend();
        return held;
      };
      window.AudioContext.prototype = Free.prototype;
    });
    await game.open();
    const sound = () => game.page.evaluate(() => window.bonerally.sound());
    const soundIs = (state) => game.page.waitForFunction((s) => {
      const states = window.bonerally.sound();
      return states.length > 0 && states.every((one) => one === s);
    }, state, { timeout: 5000 }).catch(async () => assert.fail(`sound ${await sound()}, not ${state}`));
    await game.at(30, () => soundIs('suspended'));
    await game.tap(60, { x: WIDTH / 2, y: 10 });  // the sky of the main menu
    await game.at(90, () => soundIs('running'));
    await game.at(120, () => game.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }));
    await game.at(121, () => soundIs('suspended'));
    await game.at(150, () => game.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }));
    await game.at(151, () => soundIs('running'));
    await game.page.close();
  });

  test('F11 and the touch screen\'s button switch full screen', async () => {
    const game = await openGame(context, server, { fixed: 1 });
    await game.open();
    const full = (on) => game.page.waitForFunction((want) => !!document.fullscreenElement === want, on, { timeout: 5000 });
    await game.page.keyboard.press('F11');
    await full(true);
    await game.page.keyboard.press('F11');
    await full(false);
    const button = game.page.locator('#fullscreen');
    assert.ok(await button.isVisible(), 'a touch screen has the full-screen button');
    await button.tap();
    await full(true);
    assert.ok(!(await button.isVisible()), 'the button goes while the page fills the screen');
    await game.page.close();
  });

  test('pauses while the page is hidden, as on focus loss', async () => {
    const game = await openGame(context, server, { scene: 'Usa1', fixed: 1, frames: 120, report: 1 });
    await game.open();
    const visibility = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await game.at(30, () => visibility(true));
    await game.at(90, () => visibility(false));
    const { report } = await game.ended();
    assert.equal(report.frames, 120);
    // 60 of the 120 frames were hidden: game time stood still through them.
    assert.ok(Math.abs(report.time - 60 * FRAME) < 3 * FRAME, `game time ${report.time}`);
    await game.page.close();
  });

  test('opens a link in a new tab only after the parental gate\'s right answer', async () => {
    const menu = desktopRun(['--frames', '2']);
    const parents = desktopRun(['--scene', 'ParentsPage', '--frames', '2']);
    const pages = [];
    const onPage = (page) => pages.push(page);
    const opened = () => pages.filter((page) => !gamePages.has(page));
    context.on('page', onPage);
    // The links lead out of this closed machine: their requests are only seen.
    const outside = [];
    await context.route((url) => url.hostname !== '127.0.0.1', (route) => {
      outside.push(route.request().url());
      return route.abort();
    });
    const gate = { seed: 7, fixed: 1, report: 1 };

    // The gate as it opens on this seed: its question and where its answers are.
    const probe = await openGame(context, server, { ...gate, frames: 90 });
    await probe.open();
    await probe.tap(60, centreOf(menu, 'ParentsButton'));
    const asked = (await probe.ended()).report;
    await probe.page.close();
    const [a, b] = asked.texts.Equation.match(/\d+/g).map(Number);
    const answers = [0, 1, 2, 3].map((i) => Number(asked.texts[`AnswerText${i}`]));
    const right = answers.indexOf(a * b);
    assert.ok(right >= 0, `no answer to ${asked.texts.Equation} among ${answers}`);
    const wrong = (right + 1) % 4;

    const tries = async (answer) => {
      const game = await openGame(context, server, { ...gate, frames: 300 });
      await game.open();
      await game.tap(60, centreOf(menu, 'ParentsButton'));
      await game.tap(90, centreOf(asked, `Answer${answer}`));
      // The maker's page on the web (the store links are the phones' own addresses).
      await game.tap(200, centreOf(parents, 'LikeOnFacebook'));
      const { report } = await game.ended();
      await game.page.close();
      return report;
    };
    const wrongly = await tries(wrong);
    assert.deepEqual(wrongly.links, []);
    assert.deepEqual(wrongly.scenes, ['MainMenu']);
    assert.equal(opened().length, 0, 'a tab opened without the gate');

    const rightly = await tries(right);
    assert.deepEqual(rightly.scenes, ['MainMenu', 'ParentsPage']);
    assert.equal(rightly.links.length, 1, JSON.stringify(rightly.links));
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(opened().length, 1, 'the link opened no tab');
    const tab = opened()[0];
    assert.ok(outside.includes(rightly.links[0]) || tab.url() === rightly.links[0],
      `the tab went to ${tab.url()} (${outside}), asked ${rightly.links[0]}`);
    context.off('page', onPage);
    await context.unrouteAll();
    await tab.close();
  });

  test('plays on in memory where the browser refuses storage, and says so once', async () => {
    const refusing = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
    await refusing.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage refused', 'InvalidStateError'); };
    });
    const game = await openGame(refusing, server, { scene: 'Usa1', fixed: 1, frames: 60, report: 1 });
    await game.open();
    const { ended, report } = await game.ended();
    assert.equal(ended.code, 0);
    assert.equal(report.scene, 'Usa1');
    const said = game.log.filter((line) => line.includes('keeps no files'));
    assert.equal(said.length, 1, game.log.join('\n'));
    assert.match(await game.page.locator('#notice').textContent(), /progress lasts until the page closes/);
    await refusing.close();
  });

  test('a second tab plays on with its progress in memory, and says so', async () => {
    const first = await openGame(context, server, { fixed: 1 });
    await first.open();
    const second = await openGame(context, server, { scene: 'Usa1', fixed: 1, frames: 30, report: 1 });
    await second.open();
    const { ended, report } = await second.ended();
    assert.equal(ended.code, 0);
    assert.equal(report.scene, 'Usa1');
    assert.equal(second.log.filter((line) => line.includes('open in another tab')).length, 1, second.log.join('\n'));
    assert.ok(!first.log.some((line) => line.includes('another tab')), first.log.join('\n'));
    await second.page.close();
    await first.page.close();
  });

  test('plays from its offline store with the network cut after the first visit', async () => {
    const own = await serve(site, 0);
    const offline = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
    const game = await openGame(offline, own, { frames: 5, report: 1 });
    await game.open();
    await game.ended();
    // Every file of the page is kept, each fetched once: the first visit is one download.
    const pageFiles = readdirSync(site).filter((name) => statSync(join(site, name)).isFile());
    const keptNames = () => game.page.evaluate(async () => {
      const store = await caches.open('bonerally');
      return (await store.keys()).map((request) => new URL(request.url).pathname.slice(1) || './');
    });
    await game.page.waitForFunction(async (count) => {
      const store = await caches.open('bonerally');
      return (await store.keys()).length === count;
    }, pageFiles.length, { timeout: 30000, polling: 200 }).catch(async () =>
      assert.fail(`kept ${await keptNames()} of ${pageFiles}`));
    // (The page's few small files, fetched before the worker was there, are fetched by it again.)
    const fetched = own.sent.map((file) => file.path.slice(1));
    for (const big of ['bonerally.wasm', 'bonerally.data', 'bonerally.js', 'bonerally-data.js'])
      assert.equal(fetched.filter((name) => name === big).length, 1, `${big} fetched: ${fetched}`);
    const bytes = own.sent.reduce((sum, file) => sum + file.bytes, 0);
    assert.ok(bytes <= 20e6, `the first visit took ${bytes} bytes`);
    await new Promise((resolveClose) => {
      own.close(resolveClose);
      own.closeAllConnections();
    });
    await game.open({ scene: 'Usa1', fixed: 1, frames: 30, report: 1 });
    const { ended, report } = await game.ended();
    assert.equal(ended.code, 0, game.log.join('\n'));
    assert.equal(report.scene, 'Usa1');
    assert.equal(report.frames, 30);
    await offline.close();
  });

  test('drives Usa1 to its completed panel as the desktop does, a second finger popping balloons; progress and preferences survive a reload and a browser restart', async () => {
    const level = desktopRun(['--scene', 'Usa1', '--frames', '2']);
    const gas = centreOf(level, 'GasPedal');
    const desktop = desktopRun(['--scene', 'Usa1', '--input', writeScript([{ at: GAS_AT_FRAME * FRAME, press: 'ui:GasPedal' }]),
      '--seconds', String(DRIVE_SECONDS), '--seed', String(DRIVE_SEED)]);
    assert.equal(desktop.level.state, 'completed');

    const profile = mkdtempSync(join(scratch, 'profile-'));
    const persistent = () => playwright.chromium.launchPersistentContext(profile, {
      ...launchOptions(), viewport: { width: WIDTH, height: HEIGHT }, hasTouch: true,
    });
    kept = await persistent();
    let game = await openGame(kept, server, { scene: 'Usa1', fixed: 1, seconds: DRIVE_SECONDS, seed: DRIVE_SEED, report: 1 });
    await game.open();
    await game.at(GAS_AT_FRAME, () => game.fingerDown(gas));
    // Once the celebration's balloons are up, a second finger sweeps across the sky, the first
    // still on the gas (which pops none).
    const balloonsUp = Math.round((desktop.level.finishedAt + 5.5) / FRAME);
    await game.at(balloonsUp, () => game.fingerDown({ x: 10, y: HEIGHT / 3 }, 2));
    for (let step = 1; step <= 60; ++step)
      await game.at(balloonsUp + 2 * step, () => game.fingerMove({ x: 10 + step * (WIDTH - 20) / 60, y: HEIGHT / 3 }, 2));
    await game.at(balloonsUp + 122, () => game.fingerUp(2));
    const { report } = await game.ended();
    assert.equal(report.level.state, 'completed', JSON.stringify(report.level));
    assert.ok(report.level.baloonsPopped > 0, `the second finger popped no balloon: ${JSON.stringify(report.level)}`);
    assert.ok(Math.abs(report.level.finishedAt - desktop.level.finishedAt) < 1.5,
      `finished at ${report.level.finishedAt} s in the browser, ${desktop.level.finishedAt} s on the desktop`);
    console.log(`Usa1 with the gas held: finished at ${report.level.finishedAt.toFixed(2)} s with ${report.level.coinsCollected} bones ` +
      `in the browser (${report.level.baloonsPopped} balloons popped), ${desktop.level.finishedAt.toFixed(2)} s with ` +
      `${desktop.level.coinsCollected} on the desktop`);
    await game.filesKept();
    const progress = progressDump(await game.storedFile('UserData.dat'));
    assert.match(progress, /^Usa: 1,/m, progress);
    const preferences = report.preferences;
    assert.equal(preferences.CoinCount, report.level.coinsCollected);

    const again = async () => {
      await game.open({ scene: 'LevelSelect', fixed: 1, frames: 5, report: 1 });
      const later = (await game.ended()).report;
      assert.equal(later.preferences.CoinCount, preferences.CoinCount);
      assert.equal(later.texts.CoinCount, String(preferences.CoinCount));
      assert.equal(progressDump(await game.storedFile('UserData.dat')), progress);
    };
    await again();  // reloaded
    await kept.close();
    kept = await persistent();  // the browser started again on the same profile
    game = await openGame(kept, server, {});
    await again();
    await kept.close();
    kept = undefined;
  });
});
