// Plays the browser build in headless Chromium: the shipped scripts, a real-time play
// through real mouse events with a reload, the pictures against the desktop's, and the
// page's answers to bad input. Run by scripts/test-web.sh, which builds and serves the page.
//
//   node browser_tests.mjs --base http://127.0.0.1:PORT/ --scripts tests/scripts \
//        --shots DIR_OF_DESKTOP_PNGS --out DIR_FOR_PICTURES [--bench]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1] && !all[i + 1].startsWith('--') ? all[i + 1] : true]);
  return pairs;
}, []));
const base = args.base;
const here = path.dirname(fileURLToPath(import.meta.url));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!fs.existsSync(chromium)) {
  console.error(`browser tests: ${chromium} not found; install the package chromium (apt-get install chromium)`);
  process.exit(2);
}

// How far a browser picture may stray from the desktop's: glyphs and anti-aliasing differ,
// and on the title the snow falls from each standard library's own random numbers. `mean`
// is the mean |difference| over every channel (0-255), `far` the share of pixels off by
// more than 64 in some channel.
const TOLERANCE = {
  'title.png': { mean: 10, far: 0.08 },
  'main.png': { mean: 4, far: 0.03 },
  'f1.png': { mean: 4, far: 0.03 },
};
// Over the painting alone, where the two front ends shrink one image each its own way (about
// 9 apart); a placeholder box there is off by about 55.
const PAINTING_MOST_MEAN = 16;

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--mute-audio', '--no-first-run'],
});

const results = [];
async function test(name, body) {
  // --only PATTERN: the tests whose names match it (a regular expression; a plain part of a name works too).
  if (typeof args.only === 'string' && !new RegExp(args.only).test(name)) return;
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`[ OK ] ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`[FAIL] ${name}: ${e.message}`);
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A fresh page in a context of its own (its own localStorage), with its console kept.
async function newPage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 480, deviceScaleFactor: 1 });
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('pageerror: ' + e.message));
  page.closeAll = () => context.close();
  return page;
}

const settled = () => window.houseEscape && (window.houseEscape.firstFrame || window.houseEscape.failed);

async function untilDrawn(page) {
  await page.waitForFunction(settled, { timeout: 30000 });
  const failed = await page.evaluate(() => window.houseEscape.failed);
  check(!failed, `the page failed: ${failed}`);
}

// Waits until PATH is on screen and returns its centre in page pixels.
async function centreOf(page, where) {
  const handle = await page.waitForFunction((p) => window.houseEscape.locate(p), { timeout: 20000 }, where)
    .catch(() => { throw new Error(`${where} never came on screen`); });
  const [x, y, w, h] = await handle.jsonValue();
  return { x: x + w / 2, y: y + h / 2 };
}

async function clickOn(page, where) {
  const at = await centreOf(page, where);
  await page.mouse.click(at.x, at.y);
  await new Promise((r) => setTimeout(r, 120));  // the press and release of a person
}

// Clicks PATH until NAME reads VALUE, as a person clicks again on a screen that is still
// arriving and not yet listening.
async function clickUntil(page, where, name, value) {
  for (let attempt = 0; attempt < 5; attempt++) {
    await clickOn(page, where);
    try {
      await until(page, name, value, 1500);
      return;
    } catch (e) {
      if (attempt === 4) throw e;
    }
  }
}

async function until(page, name, value, timeout = 20000) {
  await page.waitForFunction((n, v) => window.houseEscape.inspect(n) === v, { timeout }, name, value)
    .catch(async () => {
      const found = await page.evaluate((n) => window.houseEscape.inspect(n), name);
      throw new Error(`expected ${name} to be ${value}, found ${found}`);
    });
}

async function runScript(page, url) {
  await page.goto(`${base}index.html?script=${encodeURIComponent(url)}`);
  await page.waitForFunction((u) => document.title.startsWith(u + ':'), { timeout: 180000 }, url);
  return page.title();
}

// ---- the shipped scripts
const scripts = fs.readdirSync(args.scripts).filter((f) => f.endsWith('.txt')).sort();
for (const file of scripts) {
  await test(`script ${file} holds`, async () => {
    const page = await newPage();
    try {
      const url = `tests/scripts/${file}`;
      const title = await runScript(page, url);
      check(/^.*: \d+ lines held$/.test(title), `the verdict was "${title}"`);
    } finally {
      await page.closeAll();
    }
  });
}

// ---- play by ear: the spoken lines reach the live region a screen reader reads, and the
// page has nothing an accessibility checker finds wrong
await test('the live region reads out the game and the page passes axe-core', async () => {
  const page = await newPage();
  try {
    const title = await runScript(page, 'tests/scripts/keyboard_play.txt');
    check(/lines held$/.test(title), `the keyboard script's verdict was "${title}"`);
    const region = await page.evaluate(() => {
      const r = document.getElementById('said');
      return r && { live: r.getAttribute('aria-live'), text: r.textContent };
    });
    check(region && region.live === 'polite', 'the page has a polite live region #said');
    check(region.text.includes('Look'), `the live region holds the last hint, found "${region && region.text}"`);
    // Lines said in one go reach the reader together, as the window's speech reads them
    // all; a focus name gives way to what comes after it.
    const cases = [
      { said: [['Taken: tape strip', false], ['A strip was cut off the tape.', false]],
        heard: 'Taken: tape strip. A strip was cut off the tape.' },
      { said: [['green bottle', true], ['Taken: green bottle', false]], heard: 'Taken: green bottle' },
      { said: [['painting', true], ['wall cabinet', true], ['dresser', true]], heard: 'dresser' },
      { said: [['Eingangshalle', false]], heard: 'Eingangshalle', lang: 'de' },
    ];
    for (const c of cases) {
      const heard = await page.evaluate(async (said, lang) => {
        for (const [line, focus] of said) window.houseEscapeSpeech.say(line, focus, lang || 'en');
        await new Promise((resolve) => setTimeout(resolve, 0));
        const r = document.getElementById('said');
        return { text: r.textContent, lang: r.lang };
      }, c.said, c.lang);
      check(heard.text === c.heard, `saying ${JSON.stringify(c.said)} gave "${heard.text}", not "${c.heard}"`);
      check(heard.lang === (c.lang || 'en'), `the region's language was "${heard.lang}" for "${c.heard}"`);
    }
    const label = await page.evaluate(() => document.getElementById('stage').getAttribute('aria-label'));
    check(label && label.includes('Tab'), `the canvas is labelled with how to play by keys, found "${label}"`);
    await page.addScriptTag({ path: path.join(here, 'node_modules', 'axe-core', 'axe.min.js') });
    const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
    check(violations.length === 0, `axe-core finds: ${violations.join('; ')}`);
  } finally {
    await page.closeAll();
  }
});

