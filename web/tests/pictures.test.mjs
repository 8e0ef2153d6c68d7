// Cross-promotion pictures in the page: decoded by the browser on a worker of the page's, not on
// the frame; one the browser cannot decode is a failed download like any other.
import assert from 'node:assert/strict';
import http from 'node:http';
import { after, before, test } from 'node:test';
import * as h from './harness.mjs';

let server, url;
before(async () => ({ server, url } = await h.startServer()));
after(() => server.close());

test('a PNG and a JPEG are decoded off the page\'s thread; a picture that does not decode is a failed download', async () => {
  const browser = await h.launch();
  // Every worker the page starts is counted.
  await browser.context.addInitScript(() => {
    const Real = self.Worker;
    self.icestandWorkers = 0;
    self.Worker = function (...args) { ++self.icestandWorkers; return new Real(...args); };
  });
  const maker = await browser.context.newPage();
  const drawn = await maker.evaluate(async () => {
    const encode = async (type) => {
      const c = new OffscreenCanvas(90, 160), g = c.getContext('2d');
      g.fillStyle = '#FF9CCB';
      g.fillRect(0, 0, 90, 160);
      return Array.from(new Uint8Array(await (await c.convertToBlob({ type })).arrayBuffer()));
    };
    return { png: await encode('image/png'), jpeg: await encode('image/jpeg') };
  });
  await maker.close();
  const png = Buffer.from(drawn.png), jpeg = Buffer.from(drawn.jpeg);
  // Its header (signature and size) is sound, what follows is not.
  const broken = Buffer.concat([png.subarray(0, 33), Buffer.alloc(64, 7)]);
  const routes = { '/0.png': png, '/1.jpg': jpeg, '/2.png': broken };
  const pictures = http.createServer((req, res) => {
    const base = `http://127.0.0.1:${pictures.address().port}`;
    const body = req.url === '/data.json'
      ? JSON.stringify({ interstitialGamesList: { interstitialDataList: Object.keys(routes).map((p, i) =>
        ({ storeID: 'com.maker.game' + i, portraitImagePath: base + p })) } })
      : routes[req.url];
    res.writeHead(body ? 200 : 404, { 'Access-Control-Allow-Origin': '*' });
    res.end(body || '');
  });
  await new Promise((resolve) => pictures.listen(0, '127.0.0.1', resolve));
  try {
    const query = new URLSearchParams({ [h.noConsent.split('=')[0]]: 'null',
      'CrossPromotion.plistLink': `http://127.0.0.1:${pictures.address().port}/data.json`,
      'CrossPromotion.accountName': 'pictures' });
    const page = await h.open(browser.context, `${url}?${query}`);
    await h.until(page, (s) => s.lines.some((l) => l.endsWith('CrossPromotion: Unable to load Interstitial image from server!')),
      'the broken picture to fail', 90000);
    const lines = page.seen.lines;
    assert.ok(lines.includes('Image 0 Loaded Successfully.'), lines.join('\n'));
    assert.ok(lines.includes('Image 1 Loaded Successfully.'), lines.join('\n'));
    assert.ok(!lines.includes('Image 2 Loaded Successfully.'));
    assert.equal(await page.evaluate(() => self.icestandWorkers), 1);
    assert.deepEqual(page.seen.errors, []);
  } finally {
    pictures.close();
    await browser.context.close();
  }
});
