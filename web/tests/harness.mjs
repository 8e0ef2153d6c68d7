// What the browser tests share: the bundle served on loopback, Debian's Chromium (or CHROMIUM)
// driven by playwright-core on a phone-sized touch screen, the page's console as its trace, and
// world points turned into page points.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const bundle = process.env.ICESTAND_WEB_BUNDLE || path.join(root, 'build/web');
// The age dialog the shipped splash shows at first start stays out of runs that play the game's
// own screens (as in the C++ tests): no ad starts without a consent. A page query key, so also a
// settings override for the page's runner; `noConsentSettings` is the same for the desktop runner.
export const noConsent = 'AdsManager.consentDialogue=null';
export const noConsentSettings = { 'AdsManager.consentDialogue': 'null' };
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('No chromium on PATH (install the Debian package chromium, or set CHROMIUM)');
}

const FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// A browser with a profile folder of its own; `profile` again starts the same browser anew.
// Pages are development ones unless `development` is false (the page a player installs).
// `screen` replaces the phone's viewport ({ width, height } in points); `options` go to the
// browser context (for instance `serviceWorkers: 'block'`).
export async function launch(profile = fs.mkdtempSync(path.join(os.tmpdir(), 'icestand-chromium-')), development = true,
  screen = null, options = {}) {
  const isRoot = process.getuid?.() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: FLAGS, chromiumSandbox: !isRoot, ...phone,
    ...(screen ? { viewport: screen } : {}), ...options,
  });
  // The tests drive the page through its query: they mark every page as a development one.
  if (development) await context.addInitScript(() => { self.icestandDevelopment = true; });
  return { context, profile };
}

// `onRequest` hears every request the server answers (see serve.mjs).
export async function startServer(onRequest = null) {
  if (!fs.existsSync(path.join(bundle, 'icestand.wasm'))) throw new Error(`No web bundle in ${bundle}: ./run web builds it`);
  const server = await serve(bundle, 0, '127.0.0.1', onRequest);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A page whose console lines are kept: `lines` (text) and `events` (trace lines as JSON).
export async function open(context, url) {
  const page = context.pages().find((p) => p.url() === 'about:blank') || await context.newPage();
  const seen = { lines: [], events: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    seen.lines.push(text);
    if (text.startsWith('{"')) try { seen.events.push(JSON.parse(text)); } catch {}
  });
  page.on('pageerror', (e) => seen.errors.push(e.message));
  page.seen = seen;
  await page.goto(url);
  return page;
}