// ---- a person playing: real clicks and a drag, a reload, Continue
await test('real-time play: title, instructions, takes, a drag onto its place, reload, Continue', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
    await clickUntil(page, 'next_btns', 'root.label', 'main');
    // The dresser hands out the scissors.
    await clickOn(page, 'dor1.dor.m3');
    await clickOn(page, 'dor1.dor.m3.box.cc');
    await until(page, 'MyVar.click1', 'true');
    await clickOn(page, 'dor1.dor.m3.box.sissor');
    await until(page, 'MyVar.sissor_taken', 'true');
    await clickUntil(page, 'dor1.Down_btn', 'Right_btn.visible', 'true');
    await clickOn(page, 'Right_btn');
    await until(page, 'root.label', 'f1');
    // Over a control the page shows the hand.
    const arrow = await centreOf(page, 'Right_btn');
    await page.mouse.move(arrow.x, arrow.y);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('stage')).cursor === 'pointer',
      { timeout: 2000 }).catch(() => { throw new Error('no hand cursor over the arrow'); });
    await clickOn(page, 'Right_btn');
    await until(page, 'root.label', 'f2');
    // The oven holds the tablet.
    await clickOn(page, 'dor3.dor.m6');
    await clickOn(page, 'dor3.dor.m6.box.cc');
    await clickOn(page, 'dor3.dor.m6.box.tablet');
    await until(page, 'MyVar.tablet_taken', 'true');
    await clickUntil(page, 'dor3.Down_btn', 'Right_btn.visible', 'true');
    // The tablet in the examine panel; the scissors dragged out of the bar onto it.
    await clickOn(page, 'pannals.content.md20');
    await until(page, 'panel.frame', '18');
    const from = await centreOf(page, 'pannals.content.md6');
    const to = await centreOf(page, 'panel.box.hit');
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let step = 1; step <= 12; step++) {
      await page.mouse.move(from.x + (to.x - from.x) * step / 12, from.y + (to.y - from.y) * step / 12);
      await new Promise((r) => setTimeout(r, 16));
    }
    await page.mouse.up();
    await until(page, 'MyVar.sissor1_hit', 'true');
    const items = await page.evaluate(() => window.houseEscape.inspect('Ads.array'));

    // Leaving the page saves the run; Continue on the title brings it back.
    await page.reload();
    await untilDrawn(page);
    const saved = await page.evaluate(() => localStorage.getItem('house-escape.tavrenkeep'));
    check(saved && saved.includes('"sissor1_hit"'), 'the saved game in localStorage lacks the run');
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'loadbtn', 'root.label', 'f2');
    await until(page, 'MyVar.sissor1_hit', 'true');
    await until(page, 'Ads.array', items);
  } finally {
    await page.closeAll();
  }
});

// ---- touch: one finger is the pointer, a second one touching meanwhile is ignored
await test('touch: a tap plays, a second finger is ignored', async () => {
  const page = await newPage();
  try {
    await page.setViewport({ width: 800, height: 480, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
    const touch = await page.createCDPSession();
    const fingers = (type, points) => touch.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
    });
    const tap = async (where) => {
      const at = await centreOf(page, where);
      await fingers('touchStart', [[at.x, at.y]]);
      await new Promise((r) => setTimeout(r, 100));
      await fingers('touchEnd', []);
      await new Promise((r) => setTimeout(r, 100));
    };
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    for (let attempt = 0; attempt < 5 && (await page.evaluate(() => window.houseEscape.inspect('root.label'))) !== 'instrcutionpage'; attempt++) {
      await tap('play_btn');
      await new Promise((r) => setTimeout(r, 1000));
    }
    await until(page, 'root.label', 'instrcutionpage');
    // The first finger rests on an empty corner; the second one lifts over the button.
    const next = await centreOf(page, 'next_btns');
    await fingers('touchStart', [[5, 470]]);
    await fingers('touchStart', [[5, 470], [next.x, next.y]]);
    await new Promise((r) => setTimeout(r, 100));
    await fingers('touchEnd', [[5, 470]]);
    await fingers('touchEnd', []);
    await new Promise((r) => setTimeout(r, 1500));
    await until(page, 'root.label', 'instrcutionpage');
    await tap('next_btns');
    await until(page, 'root.label', 'main');
  } finally {
    await page.closeAll();
  }
});

// ---- touch in the page: fingers by the DevTools protocol, as a phone's screen sends them

// A phone on its side: a touch screen, small and dense.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function fingersOf(page) {
  const cdp = await page.createCDPSession();
  return (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
}

// Where the stage point (x, y) is on the page.
async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('stage').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  });
  return [r[0] + x / 800 * r[2], r[1] + y / 480 * r[3]];
}

// Taps PATH with a finger where the runner aims, first turning the bar's pages with its
// arrows while PATH is an icon outside the bar's window, as a person does.
async function tap(page, fingers, path) {
  for (let turn = 0; turn < 12; turn++) {
    const aim = await page.waitForFunction((p) => window.houseEscape.aim(p), { timeout: 10000 }, path)
      .then((h) => h.jsonValue())
      .catch(() => { throw new Error(`${path} never came on screen`); });
    await fingers('touchStart', [await pagePoint(page, aim.x, aim.y)]);
    await pause(40);
    await fingers('touchEnd', []);
    await pause(40);
    if (!aim.scroll) return;
    await page.waitForFunction(() => window.houseEscape.quiet(), { timeout: 10000 });
  }
  throw new Error(`${path} stays outside the bar's window`);
}

// Values that follow the seconds of play, which real time does not repeat exactly.
const TIMED = /^(Ads\.score|Ads\.timeCnt|total_txt\.text|timer_txt\.text)$/;

