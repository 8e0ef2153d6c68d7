// Puts the page around the game's module in the bundle folder:
//   node web/bundle.mjs OUT ART_DIR RSVG_CONVERT [AD_CLIENT AD_TEST_ADS AD_SCRIPT]
//                                                  sprites.json, icons, page (with its ad
//                                                  settings), manifest, service worker, and a
//                                                  .gz and .br of every file
//   node web/bundle.mjs --report OUT               the size of every file and of the whole
// Every file but the page and the service worker ships under a name that carries a hash of its
// content (icestand.<hash>.wasm): a server may keep those forever (immutable), and the page,
// which names them, is what changes with an update.
import { createHash } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const here = path.dirname(new URL(import.meta.url).pathname);
const BUDGET_GZIP = 1.5 * 1024 * 1024;
// What the page needs, by the names the build writes; the bundle ships them hashed.
const BUILT = ['icestand.js', 'icestand.wasm', 'icestand.data', 'sprites.json', 'icon-192.png', 'icon-512.png',
  'manifest.webmanifest'];  // the manifest after the icons it names
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

const contentHash = (data) => createHash('sha256').update(data).digest('hex').slice(0, 12);
const hashedName = (name, data) => name.replace(/(\.[a-z]+)$/, `.${contentHash(data)}$1`);

// The shipped files: the page, its worker, and the hashed copies the page names.
function shipped(out) {
  const names = JSON.parse(fs.readFileSync(path.join(out, 'files.json'), 'utf8'));
  return ['index.html', 'sw.js', ...BUILT.map((f) => names[f])];
}

function walk(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

// Every SVG source by sprite key ("group/name"), spaces between tags squeezed out, and the keys
// the first scene of the build (and the prefabs it copies) names: the page decodes those first.
function packSprites(artDir, out) {
  const pack = {};
  for (const file of walk(artDir).filter((f) => f.endsWith('.svg')).sort()) {
    const key = path.relative(artDir, file).replace(/\\/g, '/').replace(/\.svg$/, '');
    pack[key] = fs.readFileSync(file, 'utf8').replace(/>\s+</g, '><').trim();
  }
  const scenes = path.join(here, '..', 'scenes');
  const build = JSON.parse(fs.readFileSync(path.join(scenes, 'build.json'), 'utf8').replace(/^\s*\/\/.*$/gm, ''));
  const texts = [fs.readFileSync(path.join(scenes, `${build.scenes[0]}.json`), 'utf8')];
  for (const f of fs.readdirSync(path.join(scenes, 'prefabs'))) texts.push(fs.readFileSync(path.join(scenes, 'prefabs', f), 'utf8'));
  const named = new Set(texts.flatMap((t) => [...t.matchAll(/"([a-z_0-9]+\/[a-z_0-9]+)"/g)].map((m) => m[1])));
  fs.writeFileSync(path.join(out, 'sprites.json'), JSON.stringify({ first: Object.keys(pack).filter((k) => named.has(k)), pack }));
}

// The app icon: the loading screen's cone on the menu's pink, square.
function makeIcons(artDir, out, rsvg) {
  const cone = fs.readFileSync(path.join(artDir, 'menu/loading_cone.svg'), 'utf8');
  const inner = cone.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
  const viewBox = /viewBox="([^"]+)"/.exec(cone)[1];
  const icon = `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">` +
    `<rect width="512" height="512" fill="#FFE6F1"/>` +
    `<svg x="96" y="56" width="320" height="400" viewBox="${viewBox}">${inner}</svg></svg>`;
  const source = path.join(out, 'icon.svg');
  fs.writeFileSync(source, icon);
  for (const size of [192, 512]) {
    const r = spawnSync(rsvg, ['--format=png', '-w', String(size), '-h', String(size), '-o',
      path.join(out, `icon-${size}.png`), source], { stdio: 'inherit' });
    if (r.status !== 0) throw new Error(`rsvg-convert failed for icon-${size}.png`);
  }
  fs.rmSync(source);
}

// The build's ad settings, in the page itself: the publisher's client id (empty: the game's own
// test ads), whether the API serves test ads, and where its script is.
export const AD_SCRIPT = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
export function adSettings(client = '', testAds = 'ON', script = '') {
  const on = /^(on|yes|true|1)$/i.test(testAds);
  return { client: client.trim(), testAds: on, script: script.trim() || AD_SCRIPT };
}
export function pageWithAdSettings(html, settings) {
  const json = JSON.stringify(settings).replace(/</g, '\\u003c');
  const page = html.replace(/(<script id="ad-settings" type="application\/json">)[^<]*(<\/script>)/, `$1${json}$2`);
  if (page === html && !html.includes(json)) throw new Error('index.html has no ad-settings element');
  return page;
}

