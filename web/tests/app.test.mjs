// The page as an installed app: its preferences kept by the browser, the back gesture and quit,
// and a start with the network gone.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import * as h from './harness.mjs';

let server, url;
before(async () => ({ server, url } = await h.startServer()));
after(() => server.close());

const running = (page) => h.until(page, h.sceneLoaded('splash'), 'the splash scene');

test('a preference written before a reload is there after it, and after the browser restarts', async () => {
  let browser = await h.launch();
  let page = await h.open(browser.context, `${url}?trace&${h.noConsent}`);
  await running(page);
  // Written through the game's store (temp file and rename); the page syncs it to IndexedDB.
  await page.evaluate(() => new Promise((resolve) => {
    Module.icestandSynced = resolve;
    Module.icestandPrefs.set('webCheck', 42);
  }));
  page.seen.events.length = 0;
  await page.reload();
  await running(page);
  assert.equal(await page.evaluate(() => Module.icestandPrefs.get('webCheck', -1)), 42);

  await browser.context.close();
  browser = await h.launch(browser.profile);
  page = await h.open(browser.context, `${url}?trace&${h.noConsent}`);
  await running(page);
  assert.equal(await page.evaluate(() => Module.icestandPrefs.get('webCheck', -1)), 42);
  await browser.context.close();
});

test('the back gesture opens the exit panel, and quitting leaves a page that says so', async () => {
  const browser = await h.launch();
  const at = await h.positions(browser.context, url, fs.readFileSync(path.join(h.root, 'web/tests/scripts/exit_points.txt'), 'utf8'));
  const page = await h.open(browser.context, `${url}?trace&${h.noConsent}`);
  await h.until(page, h.sceneLoaded('mainMenu'), 'the menu');
  await page.waitForTimeout(10500);  // the menu's intro
  const yes = await h.pagePoint(page, at['@Canvas/ExitPanel/Card/Yes']);
  for (let i = 0; i < 10 && !page.seen.events.find((e) => e.ev === 'quit'); ++i) {
    await page.goBack();  // what Android's back gesture does
    await page.waitForTimeout(700);
    await page.touchscreen.tap(yes.x, yes.y);
    await page.waitForTimeout(300);
  }
  await h.until(page, (s) => s.events.find((e) => e.ev === 'quit'), 'the quit');
  await page.waitForFunction(() => !document.getElementById('quit').hidden);
  assert.equal(await page.evaluate(() => getComputedStyle(canvas).display), 'none');
  assert.match(await page.locator('#quit').innerText(), /Play again/);
  await browser.context.close();
});

test('audio starts on the first touch; a hidden page pauses the game and its audio', async () => {
  const browser = await h.launch();
  const page = await h.open(browser.context, `${url}?trace&${h.noConsent}`);
  await h.until(page, h.sceneLoaded('mainMenu'), 'the menu');
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const audio = () => page.evaluate(() => Module.SDL2.audioContext.state);
  assert.equal(await audio(), 'suspended');  // the browser holds audio back until a touch
  await page.touchscreen.tap(5, 5);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  await hide(true);
  const hiddenAt = page.seen.events.length;
  await page.waitForTimeout(6000);  // the menu's intro would play cues meanwhile
  assert.deepEqual(page.seen.events.slice(hiddenAt), []);
  assert.equal(await audio(), 'suspended');
  await hide(false);
  await h.until(page, (s) => s.events.length > hiddenAt, 'the intro going on');
  assert.equal(await audio(), 'running');
  await browser.context.close();
});

test('the page starts again with the network gone, from the service worker', async () => {
  const own = await h.startServer();
  const browser = await h.launch();
  const page = await h.open(browser.context, `${own.url}?trace&${h.noConsent}`);
  await running(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  own.server.closeAllConnections();
  await new Promise((resolve) => own.server.close(resolve));
  assert.equal((await fetch(own.url).catch(() => null)), null, 'the server is gone');

  page.seen.events.length = 0;
  await page.reload();
  await running(page);
  await page.waitForTimeout(500);
  assert.equal(page.seen.errors.length, 0);
  await browser.context.close();
});
