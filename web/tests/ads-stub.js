// A stand-in for the game-ads placement API's script, served in its place by the browser tests.
// It takes the calls the page queued before it loaded and every later one, records them in
// window.adsStub.calls, marks each callback on the console ("adstub: ...", in order with the
// game's trace lines) and answers as window.adsStubScenario says:
//   ready: false                 never calls onReady
//   next, start: 'fill'|'nofill' an ad of adMs milliseconds, or adBreakDone 'notReady'
//   reward: 'viewed'|'dismissed'|'nofill'
// A new break while a reward offer waits for its show ends that offer with 'ignored'.
(function () {
  const scenario = Object.assign({ ready: true, next: 'fill', start: 'fill', reward: 'viewed', adMs: 1500 },
    window.adsStubScenario || {});
  const script = document.currentScript;
  const calls = [];
  const stub = { calls, script: script && {
    src: script.src, client: script.getAttribute('data-ad-client'), test: script.getAttribute('data-adbreak-test'),
    childDirected: script.getAttribute('data-tag-for-child-directed-treatment'),
  } };
  window.adsStub = stub;
  const mark = (text) => console.log('adstub: ' + text);
  let offer = null;  // a reward break whose show function is out

  function done(o, format, status) {
    mark(`adBreakDone ${o.type} ${status}`);
    if (o.adBreakDone) o.adBreakDone({ breakType: o.type, breakName: o.name, breakFormat: format, breakStatus: status });
  }
  // The page's audio a moment into the ad and a moment after it.
  const audio = (type, when) => setTimeout(() => {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    calls.push({ audio: { type, when, state: context ? context.state : 'none' } });
  }, 300);
  function play(o, format, then) {
    mark(`beforeAd ${o.type}`);
    if (o.beforeAd) o.beforeAd();
    audio(o.type, 'during');
    setTimeout(() => {
      const status = then ? then() : 'viewed';
      mark(`afterAd ${o.type}`);
      if (o.afterAd) o.afterAd();
      audio(o.type, 'after');
      done(o, format, status);
    }, scenario.adMs);
  }

  function adConfig(o) {
    calls.push({ adConfig: { preloadAdBreaks: o.preloadAdBreaks, sound: o.sound } });
    if (scenario.ready && o.onReady) setTimeout(o.onReady, 50);
  }
  function adBreak(o) {
    calls.push({ adBreak: { type: o.type, name: o.name } });
    mark(`adBreak ${o.type} ${o.name}`);
    if (offer) {
      const pushedAside = offer;
      offer = null;
      done(pushedAside, 'reward', 'ignored');
    }
    if (o.type === 'reward') {
      if (scenario.reward === 'nofill') return setTimeout(() => done(o, 'reward', 'frequencyCapped'), 20);
      setTimeout(() => {
        offer = o;
        mark('beforeReward');
        o.beforeReward(() => {
          if (offer !== o) return;
          offer = null;
          mark('showAdFn');
          play(o, 'reward', () => {
            const viewed = scenario.reward === 'viewed';
            mark(viewed ? 'adViewed' : 'adDismissed');
            viewed ? o.adViewed && o.adViewed() : o.adDismissed && o.adDismissed();
            return viewed ? 'viewed' : 'dismissed';
          });
        });
      }, 20);
      return;
    }
    if (scenario[o.type] !== 'fill') return setTimeout(() => done(o, 'interstitial', 'notReady'), 20);
    setTimeout(() => play(o, 'interstitial'), 20);
  }

  // The page's queue: what it pushed before this script ran, then each push as it comes.
  const queue = window.adsbygoogle || [];
  const take = (o) => (o && 'onReady' in o || o && 'preloadAdBreaks' in o ? adConfig(o) : o && o.type ? adBreak(o) : null);
  const earlier = Array.from(queue);
  window.adsbygoogle = { push: take, requestNonPersonalizedAds: queue.requestNonPersonalizedAds };
  stub.nonPersonalized = queue.requestNonPersonalizedAds;
  earlier.forEach(take);
})();
