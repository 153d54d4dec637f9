// Drives the web page in Debian's headless chromium (playwright-core, as the
// browser tests do) and prints three ratios, each measured in this one run
// against a reference page served beside it:
//   - main-thread time per tick of the densest run (bench/dense.ini, a
//     depth-first path search from 1 to 7, 456 ticks at the 5 ms pace)
//     against a page whose 5 ms timer puts a 16 x 16 box on a canvas;
//   - ticks per second of that run against the same page;
//   - the time from navigation to the first picture on the canvas against
//     the time a static page of the same files and sizes takes to load them.
// Usage: node bench/web_bench.mjs SITE_DIR [RUNS]
import { createServer } from 'node:http';
import { mkdir, mkdtemp, readFile, readdir, rm, stat, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const require = createRequire(join(here, '../tests/browser/package.json'));
const { chromium } = require('playwright-core');

const siteDir = resolve(process.argv[2] || join(here, '../build-web/site'));
const runs = Number(process.argv[3] || 5);
const ticks = 456;

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Every folder under its own path: /site/ the page, /static/ and /timer/ the
// references.
function serve(folders) {
  const server = createServer(async (request, response) => {
    const [, top, ...rest] = new URL(request.url, 'http://localhost').pathname.split('/');
    const folder = folders[top];
    const file = folder && normalize(join(folder, rest.join('/') || 'index.html'));
    if (!file || !file.startsWith(folder + sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      done({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

// A text of exactly `size` bytes: `text`, then a comment filling the rest.
function padded(text, size, open, close) {
  const fill = size - Buffer.byteLength(text) - open.length - close.length;
  if (fill < 0) throw new Error(`reference file larger than ${size} bytes`);
  return text + open + ' '.repeat(fill) + close;
}

// The static reference: the site's five files by name and size, which load
// each other as the page's do (the style sheet, the two scripts, the
// WebAssembly fetched), and do nothing else. It marks when the last has come.
async function makeStatic(dir) {
  const size = async (name) => (await stat(join(siteDir, name))).size;
  const html = await readFile(join(siteDir, 'index.html'), 'utf8');
  const head = html.slice(0, html.indexOf('</head>'));
  await writeFile(join(dir, 'index.html'),
                  padded(`${head}</head><body><canvas width="433" height="337"></canvas>`,
                         await size('index.html'), '<!--', '--></body></html>'));
  await writeFile(join(dir, 'style.css'), padded('', await size('style.css'), '/*', '*/'));
  await writeFile(join(dir, 'grafwalk.js'), padded('export default 0;', await size('grafwalk.js'),
                                                   '/*', '*/'));
  await writeFile(join(dir, 'main.js'), padded(
    "import './grafwalk.js';\n" +
    "const bytes = await (await fetch('grafwalk.wasm', { credentials: 'same-origin' })).arrayBuffer();\n" +
    'window.done = bytes.byteLength > 0 ? performance.now() : -1;\n',
    await size('main.js'), '/*', '*/'));
  await writeFile(join(dir, 'grafwalk.wasm'), Buffer.alloc(await size('grafwalk.wasm'), 0x2a));
}

// The timer reference: a 5 ms timer that puts a 16 x 16 box on a canvas of
// the picture's size, as many times as the run has ticks.
async function makeTimer(dir) {
  await writeFile(join(dir, 'index.html'),
                  '<!doctype html><meta charset="utf-8"><title>timer</title>' +
                  '<canvas id="Image1" width="433" height="337"></canvas>' +
                  '<script type="module" src="timer.js"></script>');
  await writeFile(join(dir, 'timer.js'), `
const picture = document.getElementById('Image1').getContext('2d');
const box = new ImageData(16, 16);
let count = 0;
window.start = () => {
  const handle = setInterval(() => {
    count += 1;
    box.data.fill(count & 0xff);
    picture.putImageData(box, (count * 16) % 416, 160);
    if (count === ${ticks}) {
      clearInterval(handle);
      window.finished = true;
    }
  }, 5);
};
`);
}

function recordPictures() {
  window.pictures = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas.id === 'Image1') window.pictures.push(performance.now());
    return put.apply(this, args);
  };
}

async function taskSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

// Main-thread time per tick in ms and ticks per second, from the first tick's
// picture to the last one's.
async function measureRun(browser, url, start, finished, stored = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 440 } });
  await context.addInitScript(recordPictures);
  await context.addInitScript((entries) => {
    if (location.pathname.startsWith('/site/')) {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }
  }, stored);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.pictures.length > 0 || window.start !== undefined);
  await page.waitForTimeout(300);
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  const before = await page.evaluate(() => window.pictures.length);
  const busyBefore = await taskSeconds(session);
  await page.evaluate(start);
  await page.waitForFunction(finished, null, { timeout: 60000, polling: 50 });
  const busy = await taskSeconds(session) - busyBefore;
  const times = (await page.evaluate(() => window.pictures)).slice(before);
  await context.close();
  const made = times.length;
  return { perTick: busy * 1000 / made, perSecond: (made - 1) / ((times.at(-1) - times[0]) / 1000),
           made };
}

async function firstPicture(browser, url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 440 } });
  await context.addInitScript(recordPictures);
  const page = await context.newPage();
  await page.goto(url);
  const at = await page.waitForFunction(() => window.done ?? window.pictures[0], null,
                                        { polling: 10 });
  const time = await at.jsonValue();
  await context.close();
  return time;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const work = await mkdtemp(join(tmpdir(), 'grafwalk-bench-'));
