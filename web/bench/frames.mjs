// Frames per second of the game's page during play against a bare WebGL page on the same canvas
// (peer.html: 40 blended quads a frame), in headless Chromium on a phone (390 x 844 at density 3).
//   node web/bench/frames.mjs [SECONDS]   (default 10 a measurement)
import path from 'node:path';
import * as h from '../tests/harness.mjs';
import { serve } from '../serve.mjs';

const seconds = Number(process.argv[2] || 10);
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

const { context } = await h.launch();
const peerPage = await context.newPage();
await peerPage.goto(address(peer, 'peer.html'));
await peerPage.waitForTimeout(1000);
const peerFps = await rate(peerPage);
await peerPage.close();

// The bot plays an order in the page, at the real clock: measured once it is at the stations.
const page = await h.open(context, `${address(game)}?trace&autoplay&orders=3&seed=5&${h.noConsent}`);
await h.until(page, h.sceneLoaded('mouldSelection'), 'the gameplay scene', 60000);
await page.waitForTimeout(3000);
const playFps = await rate(page);
await page.close();
const menu = await h.open(context, `${address(game)}?trace&${h.noConsent}`);
await h.until(menu, h.sceneLoaded('mainMenu'), 'the menu', 60000);
await menu.waitForTimeout(11000);
const menuFps = await rate(menu);
await context.close();
game.close();
peer.close();

console.log(`peer page: ${peerFps.toFixed(1)} fps`);
console.log(`game during play: ${playFps.toFixed(1)} fps (${(playFps / peerFps).toFixed(2)} of the peer)`);
console.log(`game at the menu: ${menuFps.toFixed(1)} fps (${(menuFps / peerFps).toFixed(2)} of the peer)`);
