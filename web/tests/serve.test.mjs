// The bundle server: only files inside the folder it serves, also through symbolic links.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { serve } from '../serve.mjs';

test('a symbolic link out of the served folder is not followed', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'icestand-serve-'));
  const outside = fs.mkdtempSync(path.join(os.tmpdir(), 'icestand-outside-'));
  fs.writeFileSync(path.join(dir, 'own.json'), '{"own": 1}');
  fs.writeFileSync(path.join(outside, 'secret.json'), '{"secret": 1}');
  fs.symlinkSync(path.join(outside, 'secret.json'), path.join(dir, 'link.json'));
  fs.symlinkSync(outside, path.join(dir, 'elsewhere'));
  fs.symlinkSync(path.join(dir, 'own.json'), path.join(dir, 'alias.json'));
  const server = await serve(dir, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    const status = async (name) => (await fetch(base + name)).status;
    assert.equal(await status('own.json'), 200);
    assert.equal(await status('alias.json'), 200);  // a link that stays inside is fine
    assert.equal(await status('link.json'), 404);
    assert.equal(await status('elsewhere/secret.json'), 404);
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(outside, { recursive: true, force: true });
  }
});
