// The web build in a real browser: headless Chromium on a phone-sized touch screen.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const script = (name) => fs.readFileSync(path.join(h.root, 'web/tests/scripts', name), 'utf8');
const shots = path.join(h.root, 'build/web-shots');
fs.mkdirSync(shots, { recursive: true });

let server, url;
before(async () => ({ server, url } = await h.startServer()));
after(() => server.close());

// The share of a screenshot's pixels that are not the page's dark bars or black.
async function drawnShare(page) {
  const png = await page.locator('#canvas').screenshot();
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = 90; c.height = 160;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0, 90, 160);
    const d = g.getImageData(0, 0, 90, 160).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 120) ++lit;
    return lit / (d.length / 4);
  }, png.toString('base64'));
}

describe('the page played by touch', () => {
  let browser, page, at;
  before(async () => {
    browser = await h.launch();
    // Where the controls stand when a person would touch them, from the page's own runner.
    at = await h.positions(browser.context, url, script('touch_points.txt'), 7);
    page = await h.open(browser.context, `${url}?trace&seed=7&${h.noConsent}`);
  });
  after(() => browser.context.close());

  // The page's clock is the real one: a control that is not ready yet gets touched again.
  async function touchUntil(touch, effect, what, tries = 12) {
    const from = page.seen.events.length;
    const seen = (s) => s.events.slice(from).find(effect);
    for (let i = 0; i < tries; ++i) {
      await touch();
      try {
        return await h.until(page, seen, what, 700);
      } catch {}
    }
    return h.until(page, seen, what, 1);
  }
  const at_ = (target) => h.pagePoint(page, at[target]);
  const tapAt = (target) => async () => page.touchscreen.tap(...Object.values(await at_(target)));
  const event = (ev, name) => (e) => e.ev === ev && e.name === name && e.act === 'play';

  test('loads and draws the splash, sharp at the device density', async () => {
    await h.until(page, h.sceneLoaded('splash'), 'the splash scene');
    await page.waitForTimeout(800);
    assert.ok(await drawnShare(page) > 0.9, 'the splash fills the canvas');
    const size = await page.evaluate(() => [canvas.width, canvas.clientWidth, canvas.height, canvas.clientHeight]);
    assert.equal(size[0], Math.round(size[1] * 3), 'canvas pixels are device pixels');
    await page.screenshot({ path: path.join(shots, 'splash.png'), scale: 'css' });
  });

  test('a tap on Play reaches the loading screen', async () => {
    const menu = await h.until(page, h.sceneLoaded('mainMenu'), 'the menu');
    await h.gameTime(page, menu.t + 10.5);  // the menu's intro
    await page.screenshot({ path: path.join(shots, 'menu.png'), scale: 'css' });
    await touchUntil(tapAt('@A_mainMenu.buttons[0]'), (e) => e.ev === 'scene' && e.name === 'Loading', 'the loading screen');
  });

  test('a finger drag pours the jug', async () => {
    const gameplay = await h.until(page, h.sceneLoaded('mouldSelection'), 'the gameplay scene', 30000);
    await h.gameTime(page, gameplay.t + 2);  // the customer walks in
    await touchUntil(tapAt('@B_GamePlay.G_items[21]/0'), event('sound', 'buttonpress2'), 'the shop left');
    await page.waitForTimeout(2000);
    const chosen = await touchUntil(tapAt('@B_GamePlay.panelScenes[0]/1'), event('sound', 'buttonPress'), 'the mould chosen');
    await h.gameTime(page, chosen.t + 3);  // the mould and the jug slide in
    const drag = async () => h.touchDrag(page, await at_('@B_GamePlay.G_items[0]'),
      await at_('@B_GamePlay.mouldData[0].mouldObject'), 0.4);
    await touchUntil(drag, event('sound', 'jugHit'), 'the jug on the mould', 4);
    await h.until(page, (s) => s.events.find(event('sound', 'waterPouring')), 'the pour', 4000);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(shots, 'pouring.png'), scale: 'css' });
  });
});

