// The graph file's bytes through the page: opened, saved, stored, and what
// the page says when a file, the stored graph or the storage fails it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  canvasSnapshot, click, cliPicture, compareCanvas, dialogClosed, dialogShown, launchBrowser,
  openBytes, openPage, saveBytes, serveSite, storedBytes, withTempDir,
} from './harness.mjs';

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

const bytes = (text) => Buffer.from(text, 'latin1');

// One section of the graph file, its 20 keys; values holds the first ones.
function section(name, values, eol) {
  let text = `[${name}]${eol}`;
  for (let n = 1; n <= 20; n += 1) text += `value${n}=${values[n - 1] ?? 0}${eol}`;
  return text;
}

// A whole graph file: two vertices joined by an arc, and vertex 3 at
// (300, 250) when `third`.
function wholeGraph(eol, third = false) {
  const xs = third ? [60, 160, 300] : [60, 160];
  const ys = third ? [60, 80, 250] : [60, 80];
  return section('Top.X', xs, eol) + section('Top.Y', ys, eol) +
         section('Arc.TopA', [1], eol) + section('Arc.TopB', [2], eol);
}

const bom = '\xef\xbb\xbf';

// Each file is opened, gets vertex 3 by a click at (300, 250), and is saved:
// the download and the stored graph hold the bytes the window's save of the
// same file writes, all but the rewritten values as they were.
const files = [
  {
    what: 'a byte-order mark and CRLF',
    file: bom + '; урок\r\n' + wholeGraph('\r\n'),
    saved: bom + '; урок\r\n' + wholeGraph('\r\n', true),
  },
  {
    what: 'CR CR LF line ends',
    file: wholeGraph('\r\r\n') + '; end\r\r\n',
    saved: wholeGraph('\r\r\n', true) + '; end\r\r\n',
  },
  {
    what: 'a NUL byte in a comment',
    file: '; a\x00b\n' + wholeGraph('\n') + '\x00',
    saved: '; a\x00b\n' + wholeGraph('\n', true) + '\x00',
  },
  {
    what: 'a comment in windows-1251 and bytes that are not UTF-8',
    file: '; \xd3\xf0\xee\xea 3 \xff\xfe\x80\n' + wholeGraph('\n') + '; \xc0',
    saved: '; \xd3\xf0\xee\xea 3 \xff\xfe\x80\n' + wholeGraph('\n', true) + '; \xc0',
  },
  {
    // The keys a file lacks go after the last of its section, in its own line
    // ends, as the window writes them; its last line gets one too.
    what: 'missing keys, a byte-order mark and CR CR LF',
    file: bom + '[Top.X]\r\r\nvalue1=60\r\r\nvalue2=160\r\r\n; \xff\x00 x\r\r\n' +
          '[Top.Y]\r\r\nvalue1=60\r\r\nvalue2=80\r\r\n[Arc.TopA]\r\r\nvalue1=1\r\r\n' +
          '[Arc.TopB]\r\r\nvalue1=2',
    opened: bom + section('Top.X', [60, 160], '\r\r\n') + '; \xff\x00 x\r\r\n' +
            section('Top.Y', [60, 80], '\r\r\n') + section('Arc.TopA', [1], '\r\r\n') +
            section('Arc.TopB', [2], '\r\r\n'),
    saved: bom + section('Top.X', [60, 160, 300], '\r\r\n') + '; \xff\x00 x\r\r\n' +
           section('Top.Y', [60, 80, 250], '\r\r\n') + section('Arc.TopA', [1], '\r\r\n') +
           section('Arc.TopB', [2], '\r\r\n'),
  },
];

test('opened files keep every byte outside the rewritten values, saved and stored', async () => {
  for (const { what, file, opened = file, saved } of files) {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await openBytes(page, bytes(file));
    assert.ok(!(await page.evaluate(() => document.getElementById('dialog').open)), what);
    assert.deepEqual(await saveBytes(page), bytes(opened), `${what}: saved as opened`);
    assert.deepEqual(await storedBytes(page), bytes(opened), `${what}: stored as opened`);
    await click(view, 300, 250);
    assert.deepEqual(await saveBytes(page), bytes(saved), `${what}: saved`);
    assert.deepEqual(await storedBytes(page), bytes(saved), `${what}: stored`);
    assert.equal(await page.evaluate(() => /[^\0-\xff]/.test(
      localStorage.getItem('grafwalk/default.ini'))), false, `${what}: one character a byte`);

    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.deepEqual(await saveBytes(page), bytes(saved), `${what}: after a reload`);
    assert.deepEqual(view.errors, [], what);
    await view.context.close();
  }
});

