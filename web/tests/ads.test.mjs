// The page's own ads: the game-ads placement API behind the game's ad network, with a stub of
// the API (ads-stub.js) served where its script would come from, and the page's ad settings set
// as a build would set them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { AD_SCRIPT, adSettings, pageWithAdSettings } from '../bundle.mjs';
import * as h from './harness.mjs';

const stub = fs.readFileSync(path.join(h.root, 'web/tests/ads-stub.js'), 'utf8');
const CLIENT = 'ca-pub-0000000000000001';
const startAds = 'AdsManager.userConsent=None';  // ads start at once, as after a consent

let server, url;
before(async () => ({ server, url } = await h.startServer()));
after(() => server.close());

// A browser whose page has the build's ad settings `settings` and the stub playing `scenario`
// (or the script blocked, as an ad blocker does).
async function adsBrowser({ settings = { client: CLIENT }, scenario = {}, blocked = false } = {}) {
  const browser = await h.launch(undefined, true, null, { serviceWorkers: 'block' });
  const ctx = browser.context;
  const page = pageWithAdSettings(fs.readFileSync(path.join(h.bundle, 'index.html'), 'utf8'),
    adSettings(settings.client, settings.testAds ?? 'on', settings.script));
  const withSeconds = settings.readySeconds ? page.replace('"script":', `"readySeconds":${settings.readySeconds},"script":`) : page;
  await ctx.route((u) => u.pathname === '/' || u.pathname === '/index.html',
    (route) => route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: withSeconds }));
  const requested = [];
  await ctx.route((u) => u.href.startsWith(AD_SCRIPT), (route) => {
    requested.push(route.request().url());
    return blocked ? route.abort('blockedbyclient') : route.fulfill({ status: 200, contentType: 'text/javascript', body: stub });
  });
  await ctx.addInitScript((s) => { window.adsStubScenario = s; }, scenario);
  return { ...browser, requested };
}

// Each unit's acts, in order, from a trace. A load asked again while one runs does nothing in
// either network: the page's focus events at start ask the app-open unit more often than the
// runner's do, so such repeats count once.
function adActs(events) {
  const by = {};
  for (const e of events) {
    if (e.ev !== 'ad') continue;
    const acts = (by[e.unit] ||= []);
    if (!(e.act === 'load' && acts[acts.length - 1] === 'load')) acts.push(e.act);
  }
  return by;
}

// The trace events between two stub marks on the console.
function between(lines, from, to) {
  const start = lines.indexOf(`adstub: ${from}`), end = lines.indexOf(`adstub: ${to}`, start);
  assert.ok(start >= 0 && end > start, `marks ${from} .. ${to} in order`);
  return lines.slice(start + 1, end).filter((l) => l.startsWith('{"')).map((l) => JSON.parse(l));
}

// From beforeAd to afterAd the game stands still and is silent: its clock does not move, no
// sound starts, it has lost focus, and the page's audio is suspended.
function assertPausedDuring(page, type) {
  const inside = between(page.seen.lines, `beforeAd ${type}`, `afterAd ${type}`);
  assert.ok(inside.length > 0, 'the game reported the ad');
  assert.deepEqual(inside.filter((e) => e.ev === 'sound' && e.act === 'play'), []);
  assert.equal(new Set(inside.map((e) => e.t)).size, 1, `the game's clock stood still: ${JSON.stringify(inside)}`);
  assert.ok(inside.some((e) => e.ev === 'focus' && e.focused === false));
}

