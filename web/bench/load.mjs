// Load figures of the web bundle in headless Chromium on a phone (390 x 844 at density 3, touch,
// loopback): the time from navigation to the splash's first drawn frame and to the menu, over
// fresh profiles, and the bytes on the wire (as sent, compressed) of a first and a second visit.
//   node web/bench/load.mjs [LOADS]   (default 10)
import fs from 'node:fs';
import path from 'node:path';
import * as h from '../tests/harness.mjs';
import { serve } from '../serve.mjs';

const loads = Number(process.argv[2] || 10);
const requests = [];
const server = await serve(h.bundle, 0, '127.0.0.1', (r) => requests.push(r));
const url = `http://127.0.0.1:${server.address().port}/`;

const mark = (page, name) => page.evaluate((n) => {
  const e = performance.getEntriesByName(n)[0];
  return e ? e.startTime : null;
}, name);

// The menu's arrival (no consent dialog held in front of it), from the game's trace on the console.
const menuMark = () => {
  const log = console.log;
  console.log = (...a) => {
    if (typeof a[0] === 'string' && a[0].includes('"ev":"scene"') && a[0].includes('"mainMenu"')) performance.mark('icestand-menu');
    log.apply(console, a);
  };
};

// The first profile visits the player's own address (its bytes are counted; the consent dialog
// then holds the menu back); the others add the trace and no consent dialog, for the menu's time.
async function visit(context, toMenu) {
  const page = context.pages().find((p) => p.url() === 'about:blank') || await context.newPage();
  await page.goto(toMenu ? url + '?trace&' + h.noConsent : url);
  await page.waitForFunction(() => performance.getEntriesByName('icestand-first-frame').length > 0, null, { timeout: 60000 });
  await page.waitForFunction(() => performance.getEntriesByName('icestand-sprites-all').length > 0, null, { timeout: 60000 });
  if (toMenu) await page.waitForFunction(() => performance.getEntriesByName('icestand-menu').length > 0, null, { timeout: 60000 });
  return page;
}

const firstFrames = [], sprites = [];
const STEPS = ['icestand-sprites', 'icestand-main', 'icestand-window', 'icestand-first-scene',
  'icestand-first-step', 'icestand-first-frame', 'icestand-sprites-all', 'icestand-menu'];
const steps = Object.fromEntries(STEPS.map((s) => [s, []]));
let firstBytes = 0, secondBytes = 0, secondFiles = [], restartFiles = [];
for (let i = 0; i < loads; ++i) {
  const { context, profile } = await h.launch();
  await context.addInitScript(menuMark);
  requests.length = 0;
  const page = await visit(context, i > 0);
  firstFrames.push(await mark(page, 'icestand-first-frame'));
  sprites.push(await mark(page, 'icestand-sprites'));
  for (const s of STEPS) { const t = await mark(page, s); if (t !== null) steps[s].push(t); }
  if (i === 0) {
    // Let the service worker install, then count the first visit whole; then come back in a new
    // tab, and once more after the browser restarts.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(1500);
    firstBytes = requests.reduce((n, r) => n + r.bytes, 0);
    const first = requests.map((r) => `${r.status} ${r.path} ${r.bytes}`);
    await page.close();
    requests.length = 0;
    await visit(context, false);
    await new Promise((r) => setTimeout(r, 1000));
    secondBytes = requests.reduce((n, r) => n + r.bytes, 0);
    secondFiles = requests.map((r) => `${r.status} ${r.path} ${r.bytes}`);
    await context.close();
    const again = await h.launch(profile);
    await again.context.addInitScript(menuMark);
    requests.length = 0;
    await visit(again.context, false);
    await new Promise((r) => setTimeout(r, 1000));
    restartFiles = requests.map((r) => `${r.status} ${r.path} ${r.bytes}`);
    await again.context.close();
    console.log('first visit:\n  ' + first.join('\n  '));
  } else {
    await context.close();
  }
  fs.rmSync(profile, { recursive: true, force: true });
}
server.close();

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => { const s = sorted(xs); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
const ms = (x) => (Number.isFinite(x) ? `${Math.round(x)} ms` : 'none');
console.log(`second visit (a new tab): ${secondFiles.length ? '\n  ' + secondFiles.join('\n  ') : 'no request'}`);
console.log(`after the browser restarts: ${restartFiles.length ? '\n  ' + restartFiles.join('\n  ') : 'no request'}`);
console.log(`first frame over ${loads} cold loads: median ${ms(median(firstFrames))}, ` +
  `min ${ms(Math.min(...firstFrames))}, max ${ms(Math.max(...firstFrames))}  [${firstFrames.map(Math.round).join(', ')}]`);
console.log('median time of each step: ' + STEPS.map((s) => `${s.replace('icestand-', '')} ${ms(median(steps[s]))}`).join(', '));
console.log(`bytes on the wire: first visit ${(firstBytes / 1024).toFixed(1)} KB, second visit ${(secondBytes / 1024).toFixed(1)} KB`);
