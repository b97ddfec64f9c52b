// The game's spoken lines for a screen reader: a live region the game writes each line
// into (src/web/page_speech.cpp), visually hidden, and a label on the canvas saying how
// the game is played without a pointer.
'use strict';

(() => {
  const region = document.createElement('div');
  region.id = 'said';
  region.className = 'said';
  region.setAttribute('aria-live', 'polite');
  region.setAttribute('aria-atomic', 'true');
  document.body.appendChild(region);

  const canvas = document.getElementById('stage');
  const { N_, label } = window.houseEscapeTexts;
  if (canvas) {
    canvas.setAttribute('role', 'application');
    label(canvas, N_('House Escape. Tab and Shift+Tab move between the things you can use, Enter uses one, the arrow keys turn, Escape steps back. What happens is read out.'));
    canvas.setAttribute('aria-describedby', 'said');
  }

  // One line at a time, the newest: a live region reads what changed in it. The same line
  // twice in a row is written anew so that it is read again. `lang`: the game's language,
  // so that a screen reader reads German with a German voice whatever the page's own.
  let last = '';
  function write(line, lang) {
    if (lang) region.lang = lang;
    region.textContent = line === last ? line + '\u00a0' : line;
    last = region.textContent;
  }

  // The lines said in one go (a take and what it brings into sight, a room and what is in
  // it) are written as one: a screen reader reads the region once the page has settled,
  // so a second line written at once would hide the first, which the window's speech
  // service reads in full. A focus name gives way to any line after it, as it does there.
  let batch = [];
  let flushing = false;
  const sentence = (line) => (/[.!?:\u2026]$/.test(line) ? line : line + '.');
  function flush() {
    flushing = false;
    const lines = batch.map((said) => said.line);
    const lang = batch.length > 0 ? batch[batch.length - 1].lang : '';
    batch = [];
    if (lines.length > 0) write(lines.length === 1 ? lines[0] : lines.map(sentence).join(' '), lang);
  }
  window.houseEscapeSpeech = {
    say(line, focus = false, lang = '') {
      if (batch.length > 0 && batch[batch.length - 1].focus) batch.pop();
      batch.push({ line, focus, lang });
      if (!flushing) {
        flushing = true;
        queueMicrotask(flush);
      }
    },
    last: () => region.textContent,
  };
})();
