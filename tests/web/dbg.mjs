import puppeteer from 'puppeteer-core';
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
const page = await browser.newPage();
await page.emulate({ viewport: { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true }, userAgent: await browser.userAgent() });
await page.evaluateOnNewDocument(() => {
  window.lcps = [];
  new PerformanceObserver((l) => { for (const e of l.getEntries()) window.lcps.push([e.startTime, e.element ? e.element.outerHTML.slice(0, 80) : null, e.size]); }).observe({ type: 'largest-contentful-paint', buffered: true });
});
await page.goto('http://127.0.0.1:8738/index.html');
await new Promise(r => setTimeout(r, 4000));
console.log(await page.evaluate(() => window.lcps));
await browser.close();