describe('start-up with ads that fill', () => {
  let browser, page;
  before(async () => {
    browser = await adsBrowser();
    page = await h.open(browser.context, `${url}?trace&${startAds}`);
    await h.until(page, (s) => s.lines.includes('adstub: afterAd start'), 'the start-up ad');
    await h.until(page, h.sceneLoaded('mainMenu'), 'the menu');
    await page.waitForTimeout(2000);
  });
  after(() => browser.context.close());

  test('the API is loaded once, with the client id and test ads, and configured once', async () => {
    const stubState = await page.evaluate(() => window.adsStub);
    assert.equal(browser.requested.length, 1);
    assert.equal(new URL(browser.requested[0]).searchParams.get('client'), CLIENT);
    assert.equal(stubState.script.client, CLIENT);
    assert.equal(stubState.script.test, 'on');
    assert.equal(stubState.script.childDirected, null);
    const configs = stubState.calls.filter((c) => c.adConfig);
    assert.deepEqual(configs, [{ adConfig: { preloadAdBreaks: 'on', sound: 'on' } }]);
  });

  test('the app-open ad is a start break after the first frame, and pauses the game', async () => {
    const calls = await page.evaluate(() => window.adsStub.calls.filter((c) => c.adBreak).map((c) => c.adBreak));
    assert.deepEqual(calls.filter((c) => c.type === 'start'), [{ type: 'start', name: 'splash-appOpen' }]);
    assert.ok(calls.some((c) => c.type === 'reward'), 'the rewarded units asked for an offer');
    const lines = page.seen.lines;
    assert.ok(lines.findIndex((l) => l.includes('"scene"') && l.includes('"splash"')) < lines.indexOf('adstub: adBreak start splash-appOpen'));
    assertPausedDuring(page, 'start');
    assert.equal(page.seen.errors.length, 0);
  });

  test("each unit's ad events are the test network's on the same road", () => {
    // The test network with no banner (this API has none), its app-open ad closed when it can be.
    const desktop = h.desktopTrace('wait 3.6\ntap @AdClose\nwait 4\n', 1,
      { ...h.noConsentSettings, 'AdsManager.userConsent': 'None', 'adNetwork.fill.banner': false });
    assert.deepEqual(adActs(page.seen.events), adActs(desktop));
  });
});

describe('ads that do not come: the game plays on', () => {
  const cases = [
    { what: 'no fill', scenario: { next: 'nofill', start: 'nofill', reward: 'nofill' }, line: null },
    { what: 'a blocked script', blocked: true, line: /^Web ads are off: the ad script did not load/ },
    { what: 'no onReady', scenario: { ready: false }, settings: { client: CLIENT, readySeconds: 1 },
      line: /^Web ads are off: the ad API was not ready after 1 s/ },
    { what: 'no usable client id', settings: { client: 'pub-12' }, line: /^Web ads are off: the client id "pub-12"/ },
  ];
  for (const c of cases)
    test(c.what, async () => {
      const browser = await adsBrowser(c);
      const page = await h.open(browser.context, `${url}?trace&${startAds}`);
      await h.until(page, h.sceneLoaded('mainMenu'), 'the menu', 20000);
      await page.waitForTimeout(1500);
      const info = page.seen.events.filter((e) => e.ev === 'log' && /^Web ads are off/.test(e.text));
      const acts = adActs(page.seen.events);
      if (c.line) {
        assert.equal(info.length, 1, JSON.stringify(info));
        assert.match(info[0].text, c.line);
        assert.deepEqual(acts.sdk, ['init', 'initFailed']);
      } else {
        assert.deepEqual(info, []);
        assert.deepEqual(acts.appOpen, ['load', 'loaded', 'show', 'openFailed']);
      }
      assert.ok(!Object.values(acts).flat().includes('opened'), 'no ad opened');
      assert.equal(page.seen.errors.length, 0);
      if (c.settings && c.settings.client !== CLIENT) assert.equal(browser.requested.length, 0);
      await browser.context.close();
    });
});

