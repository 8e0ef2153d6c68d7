// A session recorded in the page by touch, replayed by the desktop's headless runner: the same
// events at the same times. And the input the page keeps in memory, written out on request.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import * as h from './harness.mjs';

let server, url;
before(async () => ({ server, url } = await h.startServer()));
after(() => server.close());

// The headless runner's trace of a recording, as JSON events.
function replay(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'icestand-replay-'));
  const scriptFile = path.join(dir, 'session.script'), traceFile = path.join(dir, 'replay.jsonl');
  fs.writeFileSync(scriptFile, script);
  const bin = path.join(h.root, 'build/release/game/icestand');
  const r = spawnSync(bin, ['--headless', '--script', scriptFile, '--trace', traceFile], { encoding: 'utf8' });
  const events = fs.existsSync(traceFile) ? fs.readFileSync(traceFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [];
  fs.rmSync(dir, { recursive: true, force: true });
  return { status: r.status, stderr: r.stderr, events };
}

const stored = (page) => page.evaluate(() => {
  const r = Module.icestandRecordings, name = r.list()[0];
  return { name, script: r.read(name), trace: r.read(name.replace(/\.script$/, '.trace.jsonl')) };
});

test('a session recorded in the page by touch replays headless to the same events', async () => {
  const { context } = await h.launch();
  try {
    const touchPoints = fs.readFileSync(path.join(h.root, 'web/tests/scripts/touch_points.txt'), 'utf8');
    const play = (await h.positions(context, url, touchPoints, 3))['@A_mainMenu.buttons[0]'];
    const page = await h.open(context, `${url}?record&trace&seed=3&${h.noConsent}`);
    await h.until(page, h.sceneLoaded('mainMenu'), 'the menu', 30000);
    await page.waitForTimeout(10500);  // the menu's intro
    const at = await h.pagePoint(page, play);
    await h.touchDrag(page, await h.pagePoint(page, [-2, 3]), await h.pagePoint(page, [-1, 2.5]), 0.3);  // over no control
    await page.waitForTimeout(300);
    // Play, again until it answers (the page's clock is the real one, and may lag under load).
    const loading = (seen) => seen.events.find((e) => e.ev === 'scene' && e.name === 'Loading');
    for (let i = 0; i < 15 && !loading(page.seen); ++i) {
      await page.touchscreen.tap(at.x, at.y);
      try { await h.until(page, loading, 'the loading screen', 700); } catch {}
    }
    await page.waitForTimeout(500);
    const { name, script, trace } = await stored(page);
    assert.match(name, /^session-\d{8}-\d{6}\.script$/);
    assert.match(script, /^recorded \S+ [0-9a-f]{16}$/m);
    assert.match(script, /^seed 3$/m);
    assert.match(script, /^setting AdsManager\.consentDialogue null$/m);
    assert.match(script, /^press -?[\d.]+,-?[\d.]+\n((move|frames) .*\n)+release$/m, 'the drag, frame by frame');
    const recorded = trace.split('\n').filter(Boolean).map((l) => JSON.parse(l));
    assert.ok(recorded.find((e) => e.ev === 'scene' && e.name === 'Loading'), 'the tap on Play is in the session');

    // The trace of what was played so far, against the replay of the recording so far (the
    // recording ends with the frames since the last input only once the page stops: cut both at its last frame).
    const frames = script.split('\n').reduce((n, line) => {
      const [word, count] = line.split(' ');
      if (word === 'frames') return n + Number(count);
      return ['press', 'move', 'release', 'key', 'focus'].includes(word) ? n + 1 : n;
    }, 0);
    const r = replay(script);
    assert.equal(r.status, 0, r.stderr);
    assert.ok(frames > 600);
    const upTo = (events) => events.filter((e) => e.t <= frames / 60 + 0.001);
    assert.equal(h.sameTrace(upTo(recorded), upTo(r.events), 0), null);
  } finally {
    await context.close();
  }
});

test('the input kept in memory is written out as a recording, with its log', async () => {
  const { context } = await h.launch();
  try {
    const page = await h.open(context, `${url}?trace&seed=4&${h.noConsent}`);
    await h.until(page, h.sceneLoaded('mainMenu'), 'the menu', 30000);
    const at = await h.pagePoint(page, [1, 2]);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(500);
    const saved = await page.evaluate(() => {
      const r = Module.icestandRecordings, name = r.saveRing();
      return { name, list: r.list(), script: r.read(name), log: r.read(name.replace(/\.script$/, '.log')) };
    });
    assert.match(saved.name, /^icestand-\d{8}-\d{6}-\d+\.script$/);
    assert.deepEqual(saved.list, [saved.name]);
    assert.match(saved.script, /^seed 4$/m);
    assert.match(saved.script, /^press [\d.]+,[\d.]+\nrelease$/m);
    assert.equal(typeof saved.log, 'string');  // the log beside it (this run logs nothing)
    const r = replay(saved.script);
    assert.equal(r.status, 0, r.stderr);
    assert.ok(r.events.find((e) => e.ev === 'scene' && e.name === 'mainMenu'));
  } finally {
    await context.close();
  }
});
