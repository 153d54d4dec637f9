// How the page shows things, as the person chooses in the menu: the arcs'
// lengths, the zoom for a projector, and the last run's replay page as a
// download, each checked against grafwalk-cli.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import {
  cliFrames, cliPath, cliPicture, click, compareCanvas, dialogClosed, dialogShown, graphFile,
  launchBrowser, openBytes, openPage, redrawCount, serveSite, withTempDir,
} from './harness.mjs';

const run = promisify(execFile);

let server;
let browser;

before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Lengths of three digits and of one, and a loop, whose length is 0.
const chain = graphFile([[60, 60], [160, 80], [260, 60], [360, 90], [380, 250]],
                        [[1, 2], [2, 3], [3, 4], [4, 5], [5, 5], [1, 5]]);

async function expectCanvas(page, png, what) {
  const result = await compareCanvas(page, png);
  assert.equal(result.size, result.expectedSize, `${what}: size`);
  assert.equal(result.differing, 0, `${what}: ${JSON.stringify(result.first)}`);
}

async function reload(page) {
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
}

// The menu's items (or the zoom's choices) as shown: role, text, acting,
// checked.
function menuShown(page) {
  return page.evaluate(() => {
    const menu = document.getElementById('menu');
    if (menu.hidden) return null;
    return [...menu.querySelectorAll('[role^="menuitem"]')].map((item) => [
      item.getAttribute('role'), item.firstChild.textContent,
      item.getAttribute('aria-disabled') !== 'true', item.getAttribute('aria-checked')]);
  });
}

async function chooseInMenu(page, text) {
  if (await page.locator('#menu').isHidden()) await page.click('#SpeedButton12');
  await page.locator('#menu .menu-item', { hasText: text }).click();
}

// A change of the picture's labels redraws the picture; waits for it.
async function toggleLengths(page) {
  const before = await redrawCount(page);
  await chooseInMenu(page, 'Длины дуг');
  await page.waitForFunction((n) => window.redraws.length > n, before);
}

async function finishRun(page, buttons, from = '1', to = '5') {
  for (const id of buttons) await page.click(`#${id}`);
  await page.fill('#Edit1', from);
  if (await page.isEnabled('#Edit2')) await page.fill('#Edit2', to);
  await page.click('#SpeedButton7');
  assert.equal((await dialogShown(page)).text, 'Работа окончена!');
  await page.click('#dialog-ok');
  await dialogClosed(page);
}

test('"Длины дуг" shows the arcs\' lengths, is kept over a reload and acts during a run',
     async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url, { 'grafwalk/pace': '2000' });
    const { page } = view;
    await openBytes(page, Buffer.from(chain));
    const numbers = await cliPicture(dir, chain, ['--picture-only']);
    const lengths = await cliPicture(dir, chain, ['--picture-only', '--lengths']);
    await expectCanvas(page, numbers, 'numbers at first');

    await toggleLengths(page);
    await expectCanvas(page, lengths, 'lengths once checked');
    assert.equal(await page.evaluate(() => localStorage.getItem('grafwalk/lengths')), 'true');
    await page.click('#SpeedButton12');
    assert.deepEqual((await menuShown(page))[2], ['menuitemcheckbox', 'Длины дуг', true, 'true']);
    await page.keyboard.press('Escape');

    await reload(page);
    await expectCanvas(page, lengths, 'lengths after a reload');
    await toggleLengths(page);
    await expectCanvas(page, numbers, 'numbers once unchecked');
    assert.equal(await page.evaluate(() => localStorage.getItem('grafwalk/lengths')), 'false');

    // During a paused run the labels change on the tick shown, and the run
    // goes on with them.
    const frame = await cliFrames(dir, chain, ['--walk', '--depth', '--from', '1', '--lengths']);
    await page.click('#SpeedButton1');
    await page.click('#SpeedButton3');
    await page.fill('#Edit1', '1');
    const start = await redrawCount(page);
    await page.click('#SpeedButton7');
    await page.waitForFunction((n) => window.redraws.length > n, start);
    await page.click('#SpeedButton9');
    const held = (await redrawCount(page)) - start;
    await toggleLengths(page);
    await expectCanvas(page, await frame(held), `lengths on tick ${held} of a run`);
    await page.click('#SpeedButton10');
    await expectCanvas(page, await frame(held + 1), 'the next tick with lengths');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('a stored lengths setting other than "true" shows the numbers', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url, { 'grafwalk/lengths': 'yes' });
    const { page } = view;
    await openBytes(page, Buffer.from(chain));
    await expectCanvas(page, await cliPicture(dir, chain, ['--picture-only']), 'numbers');
    await view.context.close();
  });
});