// Plays a script of the runner's language in real time by fingers: `click` as taps,
// `drag ITEM PATH` as a tap on the icon and one on the place, `expect` waited for.
async function playByTaps(page, script) {
  const fingers = await fingersOf(page);
  const lines = script.split('\n');
  for (let n = 0; n < lines.length; n++) {
    const line = lines[n].replace(/#.*/, '').trim();
    if (!line) continue;
    const [command, ...rest] = line.split(/\s+/);
    const where = `line ${n + 1} (${line})`;
    try {
      if (command === 'wait') {
        await pause(Number(rest[0]));
      } else if (command === 'idle') {
        await page.waitForFunction(() => window.houseEscape.quiet(), { timeout: 60000, polling: 50 });
      } else if (command === 'click') {
        for (let i = 0; i < Number(rest[1] || 1); i++) await tap(page, fingers, rest[0]);
      } else if (command === 'drag') {
        await tap(page, fingers, `pannals.content.md${rest[0]}`);
        await tap(page, fingers, rest[1]);
      } else if (command === 'expect') {
        if (!TIMED.test(rest[0])) await until(page, rest[0], rest.slice(1).join(' '), 10000);
      } else {
        throw new Error(`the tap player has no "${command}"`);
      }
    } catch (e) {
      throw new Error(`${where}: ${e.message}`);
    }
  }
}

await test('touch: the walkthrough played by taps, tap-then-tap, on a phone reaches the end screen', async () => {
  const page = await newPage();
  try {
    await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    const script = fs.readFileSync(path.join(args.scripts, 'walkthrough.txt'), 'utf8');
    const end = script.indexOf('click again_btn');
    check(end > 0, 'the walkthrough has no play again');
    await playByTaps(page, script.slice(0, end));
    await until(page, 'root.label', 'finalpages');
  } finally {
    await page.closeAll();
  }
});

// The canvas as pixels, without the clock's line at the top (it changes every second).
const viewPixels = (page) => page.evaluate(() => {
  const c = document.getElementById('stage');
  const top = Math.round(c.height * 60 / 480);
  return Array.from(c.getContext('2d').getImageData(0, top, c.width, c.height - top).data.filter((_, i) => i % 16 === 0));
});
const samePixels = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

await test('touch: a finger turns touch play on, and the reveal shows while H is held and goes when let go', async () => {
  const page = await newPage();
  try {
    await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    const fingers = await fingersOf(page);
    await until(page, 'root.label', 'playpage');
    await tap(page, fingers, 'play_btn');
    await tap(page, fingers, 'next_btns');
    await until(page, 'root.label', 'main');
    await tap(page, fingers, 'dor1.dor.bottle');
    await until(page, 'MyVar.bottle_taken', 'true');
    // A tap on the icon holds the item, as tap-then-tap does.
    await page.waitForFunction(() => window.houseEscape.quiet(), { timeout: 10000 });
    await tap(page, fingers, 'pannals.content.md7');
    await until(page, 'pannals.content.heldMark.visible', 'true');
    await tap(page, fingers, 'pannals.content.md7');
    await page.waitForFunction(() => window.houseEscape.inspect('pannals.content.heldMark.visible') !== 'true',
      { timeout: 5000 }).catch(() => { throw new Error('a second tap on the held icon did not put it back'); });
    await pause(300);
    const before = await viewPixels(page);
    await page.keyboard.down('h');
    await pause(300);
    const held = await viewPixels(page);
    await page.keyboard.up('h');
    await pause(300);
    const after = await viewPixels(page);
    check(!samePixels(before, held), 'holding H showed no reveal');
    check(samePixels(before, after), 'letting H go left the reveal on screen');
  } finally {
    await page.closeAll();
  }
});

await test('&touch=1 and &dev=1 are the command line\'s --touch and --dev', async () => {
  const rows = [
    { url: 'tests/scripts/walkthrough.txt', options: '&touch=1', held: true },
    { url: 'tests/dev_scripts/wardrobe_mid_game.txt', options: '&dev=1', held: true },
    { url: 'tests/dev_scripts/wardrobe_mid_game.txt', options: '', held: false },
  ];
  for (const row of rows) {
    const page = await newPage();
    try {
      await page.goto(`${base}index.html?script=${encodeURIComponent(row.url)}${row.options}`);
      await page.waitForFunction((u) => document.title.startsWith(u + ':'), { timeout: 180000 }, row.url);
      const title = await page.title();
      check(/ lines held$/.test(title) === row.held, `${row.url}${row.options}: the verdict was "${title}"`);
    } finally {
      await page.closeAll();
    }
  }
});

// ---- drawing: only a changed picture, at the game's 30 frames a second
await test('the page draws the snowy title every game frame and a still view about once a second', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    const drawnIn = async (ms) => {
      const first = await page.evaluate(() => window.houseEscape.drawn);
      await pause(ms);
      return (await page.evaluate(() => window.houseEscape.drawn)) - first;
    };
    const title = await drawnIn(2000);
    check(title > 20 && title <= 64, `the snowy title drew ${title} frames in 2 s`);
    await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
    await clickUntil(page, 'next_btns', 'root.label', 'main');
    await page.mouse.move(5, 5);
    await page.waitForFunction(() => window.houseEscape.quiet(), { timeout: 10000 });
    await pause(500);
    const still = await drawnIn(3000);
    check(still <= 6, `a still view drew ${still} frames in 3 s`);
  } finally {
    await page.closeAll();
  }
});

// ---- the page's storage
const bottleTaken = async (page) => {
  await until(page, 'root.label', 'playpage');
  await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
  await clickUntil(page, 'next_btns', 'root.label', 'main');
  await clickOn(page, 'dor1.dor.bottle');
  await until(page, 'MyVar.bottle_taken', 'true');
};
const noticeOf = (page) => page.evaluate(() => (document.getElementById('notice').hidden ? null
  : document.getElementById('notice-text').textContent));

await test('a take is written to localStorage at once: a page killed after it continues the bottle', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    await bottleTaken(page);
    const saved = await page.evaluate(() => localStorage.getItem('house-escape.tavrenkeep'));
    check(saved && /"bottle_taken":\["flag",true\]/.test(saved), `the take was not written: ${saved}`);
    // No hiding, no saving on the way out: the renderer dies.
    const cdp = await page.createCDPSession();
    const crashed = new Promise((resolve) => page.once('error', resolve));
    cdp.send('Page.crash').catch(() => {});
    await Promise.race([crashed, pause(10000)]);
    const again = await page.browserContext().newPage();
    await again.setViewport({ width: 800, height: 480, deviceScaleFactor: 1 });
    await again.goto(`${base}index.html?ads=none`);
    await untilDrawn(again);
    await until(again, 'root.label', 'playpage');
    await clickUntil(again, 'loadbtn', 'root.label', 'main');
    await until(again, 'MyVar.bottle_taken', 'true');
    await until(again, 'Ads.array', '[7]');
  } finally {
    await page.closeAll();
  }
});