export async function until(page, test, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const found = test(page.seen);
    if (found) return found;
    if (page.seen.errors.length) throw new Error(`page error while waiting for ${what}: ${page.seen.errors[0]}`);
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last lines:\n${page.seen.lines.slice(-8).join('\n')}`);
    await page.waitForTimeout(50);
  }
}

// Waits for the live game's clock to reach `t` game seconds (it runs slower than the wall's
// while frames come slowly).
export async function gameTime(page, t) {
  await page.waitForFunction((t) => Module._icestand_web_game_seconds() >= t, t, { timeout: 120000, polling: 100 });
}

export const sceneLoaded = (name) => (seen) => seen.events.find((e) => e.ev === 'scene' && e.name === name);

// The page point showing a world point, through the live game's main camera.
export async function pagePoint(page, [x, y]) {
  return page.evaluate(([x, y]) => {
    const b = canvas.getBoundingClientRect();
    const cx = Module._icestand_web_canvas_x(x, y), cy = Module._icestand_web_canvas_y(x, y);
    return { x: b.left + (cx * b.width) / canvas.width, y: b.top + (cy * b.height) / canvas.height };
  }, [x, y]);
}

// Where a runner target (`@Canvas/Home`) shows in the live page, in page points: its rectangle
// and the banner's strip at the bottom (its top edge), or null when it is not shown.
export async function targetRect(page, target) {
  return page.evaluate((target) => {
    const rect = Module.icestandTargetRect(target);
    if (!rect) return null;
    const [left, top, right, bottom, strip] = rect;
    const b = canvas.getBoundingClientRect(), k = b.width / canvas.width;
    return { left: b.left + left * k, top: b.top + top * k, right: b.left + right * k, bottom: b.top + bottom * k,
      bannerTop: b.top + (canvas.height - strip) * k };
  }, target);
}

// A finger drag in small steps, as touch events through the browser's input pipeline.
export async function touchDrag(page, from, to, seconds = 0.5) {
  const cdp = await page.context().newCDPSession(page);
  const steps = Math.max(2, Math.round(seconds * 60));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y }] });
  for (let i = 1; i <= steps; ++i) {
    const f = i / steps;
    await page.waitForTimeout((seconds * 1000) / steps);
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [{ x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f }],
    });
  }
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The desktop's headless runner: the trace of a script, as JSON events.
export function desktopTrace(script, seed, settings = noConsentSettings) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'icestand-trace-'));
  const scriptFile = path.join(dir, 'script.txt'), traceFile = path.join(dir, 'trace.jsonl');
  const settingsFile = path.join(dir, 'settings.json');
  fs.writeFileSync(scriptFile, script);
  fs.writeFileSync(settingsFile, JSON.stringify(settings));
  const bin = path.join(root, 'build/release/game/icestand');
  const r = spawnSync(bin, ['--headless', '--seed', String(seed), '--script', scriptFile, '--trace', traceFile,
    '--settings', settingsFile], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${bin} failed (${r.status}): ${r.stderr}`);
  const events = fs.readFileSync(traceFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  fs.rmSync(dir, { recursive: true, force: true });
  return events;
}

// The page's own runner: the same script on the fixed clock, its trace from the console.
export async function pageTrace(context, url, script, seed) {
  const page = await open(context, `${url}?seed=${seed}&${noConsent}&script=${encodeURIComponent(script)}`);
  await until(page, (s) => s.lines.includes('icestand: run over'), 'the scripted run to end', 120000);
  const events = page.seen.events;
  await page.close();
  return events;
}

// Where objects stand when a script dumps them (its `dump` lines), by the page's own runner.
export async function positions(context, url, script, seed = 1) {
  const at = {};
  for (const e of await pageTrace(context, url, script, seed)) if (e.ev === 'dump') at[e.target] = e.pos;
  return at;
}

// Two traces agree: the same events in the same order, numbers within `tolerance`.
export function sameTrace(a, b, tolerance = 0.002) {
  const differs = (x, y, where) => {
    if (typeof x === 'number' && typeof y === 'number') return Math.abs(x - y) > tolerance ? `${where}: ${x} vs ${y}` : null;
    if (Array.isArray(x) && Array.isArray(y)) {
      if (x.length !== y.length) return `${where}: ${x.length} vs ${y.length} items`;
      for (let i = 0; i < x.length; ++i) { const d = differs(x[i], y[i], `${where}[${i}]`); if (d) return d; }
      return null;
    }
    if (x && y && typeof x === 'object' && typeof y === 'object') {
      const keys = [...new Set([...Object.keys(x), ...Object.keys(y)])].sort();
      for (const k of keys) { const d = differs(x[k], y[k], `${where}.${k}`); if (d) return d; }
      return null;
    }
    return x === y ? null : `${where}: ${JSON.stringify(x)} vs ${JSON.stringify(y)}`;
  };
  if (a.length !== b.length) {
    for (let i = 0; i < Math.min(a.length, b.length); ++i) {
      const d = differs(a[i], b[i], `event ${i}`);
      if (d) return `${a.length} vs ${b.length} events; first difference at ${d}`;
    }
    return `${a.length} vs ${b.length} events`;
  }
  for (let i = 0; i < a.length; ++i) { const d = differs(a[i], b[i], `event ${i}`); if (d) return d; }
  return null;
}