test('a graph stored as text by an earlier page still loads, and ASCII is stored as it is', async () => {
  await withTempDir(async (dir) => {
    const utf8 = '; Урок 3\n' + wholeGraph('\n');
    const view = await openPage(browser, server.url, { 'grafwalk/default.ini': utf8 });
    const { page } = view;
    const shown = await compareCanvas(page, await cliPicture(dir, utf8, ['--picture-only']));
    assert.equal(shown.differing, 0, JSON.stringify(shown.first));
    assert.deepEqual(await saveBytes(page), Buffer.from(utf8, 'utf8'));

    const ascii = wholeGraph('\r\n', true);
    await openBytes(page, bytes(ascii));
    assert.equal(await page.evaluate(() => localStorage.getItem('grafwalk/default.ini')), ascii);
    await view.context.close();
  });
});

test('a file over 1 MiB gives "Unable to read <name>" and leaves the graph as it was', async () => {
  const view = await openPage(browser, server.url);
  const { page } = view;
  await openBytes(page, bytes(wholeGraph('\n')));
  const shown = await canvasSnapshot(page);
  const limit = 1 << 20;
  const head = wholeGraph('\n', true);
  const cases = [
    ['big.ini', head + ';'.repeat(limit + 1 - head.length), false],
    ['huge.ini', head + ';'.repeat(3 * limit), false],
    ['full.ini', head + ';'.repeat(limit - head.length), true],
  ];
  for (const [name, file, readable] of cases) {
    await openBytes(page, bytes(file), name);
    if (readable) {
      assert.ok(!(await page.evaluate(() => document.getElementById('dialog').open)), name);
      assert.notEqual(await canvasSnapshot(page), shown, `${name}: opened`);
      continue;
    }
    assert.deepEqual(await dialogShown(page), { caption: 'grafwalk', text: `Unable to read ${name}`,
                                                buttons: ['dialog-ok'] });
    await page.keyboard.press('Enter');
    await dialogClosed(page);
    assert.equal(await canvasSnapshot(page), shown, `${name}: the graph stays`);
    assert.deepEqual(await storedBytes(page), bytes(wholeGraph('\n')), `${name}: stored stays`);
    assert.deepEqual(await saveBytes(page), bytes(wholeGraph('\n')), `${name}: saved stays`);
  }
  await view.context.close();
});

test('a full storage is told at once; the graph stays in the page and still saves', async () => {
  const view = await openPage(browser, server.url);
  const { page } = view;
  await click(view, 100, 100);
  const kept = await storedBytes(page);
  await page.evaluate(() => {
    window.realSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  const refused = 'Unable to keep the graph in the browser; "Сохранить…" still downloads it';

  await click(view, 200, 120);
  assert.deepEqual(await dialogShown(page), { caption: 'grafwalk', text: refused,
                                              buttons: ['dialog-ok'] });
  await page.keyboard.press('Enter');
  await dialogClosed(page);
  // Told once, not at every click, until the storage takes the graph again.
  await click(view, 300, 140);
  assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
  assert.deepEqual(await storedBytes(page), kept);

  // "Сохранить…" downloads it all and says again that it was not kept.
  const [saved] = await Promise.all([saveBytes(page), dialogShown(page)]);
  assert.match(saved.toString('latin1'), /\[Top\.X\]\nvalue1=100\nvalue2=200\nvalue3=300\n/);
  assert.equal((await dialogShown(page)).text, refused);
  await page.keyboard.press('Enter');
  await dialogClosed(page);

  await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
  await click(view, 150, 250);
  assert.match((await storedBytes(page)).toString('latin1'),
               /\[Top\.X\]\nvalue1=100\nvalue2=200\nvalue3=300\nvalue4=150\n/);
  assert.deepEqual(view.errors, []);
  await view.context.close();
});

test('an unreadable stored graph is told, put aside under its own key, and the page starts empty',
     async () => {
  await withTempDir(async (dir) => {
    const unreadable = wholeGraph('\n') + ';'.repeat(1 << 20);
    const view = await openPage(browser, server.url, { 'grafwalk/default.ini': unreadable });
    const { page } = view;
    assert.deepEqual(await dialogShown(page), { caption: 'grafwalk',
                                                text: 'Unable to read the stored graph',
                                                buttons: ['dialog-ok'] });
    await page.keyboard.press('Enter');
    await dialogClosed(page);
    const empty = await compareCanvas(page, await cliPicture(dir, '', ['--picture-only']));
    assert.equal(empty.differing, 0, 'the empty graph');
    const stored = (key) => page.evaluate((key) => localStorage.getItem(key), key);
    assert.equal(await stored('grafwalk/unreadable.ini'), unreadable);

    await click(view, 100, 100);
    assert.equal(await stored('grafwalk/unreadable.ini'), unreadable);
    const now = await stored('grafwalk/default.ini');
    assert.equal(now, section('Top.X', [100], '\n') + section('Top.Y', [100], '\n') +
                      section('Arc.TopA', [], '\n') + section('Arc.TopB', [], '\n'));
    await view.context.close();
  });
});

test('an unreadable stored graph that cannot be put aside is not written over', async () => {
  const unreadable = ';'.repeat((1 << 20) + 1);
  // The storage refuses the key it would be put aside under, until told.
  const view = await openPage(browser, server.url, { 'grafwalk/default.ini': unreadable }, () => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'grafwalk/unreadable.ini' && !window.roomAside) {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      return setItem.call(this, key, value);
    };
  });
  const { page } = view;
  assert.equal((await dialogShown(page)).text, 'Unable to read the stored graph');
  await page.keyboard.press('Enter');
  // The second box follows the first at once.
  await page.waitForFunction(() => document.getElementById('dialog').open &&
    document.getElementById('dialog-text').textContent.startsWith('Unable to keep'));
  await page.keyboard.press('Enter');
  await dialogClosed(page);
  const stored = (key) => page.evaluate((key) => localStorage.getItem(key), key);

  await click(view, 100, 100);
  await page.evaluate(() => dispatchEvent(new PageTransitionEvent('pagehide')));
  assert.equal(await stored('grafwalk/default.ini'), unreadable);
  assert.equal(await stored('grafwalk/unreadable.ini'), null);

  await page.evaluate(() => { window.roomAside = true; });
  await click(view, 200, 100);
  assert.equal(await stored('grafwalk/unreadable.ini'), unreadable);
  assert.match(await stored('grafwalk/default.ini'), /\[Top\.X\]\nvalue1=100\nvalue2=200\n/);
  await view.context.close();
});

