// Pictures of the browser build as Debian's headless chromium draws it, for docs/web/:
//
//   node tools/web/shots.mjs [FOLDER]      (docs/web by default; the page from build/web)
//
// The main menu, Rainforest1 in its rain, Usa1's completed panel (each 1280x720), and the main
// menu on a phone held sideways (a 19.5:9 touch screen, with the full-screen button).
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const folder = resolve(process.argv[2] || join(root, 'docs/web'));
const site = process.env.BONERALLY_WEB_SITE || join(root, 'build/web');
const { launchOptions, loadPlaywright } = await import(join(root, 'tools/web/chromium.mjs'));
const { chromium } = loadPlaywright();
const { serve } = await import(join(root, 'tools/web/serve.mjs'));

const gas = encodeURIComponent(JSON.stringify([{ at: 0.5, press: 'ui:GasPedal' }]));
const shots = [
  { file: 'menu.jpg', query: 'fixed=1&frames=90&report=1' },
  { file: 'rain.jpg', query: `scene=Rainforest1&fixed=1&seconds=9&report=1&input=${gas}`, rain: true },
  { file: 'completed.jpg', query: `scene=Usa1&fixed=1&seconds=78&report=1&input=${gas}`, completed: true },
  { file: 'phone-menu.jpg', query: 'fixed=1', viewport: { width: 844, height: 390 }, phone: true },
];

mkdirSync(folder, { recursive: true });
const server = await serve(site, 0);
const browser = await chromium.launch(launchOptions({ unpaced: true }));
try {
  for (const shot of shots) {
    const context = await browser.newContext({
      viewport: shot.viewport || { width: 1280, height: 720 },
      ...(shot.phone ? { hasTouch: true, isMobile: true, deviceScaleFactor: 2 } : {}),
    });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/?${shot.query}&worker=0`);
    // A run that goes on (the phone's, whose full-screen button shows while it plays) is taken at
    // its 90th frame.
    if (shot.phone) await page.waitForFunction(() => window.bonerally.frames >= 90, null, { timeout: 60000 });
    else await page.waitForFunction(() => window.runEnded !== null, null, { timeout: 600000, polling: 200 });
    const report = (await page.evaluate(() => window.runReport)) || { scene: 'MainMenu', effects: {} };
    if (shot.rain && !Object.entries(report.effects).some(([name, effect]) => /rain/i.test(name) && effect.enabled))
      throw new Error(`no rain in the picture: ${JSON.stringify(report.effects)}`);
    if (shot.completed && report.level.state !== 'completed') throw new Error(`Usa1 is ${report.level.state}`);
    await page.screenshot({ path: join(folder, shot.file), type: 'jpeg', quality: 85 });
    console.log(`${shot.file}: ${report.scene}${report.level ? `, ${report.level.state}` : ''}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
