// The page's own words (its covers, notices, buttons, fault sentences and labels) in the
// language the game speaks. Each is marked N_('...') where it is written, for
// scripts/update-catalogues.sh to gather into the game's catalogues; the build
// (web/pack_page.py) puts their translations in page-lang.js. Until the game runs, &lang=
// or the browser's languages choose, as the game itself does with no choice kept; once
// it runs, the game's language holds (the title's language button included).
'use strict';

(function () {
  const N_ = (english) => english;
  const catalogues = window.houseEscapeCatalogues || {};
  const offered = ['en', ...Object.keys(catalogues)];
  const codeOf = (wish) => String(wish || '').toLowerCase().split(/[-_.]/)[0];

  function firstOffered(wishes) {
    for (const wish of wishes) {
      const code = codeOf(wish);
      if (offered.includes(code)) return code;
    }
    return 'en';
  }
  const asked = codeOf(new URLSearchParams(window.location.search).get('lang'));
  let language = offered.includes(asked) ? asked
    : firstOffered(navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language]);

  const tr = (english) => (catalogues[language] && catalogues[language][english]) || english;

  // The page's elements that carry words of their own, by id (the text, or the label for
  // an element that shows none).
  const WORDS = {
    'turn-text': N_('Turn your phone on its side to play House Escape.'),
    'tabs-text': N_('House Escape is open in another tab.'),
    'play-here': N_('Play here'),
    'reload': N_('Reload'),
    'notice-ok': N_('OK'),
    'link-close': N_('Close'),
  };
  const LOADING = N_('Loading House Escape…');

  function apply() {
    document.documentElement.lang = language;
    for (const [id, english] of Object.entries(WORDS)) {
      const element = document.getElementById(id);
      if (element) element.textContent = tr(english);
    }
    // Read the words of a cover, a notice or a label already up again in the new language.
    for (const element of document.querySelectorAll('[data-english]')) element.textContent = tr(element.dataset.english);
    for (const element of document.querySelectorAll('[data-english-label]')) {
      element.setAttribute('aria-label', tr(element.dataset.englishLabel));
    }
  }

  // Shows `english` in `element` in the language in use, and again in another one.
  function show(element, english) {
    element.dataset.english = english;
    element.textContent = tr(english);
  }

  // Labels `element` for a screen reader with `english` in the language in use, and again
  // in another one.
  function label(element, english) {
    element.dataset.englishLabel = english;
    element.setAttribute('aria-label', tr(english));
  }

  // The language the game speaks now (a code the page offers); the page's words follow it.
  function use(code) {
    const next = codeOf(code);
    if (!offered.includes(next) || next === language) return;
    language = next;
    apply();
  }

  const message = document.getElementById('message');
  if (message) show(message, LOADING);
  apply();

  window.houseEscapeTexts = { N_, tr, show, label, use, language: () => language };
})();
