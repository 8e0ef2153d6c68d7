// Serves the web bundle on loopback, the precompressed copy the browser takes (brotli, gzip)
// with the file's own type:  node web/serve.mjs DIR [PORT]   (PORT 0: any free one)
// A file whose name carries its content's hash is kept by the browser for good (immutable); the
// page and the rest are revalidated on every visit, by their ETag (a 304 with no body).
// `onRequest` (for tests) hears each request: its path, status and the bytes of its body.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
};

const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

// The ETag of a file's bytes, kept while the file is unchanged.
const tags = new Map();
function etagOf(file) {
  const st = fs.statSync(file);
  const known = tags.get(file);
  if (known && known.mtimeMs === st.mtimeMs && known.size === st.size) return known.tag;
  const tag = `"${createHash('sha256').update(fs.readFileSync(file)).digest('base64url').slice(0, 22)}"`;
  tags.set(file, { mtimeMs: st.mtimeMs, size: st.size, tag });
  return tag;
}

export function serve(dir, port = 0, host = '127.0.0.1', onRequest = null) {
  const root = path.resolve(dir);
  const realRoot = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    if (onRequest) {
      const head = res.writeHead.bind(res);
      res.writeHead = (status, ...rest) => {
        const headers = rest[rest.length - 1] || {};
        onRequest({ path: req.url, status, bytes: Number(headers['Content-Length'] || 0), encoding: headers['Content-Encoding'] });
        return head(status, ...rest);
      };
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    const type = TYPES[path.extname(file)];
    // Only the bundle's own files, never a path outside it, also not through a symbolic link.
    let real = null;
    try { real = fs.realpathSync(file); } catch {}
    if (!file.startsWith(root + path.sep) || !type || !real || !real.startsWith(realRoot + path.sep) ||
        !fs.statSync(real).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    const cache = HASHED.test(real) ? 'public, max-age=31536000, immutable' : 'no-cache';
    const headers = { 'Content-Type': type, 'Cache-Control': cache, Vary: 'Accept-Encoding' };
    let body = real;
    for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${enc}\\b`).test(accepts) && fs.existsSync(real + ext) &&
          fs.realpathSync(real + ext).startsWith(realRoot + path.sep)) {
        body = real + ext;
        headers['Content-Encoding'] = enc;
        break;
      }
    }
    // One tag per encoding of the file: a cache holds what it was sent.
    headers.ETag = etagOf(body);
    if (String(req.headers['if-none-match'] || '').split(/,\s*/).includes(headers.ETag)) {
      res.writeHead(304, { ETag: headers.ETag, 'Cache-Control': cache, Vary: 'Accept-Encoding' }).end();
      return;
    }
    headers['Content-Length'] = fs.statSync(body).size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = 'build/web', port = '8017'] = process.argv.slice(2);
  const server = await serve(dir, Number(port));
  const { port: p } = server.address();
  console.log(`Serving ${dir} at http://127.0.0.1:${p}/  (Ctrl+C stops)`);
}