await test('storage blocked or full: the page says so once and plays on; a full one still continues', async () => {
  const rows = [
    { name: 'blocked', savedBefore: false, notice: 'This browser keeps no saved game for this page:',
      block: () => Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('The site may keep no data', 'SecurityError'); } }) },
    { name: 'full', savedBefore: true, notice: 'Your progress cannot be saved in this browser:',
      block: () => { Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); }; } },
  ];
  for (const row of rows) {
    const page = await newPage();
    try {
      if (row.savedBefore) {
        await page.goto(`${base}index.html?ads=none`);
        await untilDrawn(page);
        await bottleTaken(page);
      }
      await page.evaluateOnNewDocument(row.block);
      await page.goto(`${base}index.html?ads=none`);
      await untilDrawn(page);
      await until(page, 'root.label', 'playpage');
      const notice = await noticeOf(page);
      check(notice && notice.startsWith(row.notice), `${row.name}: the notice was "${notice}"`);
      await page.click('#notice-ok');
      if (row.savedBefore) {
        await clickUntil(page, 'loadbtn', 'root.label', 'main');
        await until(page, 'MyVar.bottle_taken', 'true');
      } else {
        check(await page.evaluate(() => window.houseEscape.locate('loadbtn')) === null, 'Continue was offered');
        await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
        await clickUntil(page, 'next_btns', 'root.label', 'main');
        await clickOn(page, 'dor1.dor.bottle');
        await until(page, 'MyVar.bottle_taken', 'true');
      }
      check(await noticeOf(page) === null, `${row.name}: the notice came again`);
    } finally {
      await page.closeAll();
    }
  }
});

// ---- one tab plays
await test('a second tab says the game is open in another and takes it over after the first has saved', async () => {
  const first = await newPage();
  try {
    await first.goto(`${base}index.html?ads=none`);
    await untilDrawn(first);
    await bottleTaken(first);
    const second = await first.browserContext().newPage();
    await second.setViewport({ width: 800, height: 480, deviceScaleFactor: 1 });
    await second.goto(`${base}index.html?ads=none`);
    await second.waitForSelector('#tabs:not([hidden])', { timeout: 20000 });
    const told = await second.evaluate(() => document.getElementById('tabs').textContent);
    check(told.includes('House Escape is open in another tab'), `the second tab said "${told}"`);
    check(await second.evaluate(() => window.houseEscape.inspect('root.label')) === null, 'the second tab plays too');
    // The first plays on meanwhile; its last state is the one the second continues.
    await first.bringToFront();
    await first.waitForFunction(() => window.houseEscape.quiet(), { timeout: 10000 });
    await clickOn(first, 'dor1.dor.paper');
    await until(first, 'MyVar.paper_taken', 'true');
    await second.bringToFront();
    await second.click('#play-here');
    await first.waitForSelector('#tabs:not([hidden])', { timeout: 20000 });
    await untilDrawn(second);
    await until(second, 'root.label', 'playpage');
    await clickUntil(second, 'loadbtn', 'root.label', 'main');
    await until(second, 'Ads.array', '[1,7]');
  } finally {
    await first.closeAll();
  }
});

// ---- the screen kept on
await test('the screen is held on during a run and let go in the background', async () => {
  const page = await newPage();
  try {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.grantPermissions', { origin: new URL(base).origin, permissions: ['wakeLockScreen'],
      browserContextId: page.browserContext().id });
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    const held = () => page.evaluate(() => window.houseEscapeShell.wake.lock !== null);
    check(!(await held()), 'the title holds the screen on');
    await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
    await clickUntil(page, 'next_btns', 'root.label', 'main');
    const whenHeld = (want, why) => page.waitForFunction((w) => (window.houseEscapeShell.wake.lock !== null) === w,
      { timeout: 5000 }, want).catch(() => { throw new Error(why); });
    await whenHeld(true, 'a run does not hold the screen on');
    const other = await page.browserContext().newPage();
    await whenHeld(false, 'the screen stays held in the background');
    await other.close();
    await page.bringToFront();
    await whenHeld(true, 'coming back does not hold the screen on again');
  } finally {
    await page.closeAll();
  }
});

// ---- a phone held upright
await test('upright, the page says to turn the phone and the game waits; on its side it plays', async () => {
  const page = await newPage();
  try {
    await page.emulate({ viewport: { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false },
      userAgent: await browser.userAgent() });
    await page.goto(`${base}index.html?ads=none`);
    await page.waitForFunction(() => window.houseEscape && window.houseEscape.inspect('root.frame') !== null,
      { timeout: 30000 });
    const turn = await page.evaluate(() => document.getElementById('turn').hidden ? null : document.getElementById('turn').textContent);
    check(turn && turn.includes('Turn your phone'), `upright the page said "${turn}"`);
    await pause(6000);
    check(await page.evaluate(() => window.houseEscape.inspect('root.label')) !== 'playpage',
      'the splash went on while the phone was upright');
    await page.setViewport(PHONE);
    await page.waitForSelector('#turn[hidden]', { timeout: 5000 });
    await until(page, 'root.label', 'playpage', 15000);
  } finally {
    await page.closeAll();
  }
});

// ---- the walkthrough opens from the player's own click
await test('the walkthrough opens from the player\'s click, or from a button when the game opens it later', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
    await clickUntil(page, 'next_btns', 'root.label', 'main');
    const opened = () => browser.waitForTarget((t) => t.url().endsWith('/walkthrough.html'), { timeout: 10000 });
    // Yes without a video at hand opens it from the click itself.
    await clickUntil(page, 'walk_btn', 'watch_vid.visible', 'true');
    let target = opened();
    await clickOn(page, 'watch_vid.vid_Btn');
    let popup = await (await target).page();
    check(await popup.evaluate(() => window.opener === null), 'the walkthrough can reach back into the game');
    await popup.close();
    check(await page.evaluate(() => document.getElementById('link').hidden), 'a button was offered as well');
    // Opened away from a click (after a video, from a timer): a button the player clicks.
    const cdp = await page.createCDPSession();
    const run = async (expression) => (await cdp.send('Runtime.evaluate', { expression, userGesture: false,
      returnByValue: true })).result.value;
    await pause(5500);  // a click's activation has run out
    check(await run('navigator.userActivation.isActive') === false, 'the page still counts a click');
    await run("window.houseEscapeShell.openAddress('walkthrough.html')");
    await page.waitForSelector('#link:not([hidden])', { timeout: 5000 });
    const label = await page.evaluate(() => document.getElementById('link-open').textContent);
    check(label === 'Open the walkthrough', `the button reads "${label}"`);
    target = opened();
    await page.click('#link-open');
    popup = await (await target).page();
    await popup.close();
    check(await page.evaluate(() => document.getElementById('link').hidden), 'the button stayed after its click');
  } finally {
    await page.closeAll();
  }
});