// The picture shown on the screen, compared in the page with a PNG of the
// picture enlarged factor times: each shown pixel must be its square's.
function compareZoomed(page, shown, png, factor) {
  return page.evaluate(async ([shownBase64, base64, factor]) => {
    const pixels = async (data) => {
      const bytes = Uint8Array.from(atob(data), (ch) => ch.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                             { colorSpaceConversion: 'none',
                                               premultiplyAlpha: 'none' });
      const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = scratch.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height,
               data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const actual = await pixels(shownBase64);
    const expected = await pixels(base64);
    const result = { size: `${actual.width}x${actual.height}`,
                     expectedSize: `${expected.width * factor}x${expected.height * factor}`,
                     differing: 0, first: null };
    if (result.size !== result.expectedSize) return result;
    for (let y = 0; y < actual.height; y += 1) {
      for (let x = 0; x < actual.width; x += 1) {
        const a = (y * actual.width + x) * 4;
        const e = (Math.floor(y / factor) * expected.width + Math.floor(x / factor)) * 4;
        if ([0, 1, 2].some((c) => actual.data[a + c] !== expected.data[e + c])) {
          if (result.differing === 0) {
            result.first = { x, y, actual: [...actual.data.slice(a, a + 3)],
                             expected: [...expected.data.slice(e, e + 3)] };
          }
          result.differing += 1;
        }
      }
    }
    return result;
  }, [shown.toString('base64'), png.toString('base64'), factor]);
}

const box = (page, id) => page.locator(`#${id}`).boundingBox();

test('"Масштаб" scales the whole form, the picture sharp, the mouse on the picture\'s pixels',
     async () => {
  await withTempDir(async (dir) => {
    // Room for 2× (1458 × 842 and the page's margins), not for 3×.
    const view = await openPage(browser, server.url, {}, null,
                                { viewport: { width: 1600, height: 1000 } });
    const { page } = view;
    await openBytes(page, Buffer.from(chain));
    await page.click('#SpeedButton12');
    await chooseInMenu(page, 'Масштаб');
    // Only the factors that fit are offered.
    assert.deepEqual(await menuShown(page), [
      ['menuitemradio', '1×', true, 'true'],
      ['menuitemradio', '2×', true, 'false'],
    ]);
    await page.locator('#menu .menu-item', { hasText: '2×' }).click();
    await page.waitForSelector('html[data-zoom="2"]');
    assert.equal(await page.evaluate(() => localStorage.getItem('grafwalk/zoom')), '2');

    const form = await box(page, 'Form1');
    assert.deepEqual([form.width, form.height], [1458, 842]);
    const image = await box(page, 'Image1');
    assert.deepEqual([image.width, image.height], [866, 674]);
    const button = await box(page, 'SpeedButton7');
    const panel = await box(page, 'Panel5');
    assert.deepEqual([button.x - panel.x, button.y - panel.y, button.width, button.height],
                     [16, 16, 242, 44]);
    assert.equal(await page.evaluate(() =>
      getComputedStyle(document.getElementById('SpeedButton7')).fontSize), '22px');

    const picture = await cliPicture(dir, chain, ['--picture-only']);
    const shown = await page.locator('#Image1').screenshot();
    const result = await compareZoomed(page, shown, picture, 2);
    assert.equal(result.size, result.expectedSize);
    assert.equal(result.differing, 0, JSON.stringify(result.first));

    // A click on the lower right pixel of picture pixel (200, 200)'s square
    // adds the vertex at (200, 200).
    await page.mouse.click(image.x + 401, image.y + 401);
    const added = graphFile([[60, 60], [160, 80], [260, 60], [360, 90], [380, 250], [200, 200]],
                            [[1, 2], [2, 3], [3, 4], [4, 5], [5, 5], [1, 5]]);
    await expectCanvas(page, await cliPicture(dir, added, ['--picture-only']),
                       'the vertex at the pixel clicked');
    const zoomedAgain = await compareZoomed(page, await page.locator('#Image1').screenshot(),
                                            await cliPicture(dir, added, ['--picture-only']), 2);
    assert.equal(zoomedAgain.differing, 0, 'only the changed box drawn, still enlarged');

    await reload(page);
    assert.equal(await page.getAttribute('html', 'data-zoom'), '2');
    assert.deepEqual([(await box(page, 'Form1')).width, (await box(page, 'Form1')).height],
                     [1458, 842]);
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('a stored zoom the window has no room for gives the largest that fits, and stays stored',
     async () => {
  const cases = [
    // stored, viewport, factor shown
    ['3', { width: 1600, height: 1000 }, '2'],
    ['2', { width: 800, height: 440 }, '1'],
    ['5', { width: 2400, height: 1400 }, '1'],
    ['3', { width: 2400, height: 1400 }, '3'],
  ];
  for (const [stored, viewport, factor] of cases) {
    const view = await openPage(browser, server.url, { 'grafwalk/zoom': stored }, null,
                                { viewport });
    const { page } = view;
    assert.equal(await page.getAttribute('html', 'data-zoom'), factor, `${stored} in ${viewport.width}`);
    assert.equal((await box(page, 'Form1')).width, 729 * Number(factor));
    assert.equal(await page.evaluate(() => localStorage.getItem('grafwalk/zoom')), stored);
    assert.deepEqual(view.errors, []);
    await view.context.close();
  }
});

// "Сохранить страницу повтора…": the download and its name.
async function saveReplay(page) {
  await page.click('#SpeedButton12');
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('#menu .menu-item', { hasText: 'Сохранить страницу повтора…' }).click(),
  ]);
  return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
}

async function cliReplay(dir, text, options) {
  const ini = join(dir, 'graph.ini');
  const html = join(dir, 'expected.html');
  await writeFile(ini, text);
  await run(cliPath, [...options, '--html', html, ini]);
  return readFile(html);
}

async function replayActs(page) {
  await page.click('#SpeedButton12');
  const shown = await menuShown(page);
  await page.keyboard.press('Escape');
  return shown.find(([, text]) => text === 'Сохранить страницу повтора…')[2];
}

test('the replay page downloaded after a run is grafwalk-cli --html\'s, with and without lengths',
     async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await openBytes(page, Buffer.from(chain));
    assert.equal(await replayActs(page), false, 'no run yet');

    const runs = [
      [['SpeedButton2', 'SpeedButton3', 'SpeedButton5'], ['--path', '--depth', '--by-length',
                                                         '--from', '1', '--to', '5']],
      [['SpeedButton1', 'SpeedButton4'], ['--walk', '--breadth', '--from', '1']],
    ];
    for (const [buttons, options] of runs) {
      await finishRun(page, buttons);
      assert.equal(await replayActs(page), true, options.join(' '));
      const plain = await saveReplay(page);
      assert.equal(plain.name, 'replay.html');
      assert.ok(plain.bytes.equals(await cliReplay(dir, chain, options)), options.join(' '));

      await toggleLengths(page);
      const withLengths = await saveReplay(page);
      assert.ok(withLengths.bytes.equals(await cliReplay(dir, chain, [...options, '--lengths'])),
                `${options.join(' ')} --lengths`);
      await toggleLengths(page);
    }

    // A click on the picture takes the run's marks off, and the replay with
    // them.
    const before = await redrawCount(page);
    await click(view, 420, 300);
    await page.waitForFunction((n) => window.redraws.length > n, before);
    assert.equal(await replayActs(page), false, 'after the marks are gone');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});
