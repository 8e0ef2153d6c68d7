// What a frame sends to WebGL, for the game's page during play and at the menu against the bare
// peer page: draw calls, texture binds, program switches, vertices uploaded, and the pixels
// filled (the triangles' area over the canvas's, blended or not), in headless Chromium on a phone.
//   node web/bench/calls.mjs [FRAMES]   (default 120 a measurement)
import path from 'node:path';
import * as h from '../tests/harness.mjs';
import { serve } from '../serve.mjs';

const frames = Number(process.argv[2] || 120);
const game = await serve(h.bundle, 0);
const peer = await serve(path.dirname(new URL(import.meta.url).pathname), 0);
const address = (s, file = '') => `http://127.0.0.1:${s.address().port}/${file}`;

// Wraps the WebGL calls of every context the page makes; the counts go per animation frame.
function countCalls() {
  const zero = () => ({ draws: 0, blendedDraws: 0, binds: 0, programs: 0, uploads: 0, bytes: 0, clears: 0,
    filled: 0, blended: 0, scissored: 0, targets: 0, scriptMs: 0 });
  const state = { frame: zero(), frames: [], blend: false, scissor: false, buffer: null, layout: {}, offscreen: false,
    texture: null, list: [], lastList: [] };
  const sizes = new WeakMap();  // texture -> its size
  const copies = new WeakMap();  // buffer -> its bytes, as uploaded
  window.icestandCalls = state;
  const tick = () => {
    state.frames.push(state.frame);
    state.frame = zero();
    state.lastList = state.list;
    state.list = [];
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  // The page's own time in its animation frame callbacks (the game's frame: wasm and its GL calls).
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => ask((now) => {
    const start = performance.now();
    try { callback(now); } finally { state.frame.scriptMs += performance.now() - start; }
  });
  // A triangle's area inside the rectangle [x0, x1] x [y0, y1] (clipped edge by edge).
  const area = (points, x0, y0, x1, y1) => {
    let poly = points;
    for (const [axis, limit, keep] of [[0, x0, 1], [0, x1, -1], [1, y0, 1], [1, y1, -1]]) {
      const next = [];
      for (let i = 0; i < poly.length; ++i) {
        const a = poly[i], b = poly[(i + 1) % poly.length];
        const ina = (a[axis] - limit) * keep >= 0, inb = (b[axis] - limit) * keep >= 0;
        if (ina) next.push(a);
        if (ina !== inb) {
          const t = (limit - a[axis]) / (b[axis] - a[axis]);
          next.push([a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t]);
        }
      }
      poly = next;
    }
    let sum = 0;
    for (let i = 0; i < poly.length; ++i) {
      const a = poly[i], b = poly[(i + 1) % poly.length];
      sum += a[0] * b[1] - b[0] * a[1];
    }
    return Math.abs(sum) / 2;
  };
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    const wrap = (name, before) => {
      const original = proto[name];
      proto[name] = function (...args) { before.call(this, ...args); return original.apply(this, args); };
    };
    wrap('bindBuffer', function (target, buffer) { if (target === this.ARRAY_BUFFER) state.buffer = buffer; });
    const upload = (offset, data) => {
      const f = state.frame;
      ++f.uploads;
      if (!data || typeof data === 'number') return;
      f.bytes += data.byteLength;
      const bytes = new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
      let copy = copies.get(state.buffer);
      if (!copy || copy.length < offset + bytes.length) {
        const grown = new Uint8Array(offset + bytes.length);
        if (copy) grown.set(copy.subarray(0, Math.min(copy.length, grown.length)));
        copy = grown;
        copies.set(state.buffer, copy);
      }
      copy.set(bytes, offset);
    };
    wrap('bufferData', function (target, data) { if (target === this.ARRAY_BUFFER) upload(0, data); });
    wrap('bufferSubData', function (target, offset, data) { if (target === this.ARRAY_BUFFER) upload(offset, data); });
    wrap('vertexAttribPointer', function (index, size, type, normalized, stride, offset) {
      state.layout[index] = { size, type, stride, offset, buffer: state.buffer };
    });
    wrap('scissor', function (x, y, w, h) { state.box = [x, y, w, h]; });
    wrap('bindTexture', function (target, texture) { ++state.frame.binds; state.texture = texture; });
    wrap('texImage2D', function (target, level, format, w, h) {
      if (state.texture) sizes.set(state.texture, typeof w === 'number' && typeof h === 'number' ? `${w}x${h}` : `${w.width}x${w.height}`);
    });
    wrap('useProgram', function () { ++state.frame.programs; });
    wrap('bindFramebuffer', function (target, fb) { state.offscreen = !!fb; if (fb) ++state.frame.targets; });
    wrap('enable', function (cap) { if (cap === this.BLEND) state.blend = true; if (cap === this.SCISSOR_TEST) state.scissor = true; });
    wrap('disable', function (cap) { if (cap === this.BLEND) state.blend = false; if (cap === this.SCISSOR_TEST) state.scissor = false; });
    wrap('clear', function () { ++state.frame.clears; if (!state.offscreen) state.frame.filled += 1; });
    // The position attribute is the first float pair with a stride (SDL's location 0; the peer's `p`).
    const drawn = function (mode, first, count) {
      const f = state.frame;
      ++f.draws;
      if (state.blend) ++f.blendedDraws;
      if (state.scissor) ++f.scissored;
      const at = state.layout[0];
      const copy = at && copies.get(at.buffer);
      if (mode !== this.TRIANGLES || !copy || state.offscreen) return;
      const view = new DataView(copy.buffer);
      const stride = at.stride || 8;
      let sum = 0, x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
      for (let i = first; i < first + count; ++i) {
        const x = view.getFloat32(at.offset + i * stride, true), y = view.getFloat32(at.offset + i * stride + 4, true);
        x0 = Math.min(x0, x), y0 = Math.min(y0, y), x1 = Math.max(x1, x), y1 = Math.max(y1, y);
      }
      // SDL sends canvas pixels, the peer clip space.
      const canvas = this.canvas, clipSpace = window.peerFrames !== undefined;
      const bounds = clipSpace ? [-1, -1, 1, 1] : [0, 0, canvas.width, canvas.height];
      const full = (bounds[2] - bounds[0]) * (bounds[3] - bounds[1]);
      if (state.scissor && state.box && !clipSpace) {  // GL's scissor counts rows from the bottom
        const [x, y, w, h] = state.box;
        bounds.splice(0, 4, Math.max(0, x), Math.max(0, canvas.height - y - h), Math.min(canvas.width, x + w), Math.min(canvas.height, canvas.height - y));
      }
      const point = (i) => [view.getFloat32(at.offset + i * stride, true), view.getFloat32(at.offset + i * stride + 4, true)];
      for (let i = first; i + 2 < first + count; i += 3) sum += area([point(i), point(i + 1), point(i + 2)], ...bounds);
      const share = bounds[2] > bounds[0] && bounds[3] > bounds[1] ? sum / full : 0;
      f.filled += share;
      state.list.push(`${count / 3} triangles of ${sizes.get(state.texture) || '?'} ${state.blend ? 'blended' : 'opaque'}: ` +
        `${share.toFixed(3)} screens in [${x0.toFixed(0)},${y0.toFixed(0)} .. ${x1.toFixed(0)},${y1.toFixed(0)}]`);
      if (state.blend) f.blended += share;
    };
    wrap('drawArrays', drawn);
  }
}