// Hashed copies of the built files (the manifest naming the hashed icons), the page (`html`) naming them
// (and telling the game's loader where each went), the old copies removed. Writes files.json,
// the map from built name to shipped name.
function hashFiles(out, html) {
  const names = {};
  for (const f of BUILT) {
    let data = fs.readFileSync(path.join(out, f));
    if (f === 'manifest.webmanifest')
      data = Buffer.from(data.toString('utf8').replace(/icon-(\d+)\.png/g, (m) => names[m] || m));
    names[f] = hashedName(f, data);
    fs.writeFileSync(path.join(out, names[f]), data);
  }
  const current = new Set(Object.values(names));
  for (const f of fs.readdirSync(out))
    if (HASHED.test(f.replace(/\.(gz|br)$/, '')) && !current.has(f.replace(/\.(gz|br)$/, ''))) fs.rmSync(path.join(out, f));
  const loader = { 'icestand.wasm': names['icestand.wasm'], 'icestand.data': names['icestand.data'],
    'sprites.json': names['sprites.json'] };
  let page = html;
  for (const f of ['icestand.js', 'manifest.webmanifest', 'icon-192.png'])
    page = page.split(`"${f}"`).join(`"${names[f]}"`);
  const where = `<script>var Module = { icestandFiles: ${JSON.stringify(loader)},\n` +
    `  locateFile: function (name, dir) { return (dir || '') + (Module.icestandFiles[name] || name); } };</script>\n`;
  page = page.replace(`<script src="${names['icestand.js']}"`, `${where}<script src="${names['icestand.js']}"`);
  fs.writeFileSync(path.join(out, 'index.html'), page);
  fs.writeFileSync(path.join(out, 'files.json'), JSON.stringify(names, null, 1));
}

// The worker keeps exactly the shipped files; its version changes with any of them.
function writeWorker(out) {
  const files = shipped(out).filter((f) => f !== 'sw.js');
  const hash = createHash('sha256');
  for (const f of files) hash.update(fs.readFileSync(path.join(out, f)));
  const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
    .replace('__VERSION__', hash.digest('hex').slice(0, 16))
    // The large icon only the browser's install prompt asks for (it fetches it itself then).
    .replace('__FILES__', JSON.stringify(['./', ...files.filter((f) => f !== 'index.html' && !f.startsWith('icon-512.'))]));
  fs.writeFileSync(path.join(out, 'sw.js'), worker);
}

function precompress(out) {
  for (const f of shipped(out)) {
    const data = fs.readFileSync(path.join(out, f));
    fs.writeFileSync(path.join(out, f + '.gz'), zlib.gzipSync(data, { level: 9 }));
    fs.writeFileSync(path.join(out, f + '.br'), zlib.brotliCompressSync(data, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
    }));
  }
}

function report(out) {
  const kb = (n) => (n / 1024).toFixed(1).padStart(8);
  let raw = 0, gz = 0, br = 0;
  console.log(`${'file'.padEnd(34)}      raw KB  gzip KB  brotli KB`);
  for (const f of shipped(out)) {
    const size = (ext) => fs.statSync(path.join(out, f + ext)).size;
    raw += size(''); gz += size('.gz'); br += size('.br');
    console.log(`${f.padEnd(34)} ${kb(size(''))} ${kb(size('.gz'))} ${kb(size('.br'))}`);
  }
  console.log(`${'whole bundle'.padEnd(34)} ${kb(raw)} ${kb(gz)} ${kb(br)}`);
  const ok = gz <= BUDGET_GZIP;
  console.log(`gzip budget ${kb(BUDGET_GZIP).trim()} KB: ${ok ? 'within' : 'OVER'} (${(100 * gz / BUDGET_GZIP).toFixed(0)}%)`);
  return ok;
}

const [first, ...rest] = import.meta.url === `file://${process.argv[1]}` ? process.argv.slice(2) : [];
if (first === '--report') {
  process.exit(report(rest[0]) ? 0 : 1);
} else if (first) {
  const [artDir, rsvg, adClient, adTest, adScript] = rest;
  const out = first;
  packSprites(artDir, out);
  makeIcons(artDir, out, rsvg);
  fs.copyFileSync(path.join(here, 'manifest.webmanifest'), path.join(out, 'manifest.webmanifest'));
  const html = fs.readFileSync(path.join(here, 'index.html'), 'utf8');
  hashFiles(out, pageWithAdSettings(html, adSettings(adClient, adTest, adScript)));
  writeWorker(out);
  precompress(out);
}