const staticDir = join(work, 'static');
const timerDir = join(work, 'timer');
await mkdir(staticDir);
await mkdir(timerDir);
await makeStatic(staticDir);
await makeTimer(timerDir);
const site = await serve({ site: siteDir, static: staticDir, timer: timerDir });
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const dense = await readFile(join(here, 'dense.ini'), 'latin1');
  const startRun = () => {
    document.getElementById('Edit2').value = '7';
    document.getElementById('SpeedButton7').click();
  };
  const runFinished = () => document.getElementById('dialog').open;
  const pageRuns = [];
  const timerRuns = [];
  const pageStarts = [];
  const staticStarts = [];
  for (let run = 0; run < runs; run += 1) {
    pageRuns.push(await measureRun(browser, `${site.url}site/`, startRun, runFinished,
                                   { 'grafwalk/default.ini': dense }));
    timerRuns.push(await measureRun(browser, `${site.url}timer/`, () => window.start(),
                                    () => window.finished === true));
  }
  if (pageRuns.some((result) => result.made < ticks)) {
    throw new Error(`the page made ${pageRuns.map((result) => result.made)} pictures`);
  }
  for (let run = 0; run < runs * 3; run += 1) {
    pageStarts.push(await firstPicture(browser, `${site.url}site/`));
    staticStarts.push(await firstPicture(browser, `${site.url}static/`));
  }
  const pagePerTick = median(pageRuns.map((result) => result.perTick));
  const timerPerTick = median(timerRuns.map((result) => result.perTick));
  const pageRate = median(pageRuns.map((result) => result.perSecond));
  const timerRate = median(timerRuns.map((result) => result.perSecond));
  const pageStart = median(pageStarts);
  const staticStart = median(staticStarts);
  const files = (await readdir(siteDir)).length;
  console.log(`page, densest run (${ticks} ticks), medians of ${runs} runs:`);
  console.log(`  main-thread time per tick: ${pagePerTick.toFixed(3)} ms against ` +
              `${timerPerTick.toFixed(3)} ms for a 5 ms timer that puts a 16 x 16 box: ` +
              `${(pagePerTick / timerPerTick).toFixed(2)} (goal at most 1.2)`);
  console.log(`  ticks per second: ${pageRate.toFixed(1)} against ${timerRate.toFixed(1)}: ` +
              `${(pageRate / timerRate).toFixed(2)} (goal at least 0.98)`);
  console.log(`page start, medians of ${runs * 3} loads:`);
  console.log(`  navigation to the first picture: ${pageStart.toFixed(1)} ms against ` +
              `${staticStart.toFixed(1)} ms for a static page of the same ${files} files and ` +
              `sizes: ${(pageStart / staticStart).toFixed(2)} (goal at most 1.3)`);
} finally {
  await browser.close();
  site.close();
  await rm(work, { recursive: true, force: true });
}