// ---- installable and offline
await test('the page has its manifest, icons and service worker; after one visit it plays offline; a new build is taken up', async () => {
  const page = await newPage();
  const site = path.join(args.site, 'page-offline');
  try {
    const url = `${base}../page-offline/index.html?ads=none`;
    await page.goto(url);
    await untilDrawn(page);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    const sizes = manifest.icons.map((i) => `${i.sizes}:${i.purpose}`).sort();
    check(JSON.stringify(sizes) === JSON.stringify(['192x192:any', '512x512:any', '512x512:maskable']),
      `the manifest's icons are ${sizes}`);
    check(manifest.display === 'fullscreen' && manifest.orientation === 'landscape', 'the manifest is not for play');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 })
      .catch(() => { throw new Error('no service worker controls the page'); });
    await bottleTaken(page);

    // The server no longer has the page, and the network is down.
    fs.renameSync(site, site + '.gone');
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1,
      uploadThroughput: -1 });
    await page.reload();
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'loadbtn', 'root.label', 'main');
    await until(page, 'MyVar.bottle_taken', 'true');

    // Back online with a new build on the server.
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
      uploadThroughput: -1 });
    fs.renameSync(site + '.gone', site);
    const html = path.join(site, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>', '<meta name="build" content="second">\n<title>'));
    const worker = path.join(site, 'sw.js');
    const before = fs.readFileSync(worker, 'utf8');
    const build = /const BUILD = "([0-9a-f]+)"/.exec(before);
    check(build, 'the service worker names no build');
    fs.writeFileSync(worker, before.replace(build[1], 'second' + build[1].slice(6)));
    await page.reload();
    await untilDrawn(page);
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0].startsWith('house-escape-second');
    }, { timeout: 20000, polling: 200 }).catch(() => { throw new Error('the new build was not kept'); });
    await page.reload();
    await untilDrawn(page);
    const second = await page.evaluate(() => document.querySelector('meta[name=build]')?.content);
    check(second === 'second', 'the next load did not take up the new build');
  } finally {
    if (fs.existsSync(site + '.gone')) fs.renameSync(site + '.gone', site);
    await page.closeAll();
  }
});

// ---- the pictures against the desktop's

// How far two PNGs of the stage differ, within BOX (x, y, width, height in stage pixels)
// or all over; with a picture of the differences, darker where they differ more.
async function difference(page, onePng, twoPng, box = [0, 0, 800, 480]) {
  return page.evaluate(async (a, b, [bx, by, bw, bh]) => {
    const load = (src) => new Promise((ok, bad) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = () => bad(new Error('not a picture'));
      img.src = src;
    });
    const [one, two] = await Promise.all([load(a), load(b)]);
    const x = Math.round(bx), y = Math.round(by), w = Math.round(bw), h = Math.round(bh);
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = 800;
      c.height = 480;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, 800, 480);
      return g.getImageData(x, y, w, h);
    };
    const p = pixels(one).data, q = pixels(two).data;
    const diff = document.createElement('canvas');
    diff.width = w;
    diff.height = h;
    const dg = diff.getContext('2d');
    const out = dg.createImageData(w, h);
    let sum = 0, far = 0;
    for (let i = 0; i < p.length; i += 4) {
      let most = 0;
      for (let k = 0; k < 3; k++) {
        const e = Math.abs(p[i + k] - q[i + k]);
        sum += e;
        most = Math.max(most, e);
      }
      if (most > 64) far++;
      out.data[i] = out.data[i + 1] = out.data[i + 2] = 255 - Math.min(255, most * 3);
      out.data[i + 3] = 255;
    }
    dg.putImageData(out, 0, 0);
    return { mean: sum / (w * h * 3), far: far / (w * h), picture: diff.toDataURL('image/png') };
  }, 'data:image/png;base64,' + onePng.toString('base64'), 'data:image/png;base64,' + twoPng.toString('base64'), box);
}

await test('pictures of the title and two views match the desktop renders', async () => {
  const page = await newPage();
  try {
    const title = await runScript(page, 'tests/web/shots.txt');
    check(title.endsWith('lines held'), `the verdict was "${title}"`);
    const shots = await page.evaluate(() => window.houseEscape.shots);
    const problems = [];
    for (const [name, most] of Object.entries(TOLERANCE)) {
      check(shots[name], `the page made no picture ${name}`);
      const browserPng = Buffer.from(shots[name].split(',')[1], 'base64');
      fs.writeFileSync(path.join(args.out, 'browser-' + name), browserPng);
      const desktopPng = fs.readFileSync(path.join(args.shots, name));
      const d = await difference(page, browserPng, desktopPng);
      fs.writeFileSync(path.join(args.out, 'difference-' + name), Buffer.from(d.picture.split(',')[1], 'base64'));
      console.log(`       ${name}: mean difference ${d.mean.toFixed(2)}, pixels far off ${(d.far * 100).toFixed(2)} %`);
      if (d.mean > most.mean || d.far > most.far) {
        problems.push(`${name} differs from the desktop's (mean ${d.mean.toFixed(2)}, far ${(d.far * 100).toFixed(2)} %)`);
      }
    }
    check(problems.length === 0, problems.join('; ') + ` (pictures in ${args.out})`);
  } finally {
    await page.closeAll();
  }
});

// The page chooses the size of a growing text with its own measuring: on a close-up at the
// largest text size its heading and the hint are set at 150% in one line, as the window sets
// them (the legibility test holds the window to the same).
await test('at the largest text size the page sets a close-up\'s heading and the hint at 150%', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'accessCtl.textSize', 'accessCtl.textSize.label.text', 'Text size: 125%');
    await clickUntil(page, 'accessCtl.textSize', 'accessCtl.textSize.label.text', 'Text size: 150%');
    await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
    await clickUntil(page, 'next_btns', 'root.label', 'main');
    await clickUntil(page, 'Right_btn', 'root.label', 'f1');
    await clickUntil(page, 'dor2.dor.m1', 'dor2.dor.m1.frame', '2');
    await clickUntil(page, 'hintBtn', 'hintText.visible', 'true');
    await new Promise((r) => setTimeout(r, 300));
    const hint = await page.evaluate(() => window.houseEscape.inspect('hintText.text'));
    const [heading, hinted] = await page.evaluate((h) =>
      [window.houseEscape.textSetting('The aquarium cabinet'), window.houseEscape.textSetting(h)], hint);
    // The heading in its 540 x 36 box and the hint in its 566 x 42 box have the room for one
    // line at 150% of their own size (within the rounding to whole pixels).
    for (const [what, set] of [['the heading', heading], [`the hint "${hint}"`, hinted]]) {
      check(set && set.lines === 1 && Math.abs(set.size - set.own * 1.5) <= 0.6,
        `${what} was set ${JSON.stringify(set)}, not one line at 150%`);
    }
  } finally {
    await page.closeAll();
  }
});

