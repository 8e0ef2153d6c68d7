// Frames per second of the game's page during play against a bare WebGL page on the same canvas
// (peer.html: 40 blended quads a frame), in headless Chromium on a phone (390 x 844 at density 3).
// The pages take turns, ROUNDS times (the machine's load drifts), and each figure is the median:
// the peer, play, the menu, and play with every frame drawn whole (a canvas that keeps no pixels).
//   node web/bench/frames.mjs [SECONDS] [ROUNDS]   (default 10 s a measurement, 3 rounds)
import os from 'node:os';
import path from 'node:path';
import * as h from '../tests/harness.mjs';
import { serve } from '../serve.mjs';

const seconds = Number(process.argv[2] || 10);
const rounds = Number(process.argv[3] || 3);
const game = await serve(h.bundle, 0);
const peer = await serve(path.dirname(new URL(import.meta.url).pathname), 0);
const address = (s, file = '') => `http://127.0.0.1:${s.address().port}/${file}`;

// Display frames the browser ran over the time given (every animation frame the page asked for).
const rate = (page) => page.evaluate((ms) => new Promise((resolve) => {
  let frames = 0;
  const start = performance.now();
  const tick = (now) => {
    if (now - start >= ms) return resolve((frames * 1000) / (now - start));
    ++frames;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}), seconds * 1000);

// A WebGL canvas that does not keep its pixels between frames: the game then draws each whole.
function keepNoPixels() {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    return get.call(this, type, /^webgl/.test(type) ? { ...attributes, preserveDrawingBuffer: false } : attributes);
  };
}

// A page of the game, its trace events kept (as the tests' harness keeps them).
async function open(url, init = null) {
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  page.seen = { lines: [], events: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"')) try { page.seen.events.push(JSON.parse(text)); } catch {}
  });
  page.on('pageerror', (e) => page.seen.errors.push(e.message));
  await page.goto(url);
  return page;
}

const { context } = await h.launch();
const figures = { peer: [], play: [], menu: [], whole: [] };
const measure = {
  async peer() {
    const page = await context.newPage();
    await page.goto(address(peer, 'peer.html'));
    await page.waitForTimeout(1000);
    figures.peer.push(await rate(page));
    await page.close();
  },
  // The bot plays an order in the page, at the real clock: measured once it is at the stations.
  async play(whole = false) {
    const page = await open(`${address(game)}?trace&autoplay&orders=3&seed=5&${h.noConsent}`, whole ? keepNoPixels : null);
    await h.until(page, h.sceneLoaded('mouldSelection'), 'the gameplay scene', 60000);
    await page.waitForTimeout(3000);
    figures[whole ? 'whole' : 'play'].push(await rate(page));
    await page.close();
  },
  async menu() {
    const page = await open(`${address(game)}?trace&${h.noConsent}`);
    await h.until(page, h.sceneLoaded('mainMenu'), 'the menu', 60000);
    await page.waitForTimeout(11000);
    figures.menu.push(await rate(page));
    await page.close();
  },
};
for (let r = 0; r < rounds; ++r) {
  await measure.peer();
  await measure.play();
  await measure.menu();
  await measure.play(true);
}
await context.close();
game.close();
peer.close();

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const spread = (a) => `${Math.min(...a).toFixed(1)}..${Math.max(...a).toFixed(1)}`;
const peerFps = median(figures.peer);
const line = (what, a) => `${what}: ${median(a).toFixed(1)} fps (${(median(a) / peerFps).toFixed(2)} of the peer; ${spread(a)})`;
console.log(`${rounds} rounds of ${seconds} s, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
console.log(`peer page: ${peerFps.toFixed(1)} fps (${spread(figures.peer)})`);
console.log(line('game during play', figures.play));
console.log(line('game at the menu', figures.menu));
console.log(line('game during play, every frame drawn whole', figures.whole));
