// Debian's chromium, driven by playwright-core (installed in tests/web) for the browser build's
// tests, benchmark and pictures: where it is, and how it is started.
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// CHROMIUM, else chromium on the PATH; null when there is none.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(folder, name))) return join(folder, name);
  return null;
}

// playwright-core from tests/web/node_modules; null when it is not installed.
export function loadPlaywright() {
  try {
    return createRequire(join(root, 'tests/web/package.json'))('playwright-core');
  } catch {
    return null;
  }
}

// Headless, WebGL through chromium's software renderer; no calls home (this machine's network is
// closed). `unpaced`: frames as fast as they are drawn, with no vsync and no frame cap. Playwright
// passes --no-sandbox itself.
export function launchOptions({ unpaced = false, extra = [] } = {}) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (unpaced) args.push('--disable-gpu-vsync', '--disable-frame-rate-limit');
  return { executablePath: findChromium(), headless: true, args: [...args, ...extra] };
}
