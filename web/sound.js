// The page's sound: the game's sound events played with the Web Audio API. The game tells
// window.houseEscapeSound which files its sounds are (src/web/page_sound.cpp); their bytes
// are fetched once the page has drawn its first frame, and decoded once audio may start:
// browsers let a page start audio only after the player's first press or key. While the
// page is hidden the audio is suspended. A browser that cannot play audio leaves the game
// silent, with one line in the console.
'use strict';

(function () {
  const FIRST_FRAME_MARK = 'house-escape:first-frame';
  const AudioContextType = window.AudioContext || window.webkitAudioContext;

  const files = [];          // every file of the game's sound table, relative to the page
  const bytes = new Map();   // file -> ArrayBuffer, fetched after the first frame
  const buffers = new Map(); // file -> AudioBuffer, decoded once the context runs
  const playing = new Set(); // effect sources still sounding
  const state = { unlocked: false, silentBecause: null, loaded: 0, decoded: 0, played: 0, failures: [],
    fetchedAfterFirstFrame: false };
  let context = null, musicGain = null, effectsGain = null;
  let music = null;          // { file, source, gain }
  let wantedMusic = null;    // { file, fadeMs }: asked for before its sound was decoded
  let volumes = { music: 0.3, effects: 0.6 };
  let fetching = false;

  function silent(why) {
    if (state.silentBecause) return;
    state.silentBecause = why;
    console.info('house-escape: sound: ' + why + '; the game plays silently');
  }

  function failed(file, why) {
    state.failures.push(file + ': ' + why);
    console.warn('house-escape: sound: cannot play ' + file + ' (' + why + ')');
  }

  // ---- loading

  function fetchAll() {
    if (fetching || files.length === 0) return;
    fetching = true;
    state.fetchedAfterFirstFrame = !!(window.houseEscape && window.houseEscape.firstFrame) ||
      performance.getEntriesByName(FIRST_FRAME_MARK).length > 0;
    for (const file of files) {
      fetch(file)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error('HTTP ' + r.status))))
        .then((data) => {
          bytes.set(file, data);
          state.loaded += 1;
          decode(file);
        })
        .catch((e) => failed(file, e.message || String(e)));
    }
  }

  function decode(file) {
    if (!context || !bytes.has(file) || buffers.has(file)) return;
    const data = bytes.get(file);
    bytes.delete(file);
    context.decodeAudioData(data).then((buffer) => {
      buffers.set(file, buffer);
      state.decoded += 1;
      if (wantedMusic && wantedMusic.file === file) startWanted();
    }, (e) => failed(file, 'cannot decode: ' + (e && e.message ? e.message : e)));
  }

  function afterFirstFrame(then) {
    if (window.houseEscape && window.houseEscape.firstFrame) return then();
    if (performance.getEntriesByName(FIRST_FRAME_MARK).length > 0) return then();
    if (typeof PerformanceObserver !== 'function') return window.addEventListener('load', then, { once: true });
    const watch = new PerformanceObserver((list) => {
      if (list.getEntriesByName(FIRST_FRAME_MARK).length === 0) return;
      watch.disconnect();
      then();
    });
    watch.observe({ entryTypes: ['mark'] });
  }

  // ---- starting audio on the first press or key

  function unlock() {
    if (state.unlocked || state.silentBecause) return;
    if (!AudioContextType) return silent('this browser has no Web Audio');
    try {
      context = context || new AudioContextType();
    } catch (e) {
      return silent('audio cannot start (' + e.message + ')');
    }
    musicGain = context.createGain();
    effectsGain = context.createGain();
    musicGain.connect(context.destination);
    effectsGain.connect(context.destination);
    applyVolumes();
    state.unlocked = true;
    context.resume().then(() => {
      for (const file of Array.from(bytes.keys())) decode(file);
      startWanted();
    }, (e) => silent('audio cannot start (' + (e && e.message ? e.message : e) + ')'));
  }
  for (const type of ['pointerdown', 'keydown', 'touchend']) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  }

  document.addEventListener('visibilitychange', () => {
    if (!context || !state.unlocked) return;
    if (document.hidden) {
      context.suspend();
    } else {
      // The game asks for its music back at once, before the audio runs again.
      context.resume().then(startWanted);
    }
  });

  // ---- playing

  function ready() {
    return context && state.unlocked && context.state === 'running';
  }

  function applyVolumes() {
    if (!context) return;
    const now = context.currentTime;
    musicGain.gain.setTargetAtTime(volumes.music, now, 0.05);
    effectsGain.gain.setTargetAtTime(volumes.effects, now, 0.05);
  }

  // The music asked for while audio could not play yet, once it can.
  function startWanted() {
    if (wantedMusic) startMusic(wantedMusic.file, wantedMusic.fadeMs);
  }

  function startMusic(file, fadeMs) {
    wantedMusic = { file, fadeMs };
    if (!ready() || !buffers.has(file)) return;
    if (music && music.file === file) return;
    // The last loop fades out under the new one rather than stopping on a step.
    stopMusic(Math.min(Math.max(fadeMs, 1), 600));
    const source = context.createBufferSource();
    source.buffer = buffers.get(file);
    source.loop = true;  // sample-exact: the files are made to join
    const gain = context.createGain();
    const now = context.currentTime;
    gain.gain.setValueAtTime(0, now);
    gain.gain.linearRampToValueAtTime(1, now + Math.max(fadeMs, 1) / 1000);
    source.connect(gain).connect(musicGain);
    source.start();
    music = { file, source, gain };
    wantedMusic = null;
    state.played += 1;
  }

  function stopMusic(fadeMs) {
    wantedMusic = null;
    if (!music) return;
    const { source, gain } = music;
    music = null;
    const now = context.currentTime;
    gain.gain.cancelScheduledValues(now);
    gain.gain.setValueAtTime(gain.gain.value, now);
    gain.gain.linearRampToValueAtTime(0, now + Math.max(fadeMs, 1) / 1000);
    source.stop(now + Math.max(fadeMs, 1) / 1000 + 0.02);
  }

  window.houseEscapeSound = {
    // The game's sound table, once at start.
    setFiles(list) {
      for (const f of list) if (f && !files.includes(f)) files.push(f);
      afterFirstFrame(fetchAll);
    },
    play(file) {
      if (!ready()) return;
      const buffer = buffers.get(file);
      if (!buffer) return;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(effectsGain);
      playing.add(source);
      source.onended = () => playing.delete(source);
      source.start();
      state.played += 1;
    },
    music: startMusic,
    stopMusic,
    stopAll() {
      wantedMusic = null;
      for (const source of playing) source.stop();
      playing.clear();
      if (music) {
        music.source.stop();
        music = null;
      }
    },
    setVolumes(musicLevel, effectsLevel) {
      volumes = { music: musicLevel, effects: effectsLevel };
      applyVolumes();
    },
    // For tests: how the sound stands.
    state() {
      return Object.assign({ context: context ? context.state : 'none', music: music ? music.file : null,
        files: files.length }, state);
    },
  };
})();