const summary = (page) => page.evaluate((n) => new Promise((resolve) => {
  const from = window.icestandCalls.frames.length;
  const wait = () => {
    const got = window.icestandCalls.frames.slice(from);
    if (got.length < n) return setTimeout(wait, 100);
    const mean = {};
    for (const k of Object.keys(got[0])) mean[k] = got.reduce((s, f) => s + f[k], 0) / got.length;
    const c = document.querySelector('canvas');
    resolve({ mean, list: window.icestandCalls.lastList, canvas: `${c.width}x${c.height} for ${c.clientWidth}x${c.clientHeight} at ${devicePixelRatio}` });
  };
  wait();
}), frames);

const show = (what, s) => {
  const m = s.mean, f = (v) => v.toFixed(v < 10 ? 2 : 0);
  console.log(`${what}: canvas ${s.canvas}; a frame: ${f(m.draws)} draws (${f(m.blendedDraws)} blended, ` +
    `${f(m.scissored)} scissored), ${f(m.binds)} texture binds, ${f(m.programs)} program switches, ` +
    `${f(m.uploads)} uploads (${f(m.bytes / 1024)} KiB), ${f(m.clears)} clears, ${f(m.targets)} offscreen targets; ` +
    `${f(m.scriptMs)} ms in frame callbacks; pixels filled ${f(m.filled)} screens, ${f(m.blended)} of them blended`);
  if (process.env.LIST) for (const l of s.list) console.log('  ' + l);
};

const { context } = await h.launch();
await context.addInitScript(countCalls);
const peerPage = await context.newPage();
await peerPage.goto(address(peer, 'peer.html'));
show('peer page', await summary(peerPage));
await peerPage.close();

const page = await h.open(context, `${address(game)}?trace&autoplay&orders=3&seed=5&${h.noConsent}`);
await h.until(page, h.sceneLoaded('mouldSelection'), 'the gameplay scene', 60000);
await page.waitForTimeout(3000);
show('game during play', await summary(page));
await page.close();
const menu = await h.open(context, `${address(game)}?trace&${h.noConsent}`);
await h.until(menu, h.sceneLoaded('mainMenu'), 'the menu', 60000);
await menu.waitForTimeout(11000);
show('game at the menu', await summary(menu));
await context.close();
game.close();
peer.close();
