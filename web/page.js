// The page around the game: loads the wasm build, the fonts and the art library, draws
// the game's draw list on the canvas, and turns the page's events into the game's calls.
// index.html?script=URL plays that script on the virtual clock instead (&ads=none,
// &network=down) and puts the runner's verdict in document.title; &touch=1 and &dev=1 are
// the command line's --touch and --dev. The page's own frame (one tab playing, the
// service worker, the wake lock, its notices) is in shell.js.
'use strict';

(function () {
  const STAGE_W = 800, STAGE_H = 480;
  // The fields of a command row and its flags, as src/web/draw_encoder.h lays them out.
  const F = { kind: 0, x: 1, y: 2, w: 3, h: 4, radius: 5, firstPoint: 6, pointCount: 7, flags: 8,
    fill: 9, stroke: 13, strokeWidth: 17, fontSize: 18, align: 19, text: 20, clip: 21, alpha: 25, picture: 26,
    textGrowth: 27, size: 28 };
  const HAS_FILL = 1, HAS_STROKE = 2, BOLD = 4, CLIPPED = 8;
  const KIND = { rect: 0, roundRect: 1, ellipse: 2, polygon: 3, line: 4, text: 5, picture: 6 };
  const ALIGN = ['left', 'center', 'right'];
  // The frame header's words, as src/web/draw_encoder.h lays them out.
  const HEADER_WORDS = 10;
  const HEADER_FINISHED = 8, HEADER_CHANGED = 9;
  // The game moves on 30 frames a second: an animation frame sooner than this after the
  // last one has nothing new to show.
  const GAME_FRAME_MS = 1000 / 30;
  const FONT = 'HouseEscape';
  // DejaVu Sans's line spacing, as the desktop's font library lays out lines.
  const LINE_HEIGHT = 1.164;
  // The largest text the desktop sets, in canvas pixels (src/app/renderer.cpp).
  const MAX_FONT_PIXELS = 512;
  // Where the game data holds the art library, and the largest picture the game decodes,
  // in pixels each way (as src/platform/picture_file.h has it).
  const ART = '/assets/';
  const MAX_PICTURE_SIDE = 4096;
  const PICTURE_TYPES = { png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg' };
  const pictureType = (name) => PICTURE_TYPES[name.split('.').pop().toLowerCase()];

  const canvas = document.getElementById('stage');
  const messageBox = document.getElementById('message');
  const shell = window.houseEscapeShell;
  const { N_, show: showWords } = window.houseEscapeTexts;
  const ctx = canvas.getContext('2d');
  const params = new URLSearchParams(window.location.search);
  const scriptUrl = params.get('script');

  let module = null;
  let texts = [];
  let textEpoch = 0;
  let frameShown = false;
  const colours = new Map();
  // The art's pictures by their file relative to the art folder, each decoded once:
  // { bitmap, failed (why, once decoding gave up), reported, box (where it was drawn last) }.
  const pictures = new Map();
  const pictureInfo = [];  // by the encoder's number: { file, symbol, source }
  const pictureCounts = { decoded: 0, failed: 0 };
  const shots = {};
  // Script time per frame: all of it, and the game's own part (moving on, collecting).
  const stats = { frames: 0, totalMs: 0, gameMs: 0, worstMs: 0, recent: [] };
  // For tools and tests: what a script's `expect NAME` reads, and where PATH is on the stage.
  function inspect(name) {
    const at = module ? module.ccall('web_inspect', 'number', ['string'], [name]) : 0;
    return at ? module.UTF8ToString(at) : null;
  }
  function locate(path) {
    const at = module ? module.ccall('web_locate', 'number', ['string'], [path]) : 0;
    return at ? Array.from(module.HEAPF32.subarray(at >> 2, (at >> 2) + 4)) : null;
  }
  // For tests: where the picture FILE was drawn last on the stage (x, y, width, height), or null.
  function pictureBox(file) {
    const entry = pictures.get(file);
    return entry && entry.box ? Array.from(entry.box) : null;
  }
  // For tests playing as a person: where to tap for PATH ({x, y} in stage coordinates, and
  // `scroll` when that is the bar's arrow to tap first), and whether the game waits for the
  // player as a script's `idle` waits.
  function aim(path) {
    const at = module ? module.ccall('web_aim', 'number', ['string'], [path]) : 0;
    if (!at) return null;
    const [x, y, scroll] = module.HEAPF32.subarray(at >> 2, (at >> 2) + 3);
    return { x, y, scroll: scroll !== 0 };
  }
  const quiet = () => (module && play.started ? module._web_quiet() !== 0 : false);
  // For tests: how the growing text TEXT was set when last drawn ({size and its own size, in
  // stage pixels, lines}), or null.
  const textSetting = (text) => {
    const setting = shownAt.get(text);
    return setting ? { size: setting.size, own: setting.own, lines: setting.lines.length } : null;
  };
  window.houseEscape = { shots, stats, inspect, locate, aim, quiet, pictures: pictureCounts, pictureBox, textSetting,
    firstFrame: false, failed: null, drawn: 0 };

  function showMessage(text) {
    showWords(messageBox, text);
    if (text) console.info('house-escape: ' + text);
  }

  // A fault ends the page's play: one plain sentence on a clean screen with a button to
  // reload, the technical detail in the console. The first fault is the one told; what
  // follows from it (an abort after a missing file) only goes to the console.
  function fail(sentence, detail) {
    if (detail) console.error('house-escape: ' + sentence + ' (' + detail + ')');
    else console.error('house-escape: ' + sentence);
    if (window.houseEscape.failed) return;
    window.houseEscape.failed = sentence;
    play.stopped = true;
    showWords(messageBox, '');
    shell.showFault(sentence);
    if (scriptUrl && !document.title.includes(':')) {
      document.title = scriptUrl + ':0: ' + sentence + (detail ? ' (' + detail + ')' : '');
    }
  }
  const MISSING = N_('A file of the game is missing on the server, so House Escape cannot start.');
  const NO_START = N_('House Escape could not start in this browser.');
  const STOPPED = N_('House Escape stopped because of a fault.');

  function colour(heap, at) {
    return colourOf(heap[at], heap[at + 1], heap[at + 2], heap[at + 3]);
  }

  function colourOf(r, g, b, a) {
    const key = ((r * 256 + g) * 256 + b) * 256 + a;
    let text = colours.get(key);
    if (text === undefined) {
      text = 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
      colours.set(key, text);
    }
    return text;
  }

  function textOf(id) {
    let text = texts[id];
    if (text === undefined) {
      const at = module._web_text(id);
      text = at ? module.UTF8ToString(at) : '';
      texts[id] = text;
    }
    return text;
  }

  // Decodes the picture FILE (relative to the art folder) from the game data with the page's
  // own image decoding, once; until it is decoded it draws as a placeholder.
  function decodePicture(file) {
    let entry = pictures.get(file);
    if (entry) return entry.ready;
    entry = { bitmap: null, failed: null, reported: false, ready: null, box: null };
    pictures.set(file, entry);
    entry.ready = (async () => {
      try {
        let bytes;
        try {
          bytes = module.FS.readFile(ART + file);
        } catch (e) {
          throw new Error('it is missing from the game data');
        }
        const type = pictureType(file) || '';
        let bitmap;
        try {
          bitmap = await createImageBitmap(new Blob([bytes], { type }));
        } catch (e) {
          throw new Error('the browser cannot decode it: ' + (e && e.message ? e.message : e));
        }
        if (bitmap.width > MAX_PICTURE_SIDE || bitmap.height > MAX_PICTURE_SIDE) {
          const size = bitmap.width + ' x ' + bitmap.height;
          bitmap.close();
          throw new Error('it decodes to ' + size + ' pixels, above the ' + MAX_PICTURE_SIDE + ' allowed');
        }
        entry.bitmap = bitmap;
        pictureCounts.decoded++;
      } catch (e) {
        entry.failed = e.message;
        pictureCounts.failed++;
      }
    })();
    return entry.ready;
  }

  // Every picture of the game data, decoded before the game draws its first frame (a
  // script's screenshots are taken without waiting).
  function decodeAllPictures() {
    const files = [];
    const walk = (folder) => {
      for (const name of module.FS.readdir(ART + folder)) {
        if (name === '.' || name === '..') continue;
        const file = folder + name;
        if (module.FS.isDir(module.FS.stat(ART + file).mode)) walk(file + '/');
        else if (pictureType(name)) files.push(file);
      }
    };
    try {
      walk('');
    } catch (e) {
      console.warn('house-escape: the art folder cannot be listed for its pictures (' + e.message + ')');
    }
    return Promise.all(files.map(decodePicture));
  }

  function pictureOf(id) {
    if (id < 0) return null;
    let info = pictureInfo[id];
    if (info === undefined) {
      const at = module._web_picture(id);
      const [file, symbol, source] = at ? module.UTF8ToString(at).split('\n') : [];
      info = file ? { file, symbol, source } : null;
      pictureInfo[id] = info;
    }
    return info;
  }

  // In the words of the desktop game, once for each picture, in the game's log (and so in
  // the console).
  function reportPicture(entry, info) {
    if (entry.reported) return;
    entry.reported = true;
    module.ccall('web_log', null, ['string'], [info.source + ': symbol "' + info.symbol + '": picture "' + info.file +
      '" cannot be decoded (' + entry.failed + '); a placeholder box is drawn in its place']);
  }

  // Setting a canvas style parses it each time; most commands repeat the previous one's.
  let fillNow = null, strokeNow = null, widthNow = -1, fontNow = null;
  function resetStyles() { fillNow = strokeNow = fontNow = null; widthNow = -1; }
  function setFill(style) { if (style !== fillNow) { ctx.fillStyle = style; fillNow = style; } }
  function setStroke(style) { if (style !== strokeNow) { ctx.strokeStyle = style; strokeNow = style; } }
  function setWidth(width) { if (width !== widthNow) { ctx.lineWidth = width; widthNow = width; } }

  function roundRectPath(x, y, w, h, r) {
    r = Math.max(0, Math.min(r, Math.min(w, h) / 2));
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  function pointsPath(points, first, count, close) {
    ctx.beginPath();
    for (let i = 0; i < count; i++) {
      const px = points[2 * (first + i)], py = points[2 * (first + i) + 1];
      if (i === 0) ctx.moveTo(px, py); else ctx.lineTo(px, py);
    }
    if (close) ctx.closePath();
  }

  // How a text is set, as the desktop sets it: its size (stage pixels) and its lines, its
  // own or, when one line is too long for a box that holds two lines or more at its own
  // size, wrapped at its spaces to the box's width. A text the player's text size lets grow
  // takes the largest size, in whole canvas pixels up to its own size times the factor,
  // whose lines still fit the box. Measured once per text, size, factor, box, weight and
  // canvas height; `font(size)` is the text's font at a size.
  let settings = new Map();
  const shownAt = new Map();  // for tests: the setting each growing text was last drawn in
  function wrapLines(text, w, wraps) {
    if (text.includes('\n') || !wraps) return text.split('\n');
    const lines = [];
    let line = '';
    for (const word of text.split(' ')) {
      const next = line ? line + ' ' + word : word;
      if (line && ctx.measureText(next).width > w) {
        lines.push(line);
        line = word;
      } else {
        line = next;
      }
    }
    lines.push(line);
    return lines;
  }
  function settingOf(id, text, size, growth, w, h, bold, font) {
    const scale = canvas.height / STAGE_H;
    const key = id + ':' + size + ':' + growth + ':' + w + ':' + h + ':' + scale + (bold ? 'b' : '');
    let setting = settings.get(key);
    if (setting !== undefined) return setting;
    const wraps = h + 1 >= 2 * size;
    const own = Math.round(size * scale);
    const largest = growth > 1 ? Math.min(Math.round(size * growth * scale), MAX_FONT_PIXELS) : 0;
    for (let pixels = largest; pixels > own && setting === undefined; pixels--) {
      const at = pixels / scale;
      ctx.font = font(at);
      const lines = wrapLines(text, Math.floor(w * scale) / scale, wraps);
      const fits = lines.length * pixels <= Math.floor(h * scale + 0.001) &&
        lines.every((line) => ctx.measureText(line).width * scale <= Math.floor(w * scale));
      if (fits) setting = { size: at, own: size, lines };
    }
    if (setting === undefined) {
      ctx.font = font(size);
      setting = { size, own: size, lines: wrapLines(text, w, wraps) };
    }
    fontNow = null;  // measuring left another font set
    settings.set(key, setting);
    return setting;
  }

  function drawText(row, at, fill) {
    const id = row[at + F.text];
    if (id < 0) return;
    const text = textOf(id);
    if (!text) return;
    const x = row[at + F.x], y = row[at + F.y], w = row[at + F.w], h = row[at + F.h];
    const align = ALIGN[row[at + F.align]] || 'left';
    const bold = (row[at + F.flags] & BOLD) !== 0;
    const fontAt = (px) => (bold ? 'bold ' : '') + px + 'px ' + FONT + ', sans-serif';
    const growth = row[at + F.textGrowth];
    const setting = settingOf(id, text, row[at + F.fontSize], growth, w, h, bold, fontAt);
    if (growth > 1) shownAt.set(text, setting);
    const { size, lines } = setting;
    const font = fontAt(size);
    if (font !== fontNow) { ctx.font = font; fontNow = font; }
    ctx.textAlign = align;
    ctx.textBaseline = 'middle';
    setFill(fill);
    const lineHeight = size * LINE_HEIGHT;
    const top = y + (h - lines.length * lineHeight) / 2;
    const tx = align === 'center' ? x + w / 2 : align === 'right' ? x + w : x;
    for (let i = 0; i < lines.length; i++) ctx.fillText(lines[i], tx, top + lineHeight * (i + 0.5));
  }

  // A grey box crossed corner to corner, as the desktop draws a picture it cannot show.
  function drawPicturePlaceholder(x, y, w, h, alpha) {
    setFill(colourOf(128, 128, 128, alpha));
    ctx.fillRect(x, y, w, h);
    setStroke(colourOf(40, 40, 40, alpha));
    setWidth(2);
    ctx.strokeRect(x, y, w, h);
    ctx.beginPath();
    ctx.moveTo(x, y);
    ctx.lineTo(x + w, y + h);
    ctx.moveTo(x + w, y);
    ctx.lineTo(x, y + h);
    ctx.stroke();
  }

  // A picture stretched over its box, mirrored on an axis its clip's scale turned over.
  function drawPicture(row, at, x, y, w, h) {
    const alpha = Math.round(Math.min(1, Math.max(0, row[at + F.alpha])) * 255);
    const info = pictureOf(row[at + F.picture]);
    if (!info || w === 0 || h === 0 || alpha === 0) return;
    const left = Math.min(x, x + w), top = Math.min(y, y + h), width = Math.abs(w), height = Math.abs(h);
    if (!pictures.has(info.file)) decodePicture(info.file);
    const entry = pictures.get(info.file);
    if (!entry.box) entry.box = new Float32Array(4);
    entry.box[0] = left;
    entry.box[1] = top;
    entry.box[2] = width;
    entry.box[3] = height;
    if (!entry.bitmap) {
      if (entry.failed !== null) reportPicture(entry, info);
      drawPicturePlaceholder(left, top, width, height, alpha);
      return;
    }
    ctx.globalAlpha = alpha / 255;
    if (w > 0 && h > 0) {
      ctx.drawImage(entry.bitmap, left, top, width, height);
    } else {
      ctx.save();
      ctx.translate(w < 0 ? left + width : left, h < 0 ? top + height : top);
      ctx.scale(w < 0 ? -1 : 1, h < 0 ? -1 : 1);
      ctx.drawImage(entry.bitmap, 0, 0, width, height);
      ctx.restore();
    }
    ctx.globalAlpha = 1;
  }

  // The command at `next` is an ellipse filled with the colour of the one at `at` (at any
  // strength), with no outline and no clip.
  function sameColourEllipse(row, at, next) {
    if (row[next + F.kind] !== KIND.ellipse) return false;
    const flags = row[next + F.flags];
    if ((flags & CLIPPED) || ((flags & HAS_STROKE) && row[next + F.stroke + 3] > 0 && row[next + F.strokeWidth] > 0)) {
      return false;
    }
    if (!(flags & HAS_FILL) || row[next + F.fill + 3] <= 0) return false;
    for (let k = 0; k < 3; k++) if (row[next + F.fill + k] !== row[at + F.fill + k]) return false;
    return true;
  }

  // Ellipses [from, to) of one colour, bucketed by strength (0-255) and each bucket filled
  // as one path. The buckets are linked lists in arrays kept from frame to frame.
  const bucketHead = new Int32Array(256);
  let bucketNext = new Int32Array(1024);
  function drawEllipseRun(row, from, to) {
    if (bucketNext.length < to - from) bucketNext = new Int32Array(2 * (to - from));
    bucketHead.fill(-1);
    for (let c = to - 1; c >= from; c--) {
      const a = Math.min(255, Math.max(0, Math.round(row[c * F.size + F.fill + 3])));
      bucketNext[c - from] = bucketHead[a];
      bucketHead[a] = c;
    }
    for (let a = 1; a < 256; a++) {
      if (bucketHead[a] < 0) continue;
      ctx.beginPath();
      for (let c = bucketHead[a]; c >= 0; c = bucketNext[c - from]) {
        const at = c * F.size;
        const x = row[at + F.x], y = row[at + F.y], rx = Math.abs(row[at + F.w] / 2), ry = Math.abs(row[at + F.h] / 2);
        ctx.moveTo(x + row[at + F.w] / 2 + rx, y + row[at + F.h] / 2);
        ctx.ellipse(x + row[at + F.w] / 2, y + row[at + F.h] / 2, rx, ry, 0, 0, 2 * Math.PI);
      }
      setFill(colour(row, bucketHead[a] * F.size + F.fill));
      ctx.fill();
    }
  }

  // Draws one frame of the game from its header in the wasm memory.
  function draw(headerAddress) {
    if (!headerAddress) return;
    const words = module.HEAP32.subarray(headerAddress >> 2, (headerAddress >> 2) + HEADER_WORDS);
    const [rowsAt, count, pointsAt, pointCount, , epoch, hand, pointerVisible] = words;
    if (epoch !== textEpoch) {
      texts = [];
      settings = new Map();
      textEpoch = epoch;
    }
    const row = module.HEAPF32.subarray(rowsAt >> 2, (rowsAt >> 2) + count * F.size);
    const points = module.HEAPF32.subarray(pointsAt >> 2, (pointsAt >> 2) + pointCount * 2);
    const heap = row;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(canvas.width / STAGE_W, 0, 0, canvas.height / STAGE_H, 0, 0);
    ctx.lineJoin = 'round';
    ctx.lineCap = 'butt';
    resetStyles();
    for (let c = 0; c < count; c++) {
      const at = c * F.size;
      const kind = row[at + F.kind];
      const flags = row[at + F.flags];
      const fillA = row[at + F.fill + 3], strokeA = row[at + F.stroke + 3];
      const hasFill = (flags & HAS_FILL) && fillA > 0;
      const strokeWidth = row[at + F.strokeWidth];
      const hasStroke = (flags & HAS_STROKE) && strokeA > 0 && strokeWidth > 0;
      if (!hasFill && !hasStroke && kind !== KIND.picture) continue;
      const clipped = (flags & CLIPPED) !== 0;
      if (clipped) {
        resetStyles();  // restore() below brings back the styles of before
        ctx.save();
        ctx.beginPath();
        ctx.rect(row[at + F.clip], row[at + F.clip + 1], row[at + F.clip + 2], row[at + F.clip + 3]);
        ctx.clip();
      }
      const x = row[at + F.x], y = row[at + F.y], w = row[at + F.w], h = row[at + F.h];
      const fill = hasFill ? colour(heap, at + F.fill) : null;
      const stroke = hasStroke ? colour(heap, at + F.stroke) : null;
      if (stroke || kind === KIND.line) setWidth(strokeWidth);
      switch (kind) {
        case KIND.rect:
          if (fill) { setFill(fill); ctx.fillRect(x, y, w, h); }
          if (stroke) { setStroke(stroke); ctx.strokeRect(x, y, w, h); }
          break;
        case KIND.roundRect:
          roundRectPath(x, y, w, h, row[at + F.radius]);
          if (fill) { setFill(fill); ctx.fill(); }
          if (stroke) { setStroke(stroke); ctx.stroke(); }
          break;
        case KIND.ellipse: {
          // The snow is a run of filled ellipses of one colour at many strengths: each
          // strength is one path, filled once (the same colour over itself blends alike in
          // any order).
          let end = c + 1;
          if (fill && !stroke && !clipped) while (end < count && sameColourEllipse(row, at, end * F.size)) end++;
          if (end - c > 1) {
            drawEllipseRun(row, c, end);
            c = end - 1;
            break;
          }
          ctx.beginPath();
          ctx.ellipse(x + w / 2, y + h / 2, Math.abs(w / 2), Math.abs(h / 2), 0, 0, 2 * Math.PI);
          if (fill) { setFill(fill); ctx.fill(); }
          if (stroke) { setStroke(stroke); ctx.stroke(); }
          break;
        }
        case KIND.polygon: {
          const first = row[at + F.firstPoint], n = row[at + F.pointCount];
          if (n < 2 || first < 0 || first + n > pointCount) break;
          pointsPath(points, first, n, true);
          if (fill && n >= 3) { setFill(fill); ctx.fill('nonzero'); }
          if (stroke) { setStroke(stroke); ctx.stroke(); }
          break;
        }
        case KIND.line: {
          const first = row[at + F.firstPoint], n = row[at + F.pointCount];
          if (n < 2 || first < 0 || first + n > pointCount || strokeWidth <= 0) break;
          pointsPath(points, first, n, false);
          setStroke(stroke || fill);
          ctx.stroke();
          break;
        }
        case KIND.text:
          if (fill) drawText(row, at, fill);
          break;
        case KIND.picture:
          drawPicture(row, at, x, y, w, h);
          break;
      }
      if (clipped) {
        ctx.restore();
        resetStyles();
      }
    }
    canvas.classList.toggle('hand', hand !== 0);
    canvas.classList.toggle('nopointer', pointerVisible === 0);
    window.houseEscape.drawn++;
    if (!frameShown) {
      frameShown = true;
      performance.mark('house-escape:first-frame');
      window.houseEscape.firstFrame = true;
      console.info('house-escape: first frame drawn');
    }
  }

  function keepShot(name) {
    shots[name] = canvas.toDataURL('image/png');
  }

  // The canvas holds as many pixels as the page shows it with; resizing it loses its
  // picture, so the next frame draws it whole.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      settings = new Map();  // sizes were chosen in the old canvas's pixels
      if (module && play.started) module._web_redraw();
    }
  }

  async function loadFonts() {
    const faces = [['DejaVuSans.ttf', 'normal'], ['DejaVuSans-Bold.ttf', 'bold']];
    for (const [file, weight] of faces) {
      const path = '/assets/fonts/' + file;
      let bytes;
      try {
        bytes = module.FS.readFile(path);
      } catch (e) {
        throw new Error('the font ' + path + ' is missing from the game data');
      }
      const face = new FontFace(FONT, bytes, { weight });
      await face.load();
      document.fonts.add(face);
    }
  }

  function stagePoint(event) {
    const r = canvas.getBoundingClientRect();
    return [(event.clientX - r.left) / r.width * STAGE_W, (event.clientY - r.top) / r.height * STAGE_H];
  }

  // The pointer's type goes with each event: a finger or a pen plays by touch.
  const POINTER_KINDS = { mouse: 0, touch: 1, pen: 2 };
  const pointerKind = (e) => POINTER_KINDS[e.pointerType] || 0;

  // One pointer plays: the mouse, or the first finger down; other fingers are ignored.
  function listenToPointer() {
    let active = null;
    canvas.addEventListener('pointerdown', (e) => {
      if (!e.isPrimary || active !== null || e.button > 0 || play.paused()) return;
      active = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      canvas.focus({ preventScroll: true });
      module._web_pointer(1, ...stagePoint(e), pointerKind(e));
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => {
      if (!e.isPrimary || (active !== null && e.pointerId !== active) || play.paused()) return;
      module._web_pointer(0, ...stagePoint(e), pointerKind(e));
    });
    const up = (e) => {
      if (e.pointerId !== active) return;
      active = null;
      module._web_pointer(2, ...stagePoint(e), pointerKind(e));
      followLanguage();
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  const KEYS = { Escape: 'back', BrowserBack: 'back', Enter: 'enter', ' ': 'space', Backspace: 'backspace',
    Tab: 'tab', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down', ContextMenu: 'menu' };

  // F1 is the makers' overlay with &dev=1, not the browser's help.
  const PAGE_KEYS_TAKEN = new Set(['tab', 'shift+tab', 'space', 'backspace', 'left', 'right', 'up', 'down', 'f1']);

  function keyName(e) {
    if (KEYS[e.key]) return KEYS[e.key];
    if (/^F([1-9]|1[0-2])$/.test(e.key)) return e.key.toLowerCase();
    if (/^[a-zA-Z0-9]$/.test(e.key)) return e.key.toLowerCase();
    return '';
  }

  function listenToPage() {
    window.addEventListener('keydown', (e) => {
      if (e.repeat || e.ctrlKey || e.metaKey || e.altKey || !play.started || play.stopped) return;
      // Typed text for the makers' overlay (&dev=1) while it shows.
      if (e.key.length === 1 && module.ccall('web_type', 'number', ['string'], [e.key])) {
        e.preventDefault();
        return;
      }
      let name = keyName(e);
      if (!name) return;
      if (name === 'tab' && e.shiftKey) name = 'shift+tab';
      module.ccall('web_key', null, ['string'], [name]);
      // Keyboard play owns these: the page must neither scroll nor move its own focus.
      if (PAGE_KEYS_TAKEN.has(name)) e.preventDefault();
    });
    window.addEventListener('keyup', (e) => {
      const name = keyName(e);
      if (name && play.started && !play.stopped) module.ccall('web_key_up', null, ['string'], [name]);
      if (name) followLanguage();
    });
    // Hiding the page (another tab, minimised, leaving or reloading it) saves the run, and
    // so does the phone turned upright, which pauses the game under its notice.
    const shown = () => play.showing();
    document.addEventListener('visibilitychange', () => play.tellVisibility(shown()));
    window.addEventListener('pagehide', () => play.tellVisibility(false));
    window.addEventListener('pageshow', () => play.tellVisibility(shown()));
    shell.onUpright(() => play.tellVisibility(shown()));
    window.addEventListener('online', () => play.started && !play.stopped && module._web_network(1));
    window.addEventListener('offline', () => play.started && !play.stopped && module._web_network(0));
    window.addEventListener('resize', fitCanvas);
  }

  // The play of a person: its state, and the loop that moves the game on and draws it.
  const play = {
    started: false,
    stopped: false,  // a fault, the end of the game, or another tab took over
    visibleTold: true,
    paused: () => document.hidden || shell.upright(),
    showing: () => !document.hidden && !shell.upright(),
    tellVisibility(visible) {
      if (!this.started || this.stopped || visible === this.visibleTold) return;
      this.visibleTold = visible;
      module._web_visibility(visible ? 1 : 0);
      if (visible) requestAnimationFrame(frame);
    },
  };
  let lastFrameAt = null;

  // One animation frame: the game moves on by the time since the last one and the canvas
  // is drawn only when its picture changed. An animation frame that comes before the
  // game's next frame is due is let go (screens run at 60 Hz or more, the game at 30).
  function frame(now) {
    if (play.stopped) return;
    if (play.paused()) {
      lastFrameAt = null;  // the time away is not played
      return;
    }
    if (lastFrameAt !== null && now - lastFrameAt < GAME_FRAME_MS - 4) {
      requestAnimationFrame(frame);
      return;
    }
    const start = performance.now();
    const header = module._web_frame(lastFrameAt === null ? 0 : now - lastFrameAt);
    stats.gameMs += performance.now() - start;
    lastFrameAt = now;
    if (header && module.HEAP32[(header >> 2) + HEADER_CHANGED] !== 0) draw(header);
    const spent = performance.now() - start;
    stats.frames++;
    stats.totalMs += spent;
    stats.worstMs = Math.max(stats.worstMs, spent);
    if (stats.recent.length >= 600) stats.recent.shift();
    stats.recent.push(spent);
    if (header && module.HEAP32[(header >> 2) + HEADER_FINISHED] !== 0) {
      play.stopped = true;
      shell.releaseWakeLock();
      shell.releaseTab();
      shell.showFault(N_('The game has ended.'));
      console.info('house-escape: the game has ended');
      return;
    }
    requestAnimationFrame(frame);
  }

  // The page's own words follow the game's language, which a click or a key on the title's
  // language button may change: asked after each, never per frame.
  function followLanguage() {
    const at = play.started && !play.stopped ? module._web_language() : 0;
    if (at) window.houseEscapeTexts.use(module.UTF8ToString(at));
  }

  function startPlay() {
    const networkUp = params.get('network') === 'down' ? 0 : (navigator.onLine ? 1 : 0);
    if (!module._web_start(networkUp)) {
      play.stopped = true;
      return;
    }
    play.started = true;
    followLanguage();
    listenToPointer();
    listenToPage();
    fitCanvas();
    canvas.focus({ preventScroll: true });
    shell.tellStorage();
    // Another tab of this page asks to play: the run is saved and this page stops.
    shell.onHandOver(() => {
      play.stopped = true;
      module._web_stop();
    });
    play.visibleTold = true;
    if (!play.showing()) play.tellVisibility(false);
    requestAnimationFrame(frame);
  }

  async function runScript() {
    let text;
    try {
      const answer = await fetch(scriptUrl, { cache: 'no-store' });
      if (!answer.ok) throw new Error('HTTP ' + answer.status);
      text = await answer.text();
    } catch (e) {
      fail(N_('The script cannot be fetched.'), scriptUrl + ': ' + e.message);
      return;
    }
    fitCanvas();
    module.ccall('web_run_script', null, ['string', 'string', 'number', 'number'],
      [text, scriptUrl, params.get('ads') === 'none' ? 1 : 0, params.get('network') === 'down' ? 1 : 0]);
  }

  // The game's files, fetched at once side by side with its code. A file the server does
  // not have is said plainly; the loader's own words go to the console.
  class MissingFile extends Error {}
  async function fetchGameFile(name) {
    // The build packs the big files (NAME.gz); the page unpacks them where it can.
    const packed = typeof DecompressionStream === 'function';
    const file = packed ? name + '.gz' : name;
    let answer;
    try {
      answer = await fetch(file);
    } catch (e) {
      throw new MissingFile(file + ' cannot be fetched: ' + e.message);
    }
    if (!answer.ok) throw new MissingFile(file + ': HTTP ' + answer.status);
    if (!packed) return answer.arrayBuffer();
    try {
      return await new Response(answer.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
    } catch (e) {
      throw new Error(file + ' cannot be unpacked: ' + e.message);
    }
  }

  // The page's own words are on screen before the big files are asked for, so a slow
  // network shows the loading message at once rather than after them. A page that is not
  // painted (a hidden tab) goes on after a moment.
  function afterFirstPaint() {
    return new Promise((resolve) => {
      const painted = () => performance.getEntriesByName('first-contentful-paint').length > 0;
      if (painted()) return resolve();
      setTimeout(resolve, 500);
      try {
        new PerformanceObserver(() => { if (painted()) resolve(); }).observe({ type: 'paint', buffered: true });
      } catch (e) {
        resolve();
      }
      return undefined;
    });
  }

  function loadCode() {
    return new Promise((resolve, reject) => {
      const code = document.createElement('script');
      code.src = 'house-escape.js';
      code.onload = resolve;
      code.onerror = () => reject(new MissingFile('house-escape.js cannot be loaded'));
      document.body.appendChild(code);
    });
  }

  async function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail(N_('This browser cannot run House Escape: it needs WebAssembly, which a current browser has.'));
      return;
    }
    const page = { draw, keepShot, showMessage, openAddress: shell.openAddress, keepAwake: shell.keepAwake };
    await afterFirstPaint();
    let wasm, data;
    try {
      [wasm, data] = await Promise.all([fetchGameFile('house-escape.wasm'), fetchGameFile('house-escape.data'),
        loadCode()]);
    } catch (e) {
      fail(e instanceof MissingFile ? MISSING : NO_START, e.message);
      return;
    }
    try {
      module = await createHouseEscape({
        houseEscapePage: page,
        wasmBinary: wasm,
        getPreloadedPackage: () => data,
        print: (line) => console.log(line),
        printErr: (line) => console.info('house-escape: ' + line),
        onAbort: (why) => fail(frameShown ? STOPPED : NO_START, String(why)),
      });
    } catch (e) {
      fail(NO_START, e && e.message ? e.message : String(e));
      return;
    }
    try {
      await loadFonts();
    } catch (e) {
      fail(NO_START, e.message);
      return;
    }
    await decodeAllPictures();
    showMessage('');
    if (scriptUrl) {
      await runScript();
      return;
    }
    // One tab of this page plays at a time: this one waits its turn, or the player takes it.
    shell.takeTheTab(startPlay);
  }

  // What goes wrong outside the game's own calls (a fault in the code) is said on the
  // page, not left as a loader that never ends.
  window.addEventListener('error', (e) => {
    fail(frameShown ? STOPPED : NO_START, e.message || String(e.error));
  });
  window.addEventListener('unhandledrejection', (e) => {
    fail(frameShown ? STOPPED : NO_START, e.reason && e.reason.message ? e.reason.message : String(e.reason));
  });

  start();
})();
