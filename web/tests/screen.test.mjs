// The page on phones and tablets of every shape: the whole screen drawn, every control on it and
// clear of the banner, a card for a phone held sideways, and one download of the bundle.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const shots = path.join(h.root, 'build/web-shots');
fs.mkdirSync(shots, { recursive: true });

let server, url;
const requests = [];
before(async () => ({ server, url } = await h.startServer((r) => requests.push(r))));
after(() => server.close());

// The share of dark pixels (a bar's) in the outermost lines of the page, edge by edge.
async function darkEdges(page) {
  const png = await page.screenshot();
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width; c.height = image.height;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(image, 0, 0);
    const share = (x, y, w, h) => {
      const d = g.getImageData(x, y, w, h).data;
      let dark = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] < 150) ++dark;
      return dark / (d.length / 4);
    };
    const W = image.width, H = image.height;
    return { top: share(0, 0, W, 2), bottom: share(0, H - 2, W, 2), left: share(0, 0, 2, H), right: share(W - 2, 0, 2, H) };
  }, png.toString('base64'));
}

// Every control lies on the screen (all but the transparent rim a sprite may have: at least 85%
// of its picture), above the banner's strip, and a touch at its middle reaches the game.
async function checkControls(page, screen, targets) {
  for (const target of targets) {
    const r = await h.targetRect(page, target);
    assert.ok(r, `${target} is shown`);
    const where = `${target} at (${r.left.toFixed(0)}, ${r.top.toFixed(0)})..(${r.right.toFixed(0)}, ${r.bottom.toFixed(0)})`;
    const inside = (Math.min(r.right, screen.width) - Math.max(r.left, 0)) * (Math.min(r.bottom, screen.height) - Math.max(r.top, 0));
    assert.ok(inside >= 0.85 * (r.right - r.left) * (r.bottom - r.top), `${where} is on the ${screen.width}x${screen.height} screen`);
    assert.ok(r.bottom <= r.bannerTop + 0.5, `${where} is clear of the banner from y ${r.bannerTop.toFixed(0)}`);
    const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.id, [(r.left + r.right) / 2, (r.top + r.bottom) / 2]);
    assert.equal(hit, 'canvas', `${where} takes touches`);
  }
}

function assertFilled(edges, what) {
  for (const [edge, share] of Object.entries(edges)) assert.ok(share < 0.3, `${what}: the ${edge} edge is ${(share * 100).toFixed(0)}% dark`);
}

// The page's clock is the real one: a control that is not ready yet gets touched again.
async function touchUntil(page, target, effect, what, tries = 12) {
  const from = page.seen.events.length;
  const seen = (s) => s.events.slice(from).find(effect);
  for (let i = 0; i < tries; ++i) {
    const r = await h.targetRect(page, target);
    if (r) await page.touchscreen.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    try {
      return await h.until(page, seen, what, 700);
    } catch {}
  }
  return h.until(page, seen, what, 1);
}
const gameTime = h.gameTime;
const played = (name) => (e) => e.ev === 'sound' && e.name === name && e.act === 'play';

const MENU = ['@A_mainMenu.buttons[0]', '@A_mainMenu.buttons[1]', '@A_mainMenu.buttons[2]', '@A_mainMenu.buttons[3]',
  '@A_mainMenu.buttons[4]'];
const POURING = ['@Canvas/Home', '@Canvas/Settings', '@B_GamePlay.G_items[0]', '@B_GamePlay.mouldData[0].mouldObject'];

