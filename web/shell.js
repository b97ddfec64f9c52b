// The page's frame around the game (page.js plays it): one tab of the page plays at a
// time, the service worker that keeps the game for offline play, the screen kept on
// during a run, the phone held upright, what the page's storage allows, the walkthrough
// opened from the player's own click, and a fault told on a clean screen.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const canvas = byId('stage');
  const { N_, show } = window.houseEscapeTexts;

  // ---- a fault, or the end of the game: one sentence and a button to reload
  function showFault(sentence) {
    canvas.hidden = true;
    show(byId('message'), '');
    for (const id of ['tabs', 'notice', 'link']) byId(id).hidden = true;
    show(byId('fault-text'), sentence);
    byId('fault').hidden = false;
    byId('reload').focus();
  }
  byId('reload').addEventListener('click', () => window.location.reload());

  // ---- the phone held upright: the game pauses under a notice until it is turned
  const portrait = window.matchMedia('(orientation: portrait)');
  const coarse = window.matchMedia('(pointer: coarse)');
  const upright = () => portrait.matches && coarse.matches;
  const uprightListeners = [];
  function showUpright() {
    byId('turn').hidden = !upright();
    for (const listener of uprightListeners) listener();
  }
  portrait.addEventListener('change', showUpright);
  coarse.addEventListener('change', showUpright);
  showUpright();

  // ---- the screen kept on while a run is under way in the foreground
  const wake = { wanted: false, lock: null, asking: false };
  async function holdScreen() {
    if (!wake.wanted || wake.lock || wake.asking || document.hidden || !navigator.wakeLock) return;
    wake.asking = true;
    try {
      const lock = await navigator.wakeLock.request('screen');
      lock.addEventListener('release', () => { if (wake.lock === lock) wake.lock = null; });
      if (wake.wanted) wake.lock = lock; else lock.release();
    } catch (e) {
      console.info('house-escape: the screen cannot be kept on here (' + e.message + ')');
    } finally {
      wake.asking = false;
    }
  }
  function keepAwake(on) {
    wake.wanted = on;
    if (on) {
      holdScreen();
    } else if (wake.lock) {
      const lock = wake.lock;
      wake.lock = null;
      lock.release();
    }
  }
  // The browser lets the lock go in the background; it is asked again on coming back.
  document.addEventListener('visibilitychange', () => { if (!document.hidden) holdScreen(); });

  // ---- what the page's storage allows, told once
  function storageState() {
    try {
      if (!window.localStorage) return { kind: 'none' };
      localStorage.getItem('house-escape.probe');
    } catch (e) {
      return { kind: 'none', why: e.name };
    }
    try {
      localStorage.setItem('house-escape.probe', '1');
      localStorage.removeItem('house-escape.probe');
      return { kind: 'ok' };
    } catch (e) {
      return { kind: 'full', why: e.name };
    }
  }
  const STORAGE_NOTICES = {
    none: N_('This browser keeps no saved game for this page: its storage is blocked or switched off for this site. You can play on, but leaving the page loses the run; allow this site to keep data to save it.'),
    full: N_('Your progress cannot be saved in this browser: its storage for this site is full. A saved game already here still continues; free some of the site\'s data to save again.'),
  };
  function tellStorage() {
    const state = storageState();
    const text = STORAGE_NOTICES[state.kind];
    if (!text) return;
    console.warn('house-escape: ' + text + (state.why ? ' (' + state.why + ')' : ''));
    show(byId('notice-text'), text);
    byId('notice').hidden = false;
  }
  byId('notice-ok').addEventListener('click', () => {
    byId('notice').hidden = true;
    canvas.focus({ preventScroll: true });
  });

  // ---- an address to open: at once from the player's own click, else from a button
  // the player clicks (a popup blocker stops a window opened from a timer)
  function openAddress(address) {
    const fromClick = navigator.userActivation ? navigator.userActivation.isActive : false;
    const opened = fromClick ? window.open(address, '_blank') : null;
    if (opened) {
      opened.opener = null;
      return;
    }
    const link = byId('link-open');
    link.href = address;
    show(link, /walkthrough/.test(address) ? N_('Open the walkthrough') : N_('Open the page'));
    byId('link').hidden = false;
    link.focus();
  }
  const closeLink = () => {
    byId('link').hidden = true;
    canvas.focus({ preventScroll: true });
  };
  byId('link-open').addEventListener('click', closeLink);
  byId('link-close').addEventListener('click', closeLink);

  // ---- one tab plays: the first holds a lock; another says so and can take over, which
  // it gets once the first has saved and stopped
  const LOCK = 'house-escape.play';
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('house-escape') : null;
  const tab = { playing: false, release: null, handOver: null };
  function holdTheTab(start) {
    tab.playing = true;
    byId('tabs').hidden = true;
    start();
    return new Promise((resolve) => { tab.release = resolve; });
  }
  function showOtherTab(start) {
    byId('tabs').hidden = false;
    const button = byId('play-here');
    button.onclick = () => {
      button.disabled = true;
      if (channel) channel.postMessage('play-here');
      navigator.locks.request(LOCK, () => holdTheTab(start));
    };
    button.disabled = false;
    button.focus();
  }
  function takeTheTab(start) {
    if (!navigator.locks) {
      console.info('house-escape: this browser cannot tell other tabs of the page; playing here');
      start();
      return;
    }
    navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (!lock) {
        showOtherTab(start);
        return undefined;
      }
      return holdTheTab(start);
    });
    if (channel) {
      channel.onmessage = (e) => {
        if (e.data !== 'play-here' || !tab.playing) return;
        tab.playing = false;
        if (tab.handOver) tab.handOver();
        releaseTab();
        canvas.hidden = true;
        showOtherTab(() => window.location.reload());
      };
    }
  }
  function releaseTab() {
    if (tab.release) tab.release();
    tab.release = null;
  }

  // ---- the service worker keeps the page's files for play without the network
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => {
        console.info('house-escape: no offline copy of the game (' + e.message + ')');
      });
    });
  }

  window.houseEscapeShell = {
    showFault, upright, onUpright: (listener) => uprightListeners.push(listener), keepAwake,
    releaseWakeLock: () => keepAwake(false), tellStorage, openAddress, takeTheTab,
    onHandOver: (listener) => { tab.handOver = listener; }, releaseTab,
    wake,
  };
})();