const caution = { caption: 'grafwalk', text: 'Файл изменён другой программой. Перезаписать?',
                  buttons: ['dialog-yes', 'dialog-no'] };

test('a graph another tab stored is overwritten only after Да', async () => {
  const first = await openPage(browser, server.url);
  const page2 = await first.context.newPage();
  const errors = first.errors;
  page2.on('pageerror', (error) => errors.push(error));
  await page2.goto(server.url);
  await page2.waitForSelector('html[data-ready="true"]');
  const second = { ...first, page: page2, image: await page2.locator('#Image1').boundingBox() };
  const stored = () => storedBytes(first.page).then((b) => b.toString('latin1'));

  await click(first, 100, 100);
  const theirs = await stored();
  assert.match(theirs, /\[Top\.X\]\nvalue1=100\n/);

  // The second tab read the storage before the first one changed it.
  await click(second, 300, 200);
  assert.deepEqual(await dialogShown(page2), caution);
  assert.equal(await page2.evaluate(() => document.activeElement.id), 'dialog-no');
  await page2.keyboard.press('Enter');
  await dialogClosed(page2);
  assert.equal(await stored(), theirs, 'Нет keeps the other tab\'s graph');
  // Later changes stay in the page without asking again, nor does hiding it
  // write them.
  await click(second, 350, 250);
  assert.equal(await page2.evaluate(() => document.getElementById('dialog').open), false);
  await page2.evaluate(() => dispatchEvent(new PageTransitionEvent('pagehide')));
  assert.equal(await stored(), theirs);

  // "Сохранить…" asks again; Escape is Нет, and Да overwrites.
  const [, asked] = await Promise.all([saveBytes(page2), dialogShown(page2)]);
  assert.deepEqual(asked, caution);
  await page2.keyboard.press('Escape');
  await dialogClosed(page2);
  assert.equal(await stored(), theirs);
  const [saved] = await Promise.all([saveBytes(page2), dialogShown(page2)]);
  await page2.click('#dialog-yes');
  await dialogClosed(page2);
  assert.deepEqual(await storedBytes(first.page), saved);
  assert.match(saved.toString('latin1'), /\[Top\.X\]\nvalue1=300\nvalue2=350\n/);

  // Now the first tab's next change is the one that asks.
  await click(first, 60, 300);
  assert.deepEqual(await dialogShown(first.page), caution);
  await first.page.click('#dialog-yes');
  await dialogClosed(first.page);
  assert.match(await stored(), /\[Top\.X\]\nvalue1=100\nvalue2=60\n/);
  // Opening a file over a graph the other tab changed asks too.
  await openBytes(page2, bytes(wholeGraph('\n')));
  assert.deepEqual(await dialogShown(page2), caution);
  await page2.click('#dialog-no');
  await dialogClosed(page2);
  assert.match(await stored(), /\[Top\.X\]\nvalue1=100\nvalue2=60\n/);
  const [opened] = await Promise.all([saveBytes(page2), dialogShown(page2)]);
  await page2.click('#dialog-no');
  await dialogClosed(page2);
  assert.deepEqual(opened, bytes(wholeGraph('\n')), 'the opened file stays in the page');
  assert.match(await stored(), /\[Top\.X\]\nvalue1=100\nvalue2=60\n/);
  assert.deepEqual(errors, []);
  await first.context.close();
});