for (const screen of [{ width: 360, height: 640 }, { width: 390, height: 844 }, { width: 412, height: 915 }, { width: 768, height: 1024 }]) {
  const name = `${screen.width}x${screen.height}`;
  test(`at ${name} the menu and the pouring station fill the screen with every control on it`, async () => {
    const browser = await h.launch(undefined, true, screen);
    const page = await h.open(browser.context, `${url}?trace&seed=7&${h.noConsent}`);
    const menu = await h.until(page, h.sceneLoaded('mainMenu'), 'the menu');
    await gameTime(page, menu.t + 11);  // the menu's intro
    await page.screenshot({ path: path.join(shots, `screen-${name}-menu.png`), scale: 'css' });
    assertFilled(await darkEdges(page), `the menu at ${name}`);
    await checkControls(page, screen, MENU);

    await touchUntil(page, MENU[0], (e) => e.ev === 'scene' && e.name === 'Loading', 'the loading screen');
    const gameplay = await h.until(page, h.sceneLoaded('mouldSelection'), 'the gameplay scene', 30000);
    await gameTime(page, gameplay.t + 2);  // the customer walks in
    await touchUntil(page, '@B_GamePlay.G_items[21]/0', played('buttonpress2'), 'the shop left');
    await page.waitForTimeout(2000);
    const chosen = await touchUntil(page, '@B_GamePlay.panelScenes[0]/1', played('buttonPress'), 'the mould chosen');
    await gameTime(page, chosen.t + 3);  // the mould and the jug slide in
    await page.screenshot({ path: path.join(shots, `screen-${name}-pouring.png`), scale: 'css' });
    assertFilled(await darkEdges(page), `the pouring station at ${name}`);
    await checkControls(page, screen, POURING);
    await browser.context.close();
  });
}

test('a phone held sideways shows the card and pauses the game; upright again, it plays on', async () => {
  const browser = await h.launch();
  const page = await h.open(browser.context, `${url}?trace&${h.noConsent}`);
  await h.until(page, h.sceneLoaded('mainMenu'), 'the menu');
  const clock = () => page.evaluate(() => Module._icestand_web_game_seconds());
  const card = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  assert.equal(await card(), 'none');
  // Focus events of the turn itself: those after this point (an ad may have come and gone before).
  const focusAfter = (from, focused) => (s) => s.events.slice(from).find((e) => e.ev === 'focus' && e.focused === focused);
  let from = page.seen.events.length;
  await page.setViewportSize({ width: 844, height: 390 });
  await h.until(page, focusAfter(from, false), 'the focus loss', 5000);
  assert.equal(await card(), 'flex');
  await page.screenshot({ path: path.join(shots, 'screen-sideways.png'), scale: 'css' });
  const paused = await clock();
  await page.waitForTimeout(1500);
  assert.ok(await clock() - paused < 0.05, 'the game time stands still');

  from = page.seen.events.length;
  await page.setViewportSize({ width: 390, height: 844 });
  await h.until(page, focusAfter(from, true), 'the focus back', 5000);
  assert.equal(await card(), 'none');
  await page.waitForFunction((t) => Module._icestand_web_game_seconds() > t + 0.2, paused, { timeout: 10000 });
  await browser.context.close();
});

describe('one download', () => {
  test('a first visit asks for each file of the bundle once, the hashed ones kept for good', async () => {
    const browser = await h.launch();
    requests.length = 0;
    const page = await h.open(browser.context, url);
    await page.waitForFunction(() => performance.getEntriesByName('icestand-first-frame').length > 0, null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).length > 0);
    await page.waitForTimeout(1500);  // the worker's cache filled
    const byPath = {};
    for (const r of requests) (byPath[r.path] ||= []).push(r.status);
    const names = JSON.parse(fs.readFileSync(path.join(h.bundle, 'files.json'), 'utf8'));
    for (const f of ['icestand.js', 'icestand.wasm', 'icestand.data', 'sprites.json'])
      assert.deepEqual(byPath['/' + names[f]], [200], `${names[f]}: ${JSON.stringify(byPath)}`);
    for (const [p, statuses] of Object.entries(byPath)) assert.equal(statuses.length, 1, `${p} asked for ${statuses.length} times`);
    const cached = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    for (const f of ['icestand.js', 'icestand.wasm', 'icestand.data', 'sprites.json']) assert.ok(cached.includes('/' + names[f]), f);
    await browser.context.close();
  });

  test('hashed files are immutable; the page is revalidated by its tag', async () => {
    const names = JSON.parse(fs.readFileSync(path.join(h.bundle, 'files.json'), 'utf8'));
    const wasm = await fetch(url + names['icestand.wasm']);
    assert.match(wasm.headers.get('cache-control'), /immutable/);
    const page = await fetch(url);
    assert.equal(page.headers.get('cache-control'), 'no-cache');
    const tag = page.headers.get('etag');
    assert.ok(tag);
    const again = await fetch(url, { headers: { 'If-None-Match': tag } });
    assert.equal(again.status, 304);
  });
});
