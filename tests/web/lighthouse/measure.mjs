// Measures the page with Lighthouse (the version pinned in package.json) in Debian's
// chromium, as a phone on a slow network sees it: Lighthouse's mobile form factor with its
// simulated slow 4G and four times slower processor. Prints the four category scores and
// the metrics. Figures, not a test: nothing here fails on a low score.
//
//   node measure.mjs URL [--json FILE]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

const url = process.argv[2];
if (!url) {
  console.error('usage: node measure.mjs URL [--json FILE]');
  process.exit(2);
}
const jsonAt = process.argv.indexOf('--json');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!fs.existsSync(chromium)) {
  console.error(`lighthouse: ${chromium} not found; install the package chromium (apt-get install chromium)`);
  process.exit(2);
}

// A profile of its own each time, nothing running beside the page, and the sandbox only
// left out where Chromium refuses it (as root).
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'house-escape-lighthouse-'));
const flags = ['--headless=new', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic', '--mute-audio', `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const chrome = await chromeLauncher.launch({ chromePath: chromium, chromeFlags: flags, userDataDir: false });
let result;
try {
  result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' });
} finally {
  await chrome.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
const { categories, audits } = result.lhr;
for (const key of ['performance', 'accessibility', 'best-practices', 'seo']) {
  const c = categories[key];
  console.log(`lighthouse: ${c.title}: ${c.score === null ? 'n/a' : c.score.toFixed(2)}`);
}
const METRICS = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift',
  'speed-index', 'interactive'];
for (const id of METRICS) {
  const a = audits[id];
  if (a) console.log(`lighthouse: ${a.title}: ${a.displayValue} (score ${a.score === null ? 'n/a' : a.score.toFixed(2)})`);
}
const weight = audits['total-byte-weight'];
if (weight) console.log(`lighthouse: ${weight.title}: ${weight.displayValue}`);
// What fell short, so the figures say where to look.
for (const key of ['performance', 'accessibility', 'best-practices', 'seo']) {
  for (const ref of categories[key].auditRefs) {
    const a = audits[ref.id];
    if (ref.weight > 0 && a.score !== null && a.score < 1 && !METRICS.includes(ref.id)) {
      console.log(`lighthouse: ${key}: not full: ${a.title}${a.displayValue ? ' (' + a.displayValue + ')' : ''}`);
    }
  }
}
if (jsonAt > 0 && process.argv[jsonAt + 1]) fs.writeFileSync(process.argv[jsonAt + 1], JSON.stringify(result.lhr, null, 1));
