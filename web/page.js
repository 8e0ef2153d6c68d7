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
  // needs the sprite, at the density of the screen. The first scene's few are decoded before
  // main; the rest after it, and a scene load waits for them
  // (the current scene plays on meanwhile), so no scene shows a picture that is not ready.
  // (Written without destructuring or async functions: emcc's own JS tools read this file.)
  const sprites = {};    // key -> decoded image
  const sources = {};    // key -> SVG text, until decoded
  const sizes = {};      // key -> [width, height] from the SVG's own attributes
  let waiting = 0;       // sources not decoded yet
  Module.icestandSprites = sprites;
  const decode = (key) => new Promise((resolve) => {
    const image = new Image();
    const done = () => {
      delete sources[key];
      if (--waiting === 0) performance.mark('icestand-sprites-all');
      resolve();
    };
    image.onload = () => { sprites[key] = image; done(); };
    image.onerror = () => { console.warn('Cannot read sprite ' + key); done(); };
    image.src = URL.createObjectURL(new Blob([sources[key]], { type: 'image/svg+xml' }));
  });
  const spritesRead = fetch((Module.icestandFiles || {})['sprites.json'] || 'sprites.json').then((response) => response.json()).then((file) => {
    for (const key of Object.keys(file.pack)) {
      const text = file.pack[key];
      const w = /<svg[^>]*\swidth="([\d.]+)"/.exec(text), h = /<svg[^>]*\sheight="([\d.]+)"/.exec(text);
      sources[key] = text;
      sizes[key] = [w ? Number(w[1]) : 100, h ? Number(h[1]) : 100];
      ++waiting;
    }
    Module.icestandLaterSprites = Object.keys(file.pack).filter((key) => file.first.indexOf(key) < 0);
    // The runner on the fixed clock outruns any background work: it starts with every sprite.
    const now = headless ? Object.keys(file.pack) : file.first.filter((key) => key in sources);
    if (headless) Module.icestandLaterSprites = [];
    return Promise.all(now.map(decode));
  });
  // The rest once the first frame is drawn, all asked for at once (the browser decodes them as
  // it can). Earlier, they would hold up everything before it, the data folder's read included.
  const decodeRest = () => (Module.icestandLaterSprites || []).splice(0).forEach(decode);
  Module.icestandFirstFrame = () => setTimeout(decodeRest, 0);
  Module.icestandSpritesReady = () => waiting === 0;
  let raster = null;
  Module.icestandRasterize = (key, scale, widthPtr, heightPtr, pixelsPtr) => {
    // Without a pixel pointer: only the size at that scale; with one: the pixels at the size given.
    if (!pixelsPtr) {
      const size = sizes[key];
      if (!size) return 0;
      HEAP32[widthPtr >> 2] = Math.max(1, Math.round(size[0] * scale));
      HEAP32[heightPtr >> 2] = Math.max(1, Math.round(size[1] * scale));
      return 1;
    }
    const image = sprites[key];
    if (!image) return 0;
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

  // A hidden page, or a phone held sideways (a card asks to turn it upright), pauses the game
  // and its audio.
  const turnCard = document.getElementById('turn');
  const sideways = window.matchMedia('(orientation: landscape) and (pointer: coarse)');
  let shownState = null;
  // The audio plays while the game is shown and no ad runs (ads.js calls this as one ends).
  Module.icestandSyncAudio = () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (shownState !== false && !Module.icestandAdShowing) {
      if (audio.state === 'suspended') audio.resume().catch(() => {});
    } else if (audio.state === 'running') audio.suspend().catch(() => {});
  };
  const showState = () => {
    const turned = !headless && sideways.matches;
    if (turnCard) turnCard.classList.toggle('shown', turned);
    const shown = !document.hidden && !turned;
    if (!Module.calledRun || headless || shown === shownState) return;
    shownState = shown;
    Module._icestand_web_visible(shown ? 1 : 0);
    Module.icestandSyncAudio();
  };
  document.addEventListener('visibilitychange', showState);
  sideways.addEventListener('change', showState);
  showState();
  // A browser lets audio start only in a gesture that counts as one (a touch's end, not its
  // start; the game's canvas takes the touch, so no mouse event follows it), and SDL asks just
  // once, at the first touch's start: the page asks again at every such gesture.
  for (const gesture of ['touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(gesture, Module.icestandSyncAudio, { capture: true, passive: true });

  // The screen's safe-area insets (a notch, rounded corners, the system's bars) in canvas
  // pixels: the game keeps its screen controls inside them.
  const safe = document.getElementById('safe');
  const sendInsets = () => {
    if (!Module.calledRun || headless || !safe) return;
    const style = getComputedStyle(safe), k = window.devicePixelRatio || 1;
    const px = (side) => (parseFloat(style['padding' + side]) || 0) * k;
    Module._icestand_web_insets(px('Top'), px('Right'), px('Bottom'), px('Left'));
  };
  window.addEventListener('resize', () => { sendInsets(); showState(); });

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

  // For the page's tests: the canvas rectangle of a runner target and the banner's strip.
  Module.icestandTargetRect = (target) => withKey(target, (t) => {
    const out = _malloc(20);
    try {
      return Module._icestand_web_target_rect(t, out) ? Array.from(HEAPF32.subarray(out >> 2, (out >> 2) + 5)) : null;
    } finally { _free(out); }
  });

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

  // The offline copy, once the game runs: the worker then finds every file in the browser's cache.
  const keepOffline = () => {
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('No offline copy: ' + e));
  };
  Module.icestandStarted = () => { sendInsets(); showState(); keepOffline(); };  // the game's loop is about to start
})();