// The bot plays an order in two pages at once: in one it watches the rewarded ad that opens a
// locked choice to its end, in the other it closes that ad early.
describe('an order in the live page, with the countdown breaks and a rewarded unlock', () => {
  const runs = {};
  before(async () => {
    await Promise.all(['viewed', 'dismissed'].map(async (reward) => {
      const browser = await adsBrowser({ scenario: { reward } });
      // (A seed whose order opens a lock; the runner's bot shows which: `--autoplay --seed 10`.)
      const page = await h.open(browser.context, `${url}?trace&autoplay&orders=1&outcome=win&seed=10&${startAds}`);
      await h.until(page, h.sceneLoaded('splash'), 'the splash');
      await page.touchscreen.tap(5, 5);  // the browser lets the page's audio start
      await h.until(page, (s) => {
        assert.ok(!s.events.find((e) => e.ev === 'quit'), 'the order ended without a rewarded ad');
        return s.lines.includes(`adstub: adBreakDone reward ${reward}`);
      }, 'the rewarded ad', 400000);
      await page.waitForTimeout(3000);
      runs[reward] = { browser, page, calls: await page.evaluate(() => window.adsStub.calls) };
    }));
  });
  after(() => Promise.all(Object.values(runs).map((r) => r.browser.context.close())));

  test('a countdown break is a next break named after its scene; the game is paused and silent in it', () => {
    const { page, calls } = runs.viewed;
    const breaks = calls.filter((c) => c.adBreak && c.adBreak.type === 'next').map((c) => c.adBreak.name);
    assert.equal(breaks[0], 'mouldSelection-interstitial', JSON.stringify(breaks));
    assertPausedDuring(page, 'next');
    const audio = calls.filter((c) => c.audio && c.audio.type === 'next').slice(0, 2).map((c) => c.audio);
    assert.deepEqual(audio, [{ type: 'next', when: 'during', state: 'suspended' }, { type: 'next', when: 'after', state: 'running' }]);
    assert.equal(page.seen.errors.length, 0);
  });

  test('the unlock is stored after adViewed, and not after adDismissed', () => {
    const unlocks = (page) => page.seen.lines.map((l, i) => [l, i])
      .filter(([l]) => l.startsWith('{"') && JSON.parse(l).ev === 'pref' && /^unlock/.test(JSON.parse(l).key));
    const viewed = runs.viewed.page.seen.lines.indexOf('adstub: adViewed');
    const stored = unlocks(runs.viewed.page);
    assert.equal(stored.length, 1);
    assert.ok(stored[0][1] > viewed, 'stored after the ad was viewed');
    assert.ok(runs.dismissed.page.seen.lines.includes('adstub: adDismissed'));
    assert.deepEqual(unlocks(runs.dismissed.page), []);
    assertPausedDuring(runs.dismissed.page, 'reward');
  });
});

test("a child's ads: the age from the dialog asks for child-directed, non-personalised ads", async () => {
  const browser = await adsBrowser();
  // Where the dialog's controls stand (the runner's view has the page's shape).
  const at = {};
  const dumps = 'wait 1\ndump @consentDialogue/Card/AgeSlider\ndump @consentDialogue/Card/AgeSlider/Knob\ndump @ConsentManager.continueButton\n';
  for (const e of h.desktopTrace(dumps, 1, {})) if (e.ev === 'dump') at[e.target] = e.pos;
  const [knob, centre] = [at['@consentDialogue/Card/AgeSlider/Knob'], at['@consentDialogue/Card/AgeSlider']];
  const page = await h.open(browser.context, `${url}?trace`);  // the shipped splash: the age first
  await h.until(page, h.sceneLoaded('splash'), 'the splash');
  await page.waitForTimeout(1500);
  // A finger on the track by the knob slides it to 10 of the slider's 0 to 100, then continue.
  const along = (share) => [knob[0] + (centre[0] - knob[0]) * 2 * share, knob[1]];
  await h.touchDrag(page, await h.pagePoint(page, along(0.03)), await h.pagePoint(page, along(0.1)), 0.6);
  const go = await h.pagePoint(page, at['@ConsentManager.continueButton']);
  await page.touchscreen.tap(go.x, go.y);
  await h.until(page, (s) => s.lines.some((l) => l.startsWith('adstub: adBreak')), 'ads after the age', 15000);
  const stubState = await page.evaluate(() => window.adsStub);
  assert.equal(stubState.script.childDirected, '1');
  assert.equal(stubState.nonPersonalized, 1);
  await browser.context.close();
});
