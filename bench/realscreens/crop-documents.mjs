// Lays out documents in Debian's Chromium and cuts screen crops of their text blocks, each with the
// text it shows taken from the DOM: usage: node crop-documents.mjs JOB.json
// The job names the browser, the output folder and, per sample, a document, a scale, a theme and
// how many crops to take; the crops are written as NAME.png beside NAME.txt (the lines shown).
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const job = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
fs.mkdirSync(job.out, { recursive: true });

// Runs in the page: the crops of one document as {clip, lines}, in CSS pixels.
function findCrops({ wanted, seed, maxHeight }) {
  let state = seed >>> 0;
  const random = () => ((state = (Math.imul(state, 1664525) + 1013904223) >>> 0) / 4294967296);
  const noSpaces = /[\u0E00-\u0E7F\u3040-\u30FF\u3400-\u9FFF\uF900-\uFAFF]/;
  const blockTags = new Set(['P', 'LI', 'TD', 'TH', 'H1', 'H2', 'H3', 'H4', 'PRE', 'DT', 'DD', 'DIV', 'SPAN', 'A']);

  // Every visible word (a character in scripts without spaces) with its rectangle and a line key.
  const pieces = [];
  // The reading area of a help page, not its navigation.
  const area = document.querySelector('#DisplayArea') || document.body;
  const walker = document.createTreeWalker(area, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const style = node.parentElement && getComputedStyle(node.parentElement);
    if (!style || style.visibility === 'hidden' || style.display === 'none' || Number(style.opacity) === 0) continue;
    const text = node.nodeValue;
    const units = [];
    const wordPattern = /\S+/g;
    for (let match; (match = wordPattern.exec(text));) {
      if (noSpaces.test(match[0])) {
        for (let i = 0; i < match[0].length; i++) units.push([match.index + i, match.index + i + 1]);
      } else {
        units.push([match.index, match.index + match[0].length]);
      }
    }
    for (const [start, end] of units) {
      const range = document.createRange();
      range.setStart(node, start);
      range.setEnd(node, end);
      const rects = [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0);
      if (rects.length !== 1) continue; // a word broken over two lines, or not drawn
      const r = rects[0];
      pieces.push({ text: text.slice(start, end), x: r.left + scrollX, y: r.top + scrollY, w: r.width, h: r.height,
                    element: node.parentElement, spaced: !noSpaces.test(text.slice(start, end)) });
    }
  }
  const blocks = [...new Set(pieces.map((p) => p.element.closest('p,li,td,th,h1,h2,h3,h4,pre,dt,dd') || p.element))]
    .filter((b) => blockTags.has(b.tagName));

  const controls = [...document.querySelectorAll('input,textarea,select,button,iframe,canvas,video')]
    .map((e) => e.getBoundingClientRect()).filter((r) => r.width && r.height)
    .map((r) => ({ x: r.left + scrollX, y: r.top + scrollY, w: r.width, h: r.height }));
  // Symbols and pictographs have no one right reading; a crop that shows them is left out.
  const symbol = /[\p{So}\p{Co}]/u;
  const inside = (p, c) => p.x >= c.x && p.y >= c.y && p.x + p.w <= c.x + c.w && p.y + p.h <= c.y + c.h;
  const touches = (p, c) => p.x < c.x + c.w && p.x + p.w > c.x && p.y < c.y + c.h && p.y + p.h > c.y;
  const crops = [];
  const used = new Set();
  for (let attempt = 0; attempt < wanted * 30 && crops.length < wanted && blocks.length; attempt++) {
    const first = Math.floor(random() * blocks.length);
    const count = 1 + Math.floor(random() * 3);
    const chosen = blocks.slice(first, first + count);
    if (used.has(first)) continue;
    const own = pieces.filter((p) => chosen.some((b) => b.contains(p.element)));
    if (own.length < 2) continue;
    const left = Math.min(...own.map((p) => p.x)), top = Math.min(...own.map((p) => p.y));
    const right = Math.max(...own.map((p) => p.x + p.w)), bottom = Math.max(...own.map((p) => p.y + p.h));
    const pad = 4 + Math.floor(random() * 10);
    const clip = { x: Math.max(0, Math.floor(left - pad)), y: Math.max(0, Math.floor(top - pad)) };
    clip.w = Math.ceil(right + pad) - clip.x;
    clip.h = Math.ceil(bottom + pad) - clip.y;
    if (clip.h > maxHeight || clip.w < 24 || clip.x + clip.w > document.documentElement.scrollWidth) continue;
    // The edge must cut no glyph: a word is either wholly inside the crop or wholly outside.
    const shown = pieces.filter((p) => inside(p, clip));
    if (pieces.some((p) => touches(p, clip) && !inside(p, clip))) continue;
    // Nor may it hold text that is not in the DOM's text: fields with placeholders, other frames.
    if (controls.some((r) => touches(r, clip))) continue;
    // Lines: words whose vertical middles lie within the same line box, in document order.
    const lines = [];
    for (const p of shown) {
      const middle = p.y + p.h / 2;
      let line = lines.find((l) => middle > l.top && middle < l.bottom);
      if (!line) lines.push((line = { top: p.y, bottom: p.y + p.h, words: [] }));
      line.words.push(p);
    }
    lines.sort((a, b) => a.top - b.top);
    const text = lines.map((l) => l.words.map((w, i) => (i && (w.spaced || l.words[i - 1].spaced) ? ' ' : '') + w.text)
      .join('')).filter((l) => l.trim());
    if (!text.length || shown.some((p) => symbol.test(p.text))) continue;
    used.add(first);
    crops.push({ clip: { x: clip.x, y: clip.y, width: clip.w, height: clip.h }, lines: text });
  }
  return crops;
}

const launch = () => puppeteer.launch({
  executablePath: job.browser, headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--font-render-hinting=none',
         ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});
let browser = await launch();
let written = 0;
for (const sample of job.samples) {
  // A browser that went away (it crashes now and then on a busy machine) is started again.
  if (!browser.connected) browser = await launch();
  let page;
  try {
    page = await browser.newPage();
    await page.setViewport({ width: sample.width, height: 900, deviceScaleFactor: sample.scale });
    if (sample.theme === 'dark') {
      const session = await page.createCDPSession();
      await session.send('Emulation.setAutoDarkModeOverride', { enabled: true });
    }
    if (sample.html) await page.setContent(sample.html, { waitUntil: 'load' });
    else await page.goto('file://' + sample.document, { waitUntil: 'load', timeout: 20000 });
    await page.evaluate(() => document.fonts.ready);
    const crops = await page.evaluate(findCrops, { wanted: sample.crops, seed: sample.seed, maxHeight: 360 });
    for (const [index, crop] of crops.entries()) {
      const name = `${sample.name}-${index}`;
      await page.screenshot({ path: path.join(job.out, name + '.png'), clip: crop.clip, captureBeyondViewport: true });
      fs.writeFileSync(path.join(job.out, name + '.txt'), crop.lines.join('\n') + '\n');
      written++;
    }
  } catch (error) {
    console.error(`${sample.name}: ${error.message}`);
  }
  await page?.close().catch(() => {});
}
await browser.close().catch(() => {});
console.log(`${written} crops`);
