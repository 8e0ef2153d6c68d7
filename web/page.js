// The page's side of the web build, run before the game's module starts (emcc --pre-js):
// the query as the game's arguments, the SVG sprites decoded before main, the data folder in
// the browser's persistent file system, and the calls the engine's web backend makes.
(function () {
  const query = new URLSearchParams(location.search);
  // A player's link is outside input: the installed page takes from it only what cannot change
  // the game or what the player agreed to. Scripts, the bot and setting overrides are for
  // development, where the test harness or a development build (ICESTAND_WEB_DEVELOPMENT) says so.
  const development = Module.icestandDevelopment === true || self.icestandDevelopment === true;
  const forPlayers = ['trace', 'record'];
  const ignored = [];
  query.forEach((value, key) => { if (!development && !forPlayers.includes(key)) ignored.push(key); });
  ignored.forEach((key) => query.delete(key));
  if (ignored.length) console.warn('Ignored in the installed page\'s address: ' + ignored.join(', '));
  const switches = { autoplay: '--autoplay', headless: '--headless', trace: null, record: null };
  const valued = { orders: '--orders', seed: '--seed', outcome: '--outcome', machine: '--machine', fps: '--fps',
    'max-seconds': '--max-seconds' };
  const args = [];
  const settings = {};
  let script = null;
  query.forEach((value, key) => {
    if (key in switches) { if (switches[key]) args.push(switches[key]); }
    else if (key in valued) args.push(valued[key], value);
    else if (key === 'script') script = value;
    else settings[key] = value;  // every other key overrides the build setting of that name
  });
  // A script runs on the fixed clock in the headless runner, its trace on the console.
  const headless = script !== null || args.includes('--headless');
  // `?record`: the session goes to the page's store, a file for each start (UTC time).
  if (query.has('record') && !headless)
    args.push('--record', '/data/recordings/session-' + new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15) + '.script');
  if (script !== null) args.push('--script', '/run/script.txt', '--trace', '/dev/stdout');
  if (headless && script === null && !query.has('max-seconds')) args.push('--max-seconds', '3600');
  if (headless && !args.includes('--headless')) args.unshift('--headless');
  if (headless && Object.keys(settings).length) args.push('--settings', '/run/settings.json');

  const canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', (e) => e.preventDefault());
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  const status = document.getElementById('status');

  Module.arguments = args;
  Module.canvas = canvas;
  Module.icestandSettings = settings;
  Module.icestandTrace = query.has('trace');
  // The build's ad settings, written into the page by the bundle (never from the query).
  const adSettings = document.getElementById('ad-settings');
  try { Module.icestandAdSettings = adSettings ? JSON.parse(adSettings.textContent) : {}; }
  catch (e) { Module.icestandAdSettings = {}; console.warn('Cannot read the page\'s ad settings: ' + e); }
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
  Module.setStatus = (text) => { if (status) status.textContent = text ? 'Loading…' : ''; };
  Module.onAbort = (what) => { if (status) status.textContent = 'The game stopped: ' + what; };

  // Sprites: one file of SVG sources, each decoded into an image the engine rasterizes when it
  // needs the sprite, at the density of the screen.
  const sprites = {};
  Module.icestandSprites = sprites;
  // Fetched from the start; each image is read (not yet drawn) before main.
  // (Written without destructuring or async functions: emcc's own JS tools read this file.)
  const spritesRead = fetch('sprites.json').then((response) => response.json()).then((pack) =>
    Promise.all(Object.keys(pack).map((key) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => { sprites[key] = image; resolve(); };
      image.onerror = () => { console.warn('Cannot read sprite ' + key); resolve(); };
      image.src = URL.createObjectURL(new Blob([pack[key]], { type: 'image/svg+xml' }));
    }))));
  let raster = null;
  Module.icestandRasterize = (key, scale, widthPtr, heightPtr, pixelsPtr) => {
    const image = sprites[key];
    if (!image) return 0;
    // Without a pixel pointer: only the size at that scale; with one: the pixels at the size given.
    if (!pixelsPtr) {
      HEAP32[widthPtr >> 2] = Math.max(1, Math.round(image.naturalWidth * scale));
      HEAP32[heightPtr >> 2] = Math.max(1, Math.round(image.naturalHeight * scale));
      return 1;
    }
    const w = HEAP32[widthPtr >> 2], h = HEAP32[heightPtr >> 2];
    raster = raster || document.createElement('canvas').getContext('2d', { willReadFrequently: true });
    raster.canvas.width = w;
    raster.canvas.height = h;
    raster.clearRect(0, 0, w, h);
    raster.drawImage(image, 0, 0, w, h);
    const data = raster.getImageData(0, 0, w, h).data;
    const ptr = _malloc(data.length);
    HEAPU8.set(data, ptr);
    HEAP32[widthPtr >> 2] = w;
    HEAP32[heightPtr >> 2] = h;
    HEAP32[pixelsPtr >> 2] = ptr;
    return 1;
  };

  // Pictures from outside (cross-promotion), decoded by the browser off the page's thread. The
  // game has checked them first (PNG or JPEG, within its size limits); a worker of ours decodes
  // them, reads their pixels through an OffscreenCanvas and, for a JPEG the game caches, encodes
  // a PNG; the page writes what comes back into the game's memory between frames. Without a
  // worker or an OffscreenCanvas the game decodes them itself. (The worker runs this function's
  // own text.)
  function decodePictures(scope) {
    scope.onmessage = function (e) {
      const m = e.data;
      createImageBitmap(new Blob([m.bytes], { type: m.type }), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
        .then(function (bitmap) {
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const g = canvas.getContext('2d', { willReadFrequently: true });
          g.drawImage(bitmap, 0, 0);
          bitmap.close();
          const pixels = g.getImageData(0, 0, canvas.width, canvas.height).data.buffer;
          const png = m.png ? canvas.convertToBlob({ type: 'image/png' }).then(function (b) { return b.arrayBuffer(); }) : null;
          return Promise.resolve(png).then(function (encoded) {
            scope.postMessage({ id: m.id, width: canvas.width, height: canvas.height, pixels: pixels, png: encoded },
              encoded ? [pixels, encoded] : [pixels]);
          });
        })
        .catch(function (err) { scope.postMessage({ id: m.id, error: String((err && err.message) || err) }); });
    };
  }
  let pictures = null;
  const picturesPending = new Set();
  const pictureDone = (id, error) => {
    picturesPending.delete(id);
    if (!error) return void Module._icestand_web_picture_done(id, 0);
    withKey(error, (text) => Module._icestand_web_picture_done(id, text));
  };
  const pictureArrived = (m) => {
    if (!picturesPending.has(m.id)) return;
    if (m.error !== undefined) return void pictureDone(m.id, m.error);
    // The rooms are the game's; its memory may grow to make them, so the heap is read after.
    const at = Module._icestand_web_picture_pixels(m.id, m.width, m.height);
    if (!at) return void pictureDone(m.id, 'decoded to ' + m.width + ' x ' + m.height + ' pixels');
    HEAPU8.set(new Uint8Array(m.pixels), at);
    const to = m.png ? Module._icestand_web_picture_png(m.id, m.png.byteLength) : 0;
    if (to) HEAPU8.set(new Uint8Array(m.png), to);
    pictureDone(m.id, null);
  };
  Module.icestandDecodePicture = (id, ptr, size, jpeg, wantPng) => {
    if (!pictures) {
      if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined' || typeof createImageBitmap === 'undefined') return 0;
      try {
        pictures = new Worker(URL.createObjectURL(new Blob(['(' + decodePictures + ')(self);'], { type: 'text/javascript' })));
      } catch (e) {
        console.warn('Pictures are decoded on the page\'s thread: ' + e);
        return 0;
      }
      pictures.onmessage = (e) => pictureArrived(e.data);
      pictures.onerror = (e) => Array.from(picturesPending).forEach((p) => pictureDone(p, 'the picture decoder stopped: ' + (e.message || 'an error')));
    }
    picturesPending.add(id);
    const bytes = HEAPU8.slice(ptr, ptr + size);
    pictures.postMessage({ id: id, bytes: bytes.buffer, type: jpeg ? 'image/jpeg' : 'image/png', png: !!wantPng }, [bytes.buffer]);
    return 1;
  };

  // The data folder (preferences) in IndexedDB: read in before main, written back after writes.
  const dataDir = '/data';
  let syncing = false, again = false;
  Module.icestandSyncFiles = () => {
    if (syncing) return void (again = true);
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('Cannot store the data folder: ' + err);
      if (again) { again = false; Module.icestandSyncFiles(); }
      else if (Module.icestandSynced) Module.icestandSynced();
    });
  };

  // (The data package's own loader is already in the list: add to it.)
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    ENV.ICESTAND_DATA_DIR = dataDir;
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    FS.mkdir('/run');
    if (script !== null) FS.writeFile('/run/script.txt', script);
    FS.writeFile('/run/settings.json', JSON.stringify(settings));
    addRunDependency('icestand-data');
    FS.syncfs(true, (err) => {
      if (err) console.warn('Cannot read the data folder: ' + err);
      removeRunDependency('icestand-data');
    });
    addRunDependency('icestand-sprites');
    spritesRead.catch((e) => console.warn('Cannot load sprites: ' + e)).finally(() => {
      performance.mark('icestand-sprites');
      removeRunDependency('icestand-sprites');
    });
  });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => { if (headless) console.log('icestand: run over'); });

  // The screen stays awake while the game asks for it (and comes back after the page is shown).
  let wakeLock = null, wantAwake = false;
  Module.icestandWakeLock = (on) => {
    wantAwake = on;
    if (!('wakeLock' in navigator)) return;
    if (on && !wakeLock && !document.hidden) {
      navigator.wakeLock.request('screen').then((lock) => {
        wakeLock = lock;
        lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
        if (!wantAwake) Module.icestandWakeLock(false);
      }).catch(() => {});
    } else if (!on && wakeLock) {
      const lock = wakeLock;
      wakeLock = null;
      lock.release().catch(() => {});
    }
  };

  // A hidden page pauses the game and its audio.
  document.addEventListener('visibilitychange', () => {
    if (!Module.calledRun || headless) return;
    Module._icestand_web_visible(document.hidden ? 0 : 1);
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && document.hidden) audio.suspend().catch(() => {});
    else if (audio && !Module.icestandAdShowing) audio.resume().catch(() => {});
  });

  // The Android back gesture: a history entry of ours that the back key takes, then put back.
  if (!headless) {
    history.pushState({ icestand: true }, '');
    window.addEventListener('popstate', () => {
      if (Module.calledRun) Module._icestand_web_back();
      history.pushState({ icestand: true }, '');
    });
  }

  // The game's preference store, for the page (integers by key, as the game keeps them).
  const withKey = (key, call) => {
    const size = lengthBytesUTF8(key) + 1, ptr = _malloc(size);
    stringToUTF8(key, ptr, size);
    try { return call(ptr); } finally { _free(ptr); }
  };
  Module.icestandPrefs = {
    get: (key, fallback) => withKey(key, (k) => Module._icestand_web_pref_get(k, fallback | 0)),
    set: (key, value) => withKey(key, (k) => Module._icestand_web_pref_set(k, value | 0)),
  };

  Module.icestandOpenUrl = (url) => {
    if (/^https?:\/\//i.test(url)) window.open(url, '_blank', 'noopener');
  };

  // Recordings (`?record`, or the input kept in memory written out) live in the page's store, in
  // the data folder's recordings/; they leave the device only when the player saves one.
  const recordings = dataDir + '/recordings';
  Module.icestandRecordings = {
    list: () => { try { return FS.readdir(recordings).filter((n) => n.endsWith('.script')).sort(); } catch { return []; } },
    read: (name) => FS.readFile(recordings + '/' + name, { encoding: 'utf8' }),
    // Offered as a download (the script, then its trace or log beside it where there is one).
    download: (name) => {
      const base = name.replace(/\.script$/, '');
      for (const file of [name, base + '.trace.jsonl', base + '.log']) {
        let text;
        try { text = FS.readFile(recordings + '/' + file, { encoding: 'utf8' }); } catch { continue; }
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
        link.download = file;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
      }
    },
    // The input kept in memory, written out now: its file name, or '' when nothing was written.
    saveRing: () => {
      const path = UTF8ToString(Module._icestand_web_save_ring());
      return path ? path.slice(recordings.length + 1) : '';
    },
  };
  // While recording, a small control saves the recording so far as a download.
  if (query.has('record') && !headless) {
    const save = document.getElementById('save-recording');
    if (save) {
      save.hidden = false;
      save.addEventListener('click', () => {
        const list = Module.icestandRecordings.list();
        if (list.length) Module.icestandRecordings.download(list[list.length - 1]);
      });
    }
  }

  // Quit leaves a page that says so and can start again.
  Module.icestandQuitPage = () => {
    canvas.style.display = 'none';
    document.getElementById('quit').hidden = false;
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('No offline copy: ' + e));
})();