// ---- pictures of the art drawn from their files
const PAINTING = 'images/hall_painting.png';

// Plays from the title into the Entrance hall and lets the painting be drawn a few times.
async function intoTheHall(page, url) {
  await page.goto(url);
  await untilDrawn(page);
  await until(page, 'root.label', 'playpage');
  await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
  await clickUntil(page, 'next_btns', 'root.label', 'main');
  await page.waitForFunction((f) => window.houseEscape.pictureBox(f), { timeout: 5000 }, PAINTING)
    .catch(() => { throw new Error(`the hall never drew ${PAINTING}`); });
  await new Promise((r) => setTimeout(r, 300));
  return page.evaluate((f) => window.houseEscape.pictureBox(f), PAINTING);
}

const canvasPng = async (page) =>
  Buffer.from((await page.evaluate(() => document.getElementById('stage').toDataURL('image/png'))).split(',')[1], 'base64');

await test('the painting in the hall is its image, decoded once, as on the desktop', async () => {
  const page = await newPage();
  try {
    const box = await intoTheHall(page, `${base}index.html?ads=none`);
    const counts = await page.evaluate(() => ({ ...window.houseEscape.pictures }));
    check(counts.decoded === 1 && counts.failed === 0, `decoded ${counts.decoded} pictures, failed ${counts.failed}`);
    const shot = await canvasPng(page);
    fs.writeFileSync(path.join(args.out, 'browser-painting.png'), shot);
    const d = await difference(page, shot, fs.readFileSync(path.join(args.shots, 'main.png')), box);
    fs.writeFileSync(path.join(args.out, 'difference-painting.png'), Buffer.from(d.picture.split(',')[1], 'base64'));
    console.log(`       the painting at ${box.map((v) => v.toFixed(1)).join(', ')}: mean difference ${d.mean.toFixed(2)}`);
    check(d.mean <= PAINTING_MOST_MEAN, `the painting differs from the desktop's: mean ${d.mean.toFixed(2)} ` +
      `(pictures in ${args.out})`);
  } finally {
    await page.closeAll();
  }
});

await test('a picture the page cannot decode is a crossed grey box, reported once by name', async () => {
  const page = await newPage();
  try {
    const box = await intoTheHall(page, `${base}../page-damaged-picture/index.html?ads=none`);
    const counts = await page.evaluate(() => ({ ...window.houseEscape.pictures }));
    check(counts.decoded === 0 && counts.failed === 1, `decoded ${counts.decoded} pictures, failed ${counts.failed}`);
    fs.writeFileSync(path.join(args.out, 'browser-placeholder.png'), await canvasPng(page));
    const [x, y, w, h] = box;
    const at = (fx, fy) => page.evaluate((px, py) =>
      Array.from(document.getElementById('stage').getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)),
    Math.round(x + w * fx), Math.round(y + h * fy));
    const near = (rgb, v, most) => rgb.every((c) => Math.abs(c - v) <= most);
    const grey = await at(0.25, 0.5), cross = await at(0.5, 0.5);
    check(near(grey, 128, 6), `the box is not grey: ${grey}`);
    check(near(cross, 40, 30), `the box is not crossed: ${cross}`);
    // Leaving the hall and coming back draws it again without a second report.
    await clickUntil(page, 'Right_btn', 'root.label', 'f1');
    await clickUntil(page, 'Left_btn', 'root.label', 'main');
    await new Promise((r) => setTimeout(r, 300));
    const reports = page.consoleLines.filter((l) => l.includes('cannot be decoded'));
    check(reports.length === 1, `${reports.length} reports of the picture: ${reports.join(' | ')}`);
    for (const name of ['zones_main.json', 'symbol "ZoneMainM1"', `picture "${PAINTING}"`]) {
      check(reports[0].includes(name), `the report does not name ${name}: ${reports[0]}`);
    }
  } finally {
    await page.closeAll();
  }
});

// ---- bad input: a clear message on the page and in the console, never a blank canvas
// What the page tells: the sentence of its fault screen when that shows, else its message.
const messageOf = (page) => page.evaluate(() => {
  const fault = document.getElementById('fault');
  return fault.hidden ? document.getElementById('message').textContent : document.getElementById('fault-text').textContent;
});

await test('a script that does not parse is reported on the page, in the console and in the title', async () => {
  const page = await newPage();
  try {
    const title = await runScript(page, 'tests/web-bad/unparsable.txt');
    check(/^tests\/web-bad\/unparsable\.txt:2: /.test(title), `the verdict was "${title}"`);
    check((await messageOf(page)).includes('did not hold'), 'no message on the page');
    check(page.consoleLines.some((l) => l.includes('unparsable.txt:2:')), 'nothing in the console');
  } finally {
    await page.closeAll();
  }
});

await test('a script that is not there is reported', async () => {
  const page = await newPage();
  try {
    const title = await runScript(page, 'tests/web-bad/missing.txt');
    check(title.includes('cannot be fetched'), `the verdict was "${title}"`);
    check((await messageOf(page)).includes('cannot be fetched'), 'no message on the page');
  } finally {
    await page.closeAll();
  }
});

await test('a stored value that is not ours is logged and the game starts empty', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    await page.evaluate(() => localStorage.setItem('house-escape.tavrenkeep', '{"theme": "dark"'));
    await page.reload();
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    check(page.consoleLines.some((l) => l.includes('is not JSON; starting empty')), 'the damaged value was not logged');
    check(await page.evaluate(() => window.houseEscape.locate('loadbtn')) === null, 'Continue was offered');
    const kept = await page.evaluate(() => localStorage.getItem('house-escape.tavrenkeep.damaged'));
    check(kept === '{"theme": "dark"', 'the damaged value was not kept aside');
  } finally {
    await page.closeAll();
  }
});

