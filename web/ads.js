// The page's side of the game's web ad network (engine/platform/web/PageAdNetwork.cpp): loads
// the game-ads placement API's script once ads start, runs each ad break, and hands every
// callback to the game at once. beforeAd pauses and mutes the game before it returns.
(function () {
  // The numbers the game reads them by.
  const EVENTS = ['ready', 'failed', 'beforeAd', 'afterAd', 'beforeReward', 'adDismissed', 'adViewed', 'adBreakDone'];
  const send = (id, event, text) => {
    if (!Module.calledRun) return;
    const s = String(text || ''), size = lengthBytesUTF8(s) + 1, ptr = _malloc(size);
    stringToUTF8(s, ptr, size);
    try { Module._icestand_web_ad(id, EVENTS.indexOf(event), ptr); } finally { _free(ptr); }
  };
  const offers = {};  // a 'reward' break's show function, by break id

  Module.icestandAds = {
    // The API's own loader: its queue first, then its script with the publisher's id.
    start: (client, src, testAds, childDirected, readySeconds) => {
      let settled = false, timer = 0;
      const settle = (event, text) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        send(0, event, text);
      };
      window.adsbygoogle = window.adsbygoogle || [];
      window.adBreak = window.adConfig = function (o) { window.adsbygoogle.push(o); };
      // A child's ads: child-directed treatment and no personalisation.
      if (childDirected) window.adsbygoogle.requestNonPersonalizedAds = 1;
      const script = document.createElement('script');
      script.async = true;
      script.crossOrigin = 'anonymous';
      script.src = src + (src.includes('?') ? '&' : '?') + 'client=' + encodeURIComponent(client);
      script.setAttribute('data-ad-client', client);
      if (testAds) script.setAttribute('data-adbreak-test', 'on');
      if (childDirected) script.setAttribute('data-tag-for-child-directed-treatment', '1');
      script.onerror = () => settle('failed', 'the ad script did not load (blocked or offline)');
      timer = setTimeout(() => settle('failed', `the ad API was not ready after ${readySeconds} s`), readySeconds * 1000);
      document.head.appendChild(script);
      window.adConfig({ preloadAdBreaks: 'on', sound: 'on', onReady: () => settle('ready') });
    },

    adBreak: (id, type, name) => {
      const audio = () => Module.SDL2 && Module.SDL2.audioContext;
      const placement = {
        type, name,
        beforeAd: () => {
          Module.icestandAdShowing = true;
          const a = audio();
          if (a) a.suspend().catch(() => {});
          send(id, 'beforeAd');
        },
        afterAd: () => {
          Module.icestandAdShowing = false;
          if (Module.icestandSyncAudio) Module.icestandSyncAudio();  // unless the page is hidden or sideways
          send(id, 'afterAd');
        },
        adBreakDone: (info) => {
          delete offers[id];
          send(id, 'adBreakDone', (info && info.breakStatus) || 'other');
        },
      };
      if (type === 'reward') {
        placement.beforeReward = (showAdFn) => { offers[id] = showAdFn; send(id, 'beforeReward'); };
        placement.adDismissed = () => send(id, 'adDismissed');
        placement.adViewed = () => send(id, 'adViewed');
      }
      try {
        window.adBreak(placement);
      } catch (e) {
        setTimeout(() => send(id, 'adBreakDone', 'error'), 0);
      }
    },

    showReward: (id) => {
      const show = offers[id];
      delete offers[id];
      if (show) show();
      else setTimeout(() => send(id, 'adBreakDone', 'notReady'), 0);
    },
  };
})();
