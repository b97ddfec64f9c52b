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
  if (canvas) {
    canvas.setAttribute('role', 'application');
    canvas.setAttribute('aria-label',
      'House Escape. Tab and Shift+Tab move between the things you can use, Enter uses one, ' +
      'the arrow keys turn, Escape steps back. What happens is read out.');
    canvas.setAttribute('aria-describedby', 'said');
  }

  // One line at a time, the newest: a live region reads what changed in it. The same line
  // twice in a row is written anew so that it is read again.
  let last = '';
  window.houseEscapeSpeech = {
    say(line) {
      region.textContent = line === last ? line + '\u00a0' : line;
      last = region.textContent;
    },
    last: () => region.textContent,
  };
})();