await test('a page missing a file of the game says so in one sentence, the file named in the console', async () => {
  for (const [copy, file] of [['page-without-data', 'house-escape.data'], ['page-without-wasm', 'house-escape.wasm']]) {
    const page = await newPage();
    try {
      await page.goto(`${base}../${copy}/index.html`);
      await page.waitForFunction(() => window.houseEscape && window.houseEscape.failed, { timeout: 20000 });
      const message = await messageOf(page);
      check(message === 'A file of the game is missing on the server, so House Escape cannot start.',
        `${copy}: the message was "${message}"`);
      check(page.consoleLines.some((l) => l.includes(file)), `${copy}: the console does not name ${file}`);
      check(await page.evaluate(() => document.getElementById('stage').hidden), `${copy}: the canvas still shows`);
      check(await page.$('#fault:not([hidden]) #reload') !== null, `${copy}: no button to reload`);
    } finally {
      await page.closeAll();
    }
  }
});

await test('the ended game (OK on the offline notice) leaves a clean screen with a button to reload', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html?ads=none&network=down`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
    await clickUntil(page, 'next_btns', 'root.label', 'main');
    await until(page, 'popUp.visible', 'true');
    await clickOn(page, 'popUp.okBtn');
    await page.waitForSelector('#fault:not([hidden])', { timeout: 5000 });
    check(await messageOf(page) === 'The game has ended.', `the message was "${await messageOf(page)}"`);
    check(await page.evaluate(() => document.getElementById('stage').hidden), 'the frozen frame still shows');
    await page.click('#reload');
    await untilDrawn(page);
  } finally {
    await page.closeAll();
  }
});

await test('a browser without WebAssembly is told so', async () => {
  const page = await newPage();
  try {
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(`${base}index.html`);
    await page.waitForFunction(() => window.houseEscape && window.houseEscape.failed, { timeout: 20000 });
    check((await messageOf(page)).includes('needs WebAssembly'), 'no message on the page');
  } finally {
    await page.closeAll();
  }
});

// ---- the page's own words in the game's language
await test('with &lang=de the page speaks German, and follows the title\'s language button', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html?ads=none&lang=de`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    const words = () => page.evaluate(() => ({
      lang: document.documentElement.lang,
      turn: document.getElementById('turn-text').textContent,
      playHere: document.getElementById('play-here').textContent,
      label: document.getElementById('stage').getAttribute('aria-label'),
    }));
    let seen = await words();
    check(seen.lang === 'de', `the page's language is "${seen.lang}"`);
    check(seen.turn === 'Dreh dein Handy quer, um House Escape zu spielen.', `the upright cover reads "${seen.turn}"`);
    check(seen.playHere === 'Hier spielen', `the other tab's button reads "${seen.playHere}"`);
    check(seen.label.startsWith('House Escape. Tab und Umschalt+Tab'), `the canvas is labelled "${seen.label}"`);
    // A message the page shows while the game runs: the walkthrough's button, opened away
    // from a click.
    const cdp = await page.createCDPSession();
    await pause(5500);  // the page load's activation has run out
    await cdp.send('Runtime.evaluate', { expression: "window.houseEscapeShell.openAddress('walkthrough.html')",
      userGesture: false });
    await page.waitForSelector('#link:not([hidden])', { timeout: 5000 });
    const open = await page.evaluate(() => document.getElementById('link-open').textContent);
    check(open === 'Lösung öffnen', `the walkthrough's button reads "${open}"`);
    // The title's language button moves the game on to Spanish; the page's words follow,
    // the bar's button put away meanwhile among them.
    await page.click('#link-close');
    await clickOn(page, 'langBtn');
    await page.waitForFunction(() => document.documentElement.lang === 'es', { timeout: 5000 });
    seen = await words();
    check(seen.playHere === 'Jugar aquí', `in Spanish the other tab's button reads "${seen.playHere}"`);
    const again = await page.evaluate(() => document.getElementById('link-open').textContent);
    check(again === 'Abrir la guía', `in Spanish the walkthrough's button reads "${again}"`);
  } finally {
    await page.closeAll();
  }
});