describe('the page runs the game on the fixed clock', () => {
  let browser;
  before(async () => { browser = await h.launch(); });
  after(() => browser.context.close());

  test('a script gives the trace the headless runner gives', async () => {
    const pour = script('pour.txt');
    const expected = h.desktopTrace(pour, 7);
    const got = await h.pageTrace(browser.context, url, pour, 7);
    assert.ok(expected.some((e) => e.ev === 'sound' && e.name === 'waterPouring'), 'the script pours');
    assert.equal(h.sameTrace(expected, got), null);
  });

  test('the autoplay bot wins an order on the fixed clock', async () => {
    const page = await h.open(browser.context, `${url}?headless&autoplay&orders=1&outcome=win&seed=3`);
    await h.until(page, (s) => s.lines.includes('icestand: run over'), 'the bot', 180000);
    const orders = page.seen.lines.filter((l) => l.startsWith('order '));
    assert.equal(orders.length, 1, page.seen.lines.slice(-5).join('\n'));
    assert.match(orders[0], /\| win \|/);
    await page.close();
  });
});

test('the autoplay bot wins an order in the live page, at the real clock', async () => {
  const browser = await h.launch();
  const page = await h.open(browser.context, `${url}?autoplay&orders=1&outcome=win&seed=5`);
  const order = await h.until(page, (s) => s.lines.find((l) => l.startsWith('order ')), 'the order', 400000);
  assert.match(order, /\| win \|/);
  await browser.context.close();
});

test('the installed page takes only the trace from its address: a link cannot skip the age dialog', async () => {
  const browser = await h.launch(undefined, false);
  const page = await h.open(browser.context,
    `${url}?trace&AdsManager.userConsent=None&AdsManager.consentDialogue=null&autoplay&script=${encodeURIComponent('wait 1')}`);
  await h.until(page, h.sceneLoaded('splash'), 'the splash');
  await page.waitForTimeout(3000);
  assert.ok(page.seen.lines.includes(
    "Ignored in the installed page's address: AdsManager.userConsent, AdsManager.consentDialogue, autoplay, script"),
  page.seen.lines.slice(0, 5).join('\n'));
  assert.deepEqual(page.seen.events.filter((e) => e.ev === 'ad'), [], 'no ad starts before the player answers');
  assert.ok(!page.seen.lines.some((l) => l.startsWith('order ')), 'the bot does not play');
  await browser.context.close();
});

test('the live page draws a frame only where it changed: the picture is the frame drawn whole', async () => {
  const browser = await h.launch();
  const page = await h.open(browser.context, `${url}?trace&autoplay&orders=1&seed=5&${h.noConsent}`);
  await h.until(page, h.sceneLoaded('mainMenu'), 'the menu');
  assert.ok(await page.evaluate(() => document.getElementById('canvas').getContext('webgl').getContextAttributes().preserveDrawingBuffer),
    'the canvas keeps its pixels');
  // The frame shown against the same world drawn again whole, within one task (no frame between),
  // at the menu, through the loading screen and at the stations while the bot plays.
  const compare = () => page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width, copy.height = canvas.height;
    const g = copy.getContext('2d', { willReadFrequently: true });
    const grab = () => { g.drawImage(canvas, 0, 0); return g.getImageData(0, 0, copy.width, copy.height).data; };
    const shown = grab();
    Module._icestand_web_draw_whole();
    const whole = grab();
    let differ = 0, first = -1;
    for (let i = 0; i < shown.length; i += 4)
      if (shown[i] !== whole[i] || shown[i + 1] !== whole[i + 1] || shown[i + 2] !== whole[i + 2]) {
        if (first < 0) first = i / 4;
        ++differ;
      }
    return { differ, at: first < 0 ? null : [first % copy.width, Math.floor(first / copy.width)] };
  });
  const differing = [];
  let atStations = 0;
  for (let i = 0; i < 80 && atStations < 20; ++i) {
    const { differ, at } = await compare();
    if (differ) differing.push(`${differ} pixels from (${at}) after ${i} looks`);
    if (h.sceneLoaded('mouldSelection')(page.seen)) ++atStations;
    await page.waitForTimeout(200);
  }
  assert.ok(atStations > 0, 'the bot reached the stations');
  assert.deepEqual(differing, []);
  await browser.context.close();
});
