// What the page's tests share: the site served on a free local port, Debian's
// chromium driven by playwright-core, grafwalk-cli for the expected pictures,
// and the few steps a person takes on the page.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { chromium } from 'playwright-core';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../../..');
export const siteDir = resolve(process.env.GRAFWALK_SITE || join(root, 'build-web/site'));
export const cliPath = resolve(process.env.GRAFWALK_CLI || join(root, 'build/src/cli/grafwalk-cli'));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

export function serveSite() {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    if (path === '/blank') {
      response.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html>');
      return;
    }
    const file = normalize(join(siteDir, path === '/' ? 'index.html' : decodeURIComponent(path)));
    if (!file.startsWith(siteDir + sep)) {
      response.writeHead(403).end();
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

export function launchBrowser() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// Every picture the page puts on the canvas, with the time it came, so that
// a test can count redraws and measure the spacing of ticks.
function recordRedraws() {
  window.redraws = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas.id === 'Image1') window.redraws.push(performance.now());
    return put.apply(this, args);
  };
}

// A fresh page with its own storage; `stored` is put into localStorage first,
// `init` runs in every page of the context before the page's own scripts, and
// `options` are the context's beyond the usual (a touch screen, permissions).
export async function openPage(browser, url, stored = {}, init = null, options = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 440 },
                                             acceptDownloads: true, ...options });
  await context.addInitScript(recordRedraws);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  if (Object.keys(stored).length > 0) {
    await page.goto(new URL('/blank', url).href);
    await page.evaluate((entries) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, stored);
  }
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  const form = await page.locator('#Form1').boundingBox();
  const image = await page.locator('#Image1').boundingBox();
  return { page, context, errors, form, image };
}

export const redrawCount = (page) => page.evaluate(() => window.redraws.length);
export const redrawTimes = (page) => page.evaluate(() => window.redraws.slice());

// Mouse actions at picture coordinates.
export async function click(view, x, y, button = 'left') {
  await drag(view, x, y, x, y, button);
}

export async function drag(view, x0, y0, x1, y1, button = 'left') {
  const { page, image } = view;
  await page.mouse.move(image.x + x0, image.y + y0);
  await page.mouse.down({ button });
  await page.mouse.move(image.x + x1, image.y + y1, { steps: 3 });
  await page.mouse.up({ button });
}

// Waits for the modal box and gives its caption, text and visible buttons.
export async function dialogShown(page) {
  await page.waitForSelector('#dialog[open]');
  return page.evaluate(() => ({
    caption: document.getElementById('dialog-caption').textContent,
    text: document.getElementById('dialog-text').textContent,
    buttons: [...document.querySelectorAll('#dialog button')]
      .filter((button) => !button.hidden).map((button) => button.id),
  }));
}

export async function dialogClosed(page) {
  await page.waitForSelector('#dialog:not([open])', { state: 'attached' });
}

// "Сохранить…": the text of the downloaded grafwalk.ini.
export async function saveGraph(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const text = await readFile(await download.path(), 'utf8');
  return { name: download.suggestedFilename(), text };
}

// "Сохранить…": the bytes of the downloaded grafwalk.ini.
export async function saveBytes(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  return readFile(await download.path());
}

// "Открыть…" on a file of these bytes (a Buffer); waits for the picture or
// for a box.
export async function openBytes(page, bytes, name = 'lesson.ini') {
  const before = await redrawCount(page);
  await page.setInputFiles('#open-file', { name, mimeType: 'text/plain', buffer: bytes });
  await page.waitForFunction((n) => window.redraws.length > n ||
                                    document.getElementById('dialog').open, before);
}

// The stored graph's bytes: each character of the stored text is one byte.
export async function storedBytes(page, key = 'grafwalk/default.ini') {
  const text = await page.evaluate((key) => localStorage.getItem(key), key);
  return text === null ? null : Buffer.from(text, 'latin1');
}

export async function withTempDir(work) {
  const dir = await mkdtemp(join(tmpdir(), 'grafwalk-web-'));
  try {
    return await work(dir);
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

const run = promisify(execFile);

// grafwalk-cli's picture of a graph file; options choose the run.
export async function cliPicture(dir, iniText, options) {
  const ini = join(dir, 'graph.ini');
  const png = join(dir, 'expected.png');
  await writeFile(ini, iniText);
  await run(cliPath, [...options, '--png', png, ini]);
  return readFile(png);
}

export async function cliFrames(dir, iniText, options) {
  const ini = join(dir, 'graph.ini');
  const frames = join(dir, 'frames');
  await writeFile(ini, iniText);
  await run(cliPath, [...options, '--frames', frames, ini]);
  return (index) => readFile(join(frames, `${String(index).padStart(4, '0')}.png`));
}

// Compares the canvas with a PNG pixel by pixel, inside the page; gives the
// number of differing pixels and the first of them.
export function compareCanvas(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (ch) => ch.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none',
                                             premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = scratch.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const expected = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const canvas = document.getElementById('Image1');
    const actual = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const result = { size: `${canvas.width}x${canvas.height}`,
                     expectedSize: `${bitmap.width}x${bitmap.height}`, differing: 0, first: null };
    if (result.size !== result.expectedSize) return result;
    for (let i = 0; i < actual.length; i += 4) {
      if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
          actual[i + 2] !== expected[i + 2] || actual[i + 3] !== expected[i + 3]) {
        if (result.differing === 0) {
          const pixel = i / 4;
          result.first = { x: pixel % canvas.width, y: Math.floor(pixel / canvas.width),
                           actual: [...actual.slice(i, i + 4)],
                           expected: [...expected.slice(i, i + 4)] };
        }
        result.differing += 1;
      }
    }
    return result;
  }, png.toString('base64'));
}

// The canvas as it is now, to compare with itself later.
export function canvasSnapshot(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('Image1');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0x811c9dc5;
    for (let i = 0; i < data.length; i += 1) hash = Math.imul(hash ^ data[i], 16777619) >>> 0;
    return hash;
  });
}

// An INI value as the core reads it back: section and key in the file's case.
export function iniValue(text, section, key) {
  let current = null;
  for (const line of text.split(/\r?\n/)) {
    const header = line.match(/^\s*\[(.*)\]\s*$/);
    if (header) {
      current = header[1].trim();
    } else if (current === section) {
      const pair = line.match(/^\s*([^=;]+?)\s*=\s*(.*?)\s*$/);
      if (pair && pair[1] === key) return pair[2];
    }
  }
  return undefined;
}

// A graph file's text with the given vertices ([x, y], slots from 1) and arcs
// ([a, b]), the other slots left out.
export function graphFile(vertices, arcs = []) {
  const section = (name, values) =>
    `[${name}]\n` + values.map((value, i) => `value${i + 1}=${value}\n`).join('');
  return section('Top.X', vertices.map(([x]) => x)) + section('Top.Y', vertices.map(([, y]) => y)) +
         section('Arc.TopA', arcs.map(([a]) => a)) + section('Arc.TopB', arcs.map(([, b]) => b));
}

// Fails unless the page's picture is the one grafwalk-cli draws of text.
export async function expectGraph(page, dir, text, what) {
  const result = await compareCanvas(page, await cliPicture(dir, text, ['--picture-only']));
  assert.equal(result.differing, 0, `${what}: ${JSON.stringify(result.first)}`);
}