await test('the sounds load after the first frame, start with the first press and play', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html`);
    await untilDrawn(page);
    await page.waitForFunction(() => window.houseEscapeSound.state().loaded === window.houseEscapeSound.state().files,
      { timeout: 20000 });
    let state = await page.evaluate(() => window.houseEscapeSound.state());
    check(state.files > 20 && state.context === 'none' && state.fetchedAfterFirstFrame,
      `before any press: ${JSON.stringify(state)}`);
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
    await page.waitForFunction(() => window.houseEscapeSound.state().decoded === window.houseEscapeSound.state().files,
      { timeout: 20000 });
    // The title's music, which waited for the first press, plays; then a press and the house's music.
    await page.waitForFunction(() => window.houseEscapeSound.state().music === 'sounds/music_title.ogg', { timeout: 5000 });
    await clickUntil(page, 'next_btns', 'root.label', 'main');
    await page.waitForFunction(() => window.houseEscapeSound.state().music === 'sounds/music_house.ogg', { timeout: 5000 });
    state = await page.evaluate(() => window.houseEscapeSound.state());
    check(state.context === 'running' && state.played >= 3 && state.failures.length === 0 && !state.silentBecause,
      `after playing: ${JSON.stringify(state)}`);
    // Hidden, the page's audio is suspended and the game stops its sound; shown again, the
    // audio goes on and the house's music comes back.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => window.houseEscapeSound.state().context === 'suspended', { timeout: 5000 });
    check((await page.evaluate(() => window.houseEscapeSound.state().music)) === null, 'the music goes on while hidden');
    await setHidden(false);
    await page.waitForFunction(() => window.houseEscapeSound.state().context === 'running' &&
      window.houseEscapeSound.state().music === 'sounds/music_house.ogg', { timeout: 5000 });
    const complaints = page.consoleLines.filter((l) => /sound|audio|pageerror/i.test(l));
    check(complaints.length === 0, `the console says: ${complaints.join(' | ')}`);
  } finally {
    await page.closeAll();
  }
});

await test('the sound and text-size settings are kept in the page\'s storage across a reload', async () => {
  const page = await newPage();
  try {
    await page.goto(`${base}index.html`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'soundCtl.mode', 'soundCtl.mode.frame', '2');
    await clickUntil(page, 'soundCtl.down', 'soundCtl.level.text', '5');
    await clickUntil(page, 'accessCtl.textSize', 'accessCtl.textSize.label.text', 'Text size: 125%');
    const kept = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('.side.sound')).sort());
    check(kept.length === 2, `kept: ${JSON.stringify(kept)}`);
    const size = await page.evaluate(() => Object.entries(localStorage).filter(([k]) => k.endsWith('.side.textSize')));
    check(size.length === 1 && size[0][1] === '125', `the text size kept: ${JSON.stringify(size)}`);
    await page.reload();
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    await until(page, 'soundCtl.mode.frame', '2');
    await until(page, 'soundCtl.level.text', '5');
    await until(page, 'accessCtl.textSize.label.text', 'Text size: 125%');
  } finally {
    await page.closeAll();
  }
});

await test('a page that cannot start audio plays silently, saying so once', async () => {
  const page = await newPage();
  try {
    await page.evaluateOnNewDocument(() => { delete window.AudioContext; delete window.webkitAudioContext; });
    await page.goto(`${base}index.html`);
    await untilDrawn(page);
    await until(page, 'root.label', 'playpage');
    await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
    await clickUntil(page, 'next_btns', 'root.label', 'main');
    const lines = page.consoleLines.filter((l) => l.includes('plays silently'));
    check(lines.length === 1, `lines about it: ${JSON.stringify(lines)}`);
    check(!page.consoleLines.some((l) => l.startsWith('pageerror')), page.consoleLines.join(' | '));
  } finally {
    await page.closeAll();
  }
});

// ---- the figures for the README (a benchmark, not a test: nothing here can fail)
if (args.bench) {
  // What a first visit loads before the game's first frame, as the wire carries it (no
  // server here compresses anything): each load in a fresh context, with no service worker
  // or cache of an earlier one.
  const loads = [];
  let loadedBytes = 0;
  for (let i = 0; i < 5; i++) {
    const page = await newPage();
    await page.goto(`${base}index.html?ads=none`);
    await untilDrawn(page);
    const load = await page.evaluate(() => {
      const first = performance.getEntriesByName('house-escape:first-frame')[0].startTime;
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      const bytes = entries.filter((e) => e.responseEnd <= first).reduce((sum, e) => sum + e.encodedBodySize, 0);
      return { first, bytes };
    });
    loads.push(load.first);
    loadedBytes = load.bytes;
    await page.closeAll();
  }
  // The splash's snow falls through these seconds: every game frame draws.
  const page = await newPage();
  await page.goto(`${base}index.html?ads=none`);
  await untilDrawn(page);
  await page.evaluate(() => { const s = window.houseEscape.stats; s.frames = 0; s.totalMs = 0; s.gameMs = 0; s.worstMs = 0; s.recent.length = 0; });
  await pause(4000);
  const frames = await page.evaluate(() => {
    const s = window.houseEscape.stats;
    const sorted = [...s.recent].sort((a, b) => a - b);
    return { frames: s.frames, mean: s.totalMs / s.frames, game: s.gameMs / s.frames, median: sorted[sorted.length >> 1],
      p95: sorted[Math.floor(sorted.length * 0.95)], worst: s.worstMs };
  });

  // The renderer's processor time on a still house view, against a page of 1,000 moving
  // dots in the same browser, each measured alone over ten seconds.
  const browserSession = await browser.target().createCDPSession();
  const rendererCpu = async () => (await browserSession.send('SystemInfo.getProcessInfo')).processInfo
    .filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  const cpuShare = async (seconds) => {
    const before = await rendererCpu();
    await pause(seconds * 1000);
    return (await rendererCpu() - before) / seconds;
  };
  await until(page, 'root.label', 'playpage');
  await clickUntil(page, 'play_btn', 'root.label', 'instrcutionpage');
  await clickUntil(page, 'next_btns', 'root.label', 'main');
  await page.mouse.move(5, 5);
  await page.waitForFunction(() => window.houseEscape.quiet(), { timeout: 10000 });
  await pause(1000);
  const still = await cpuShare(10);
  await page.closeAll();
  const dots = await newPage();
  await dots.setContent(`<canvas id="c" width="800" height="480" style="width:100vw;height:100vh;display:block"></canvas>
    <script>
      const c = document.getElementById('c'), g = c.getContext('2d');
      const dots = Array.from({ length: 1000 }, () => [Math.random() * 800, Math.random() * 480, Math.random() - 0.5, Math.random() - 0.5]);
      const step = () => {
        g.fillStyle = '#000'; g.fillRect(0, 0, 800, 480); g.fillStyle = '#fff';
        for (const d of dots) { d[0] = (d[0] + d[2] + 800) % 800; d[1] = (d[1] + d[3] + 480) % 480; g.fillRect(d[0], d[1], 2, 2); }
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    </script>`);
  await pause(1000);
  const moving = await cpuShare(10);
  await dots.closeAll();

  const sizes = {};
  for (const f of ['house-escape.wasm', 'house-escape.data', 'house-escape.js', 'house-escape.wasm.gz', 'house-escape.data.gz']) {
    sizes[f] = fs.statSync(path.join(args.page, f)).size;
  }
  loads.sort((a, b) => a - b);
  console.log(`bench: navigation to the first drawn frame: median ${loads[2].toFixed(0)} ms, worst ${loads[4].toFixed(0)} ms`);
  console.log(`bench: loaded before the first frame: ${(loadedBytes / 1024).toFixed(0)} KiB`);
  console.log(`bench: frame script time over ${frames.frames} frames: mean ${frames.mean.toFixed(2)} ms, ` +
    `median ${frames.median.toFixed(2)} ms, 95th percentile ${frames.p95.toFixed(2)} ms, worst ${frames.worst.toFixed(2)} ms; ` +
    `the game's own part (wasm) ${frames.game.toFixed(2)} ms mean`);
  console.log(`bench: renderer processor time: a still house view ${(still * 100).toFixed(1)} % of a core, ` +
    `a page of 1,000 moving dots ${(moving * 100).toFixed(1)} %`);
  for (const [f, bytes] of Object.entries(sizes)) console.log(`bench: ${f}: ${(bytes / 1024).toFixed(0)} KiB`);
  const soundDir = path.join(args.page, 'sounds');
  const soundBytes = fs.readdirSync(soundDir).reduce((sum, f) => sum + fs.statSync(path.join(soundDir, f)).size, 0);
  console.log(`bench: the sounds, fetched after the first frame: ${(soundBytes / 1024).toFixed(0)} KiB`);
}

await browser.close();
const failed = results.filter((r) => !r.ok);
console.log(`browser tests: ${results.length - failed.length} of ${results.length} passed`);
process.exit(failed.length ? 1 : 0);
