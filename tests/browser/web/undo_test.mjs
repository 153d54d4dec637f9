// Undo and redo in the page: the keys, over an edit too, the history kept in
// the browser's storage across a reload, and a history that no longer fits
// the stored graph dropped.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  cliPicture, click, compareCanvas, dialogClosed, dialogShown, drag, expectGraph, graphFile,
  launchBrowser, openPage, redrawCount, serveSite, withTempDir,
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

// A key that changes the picture, waited for.
async function pressAndDraw(page, keys) {
  const before = await redrawCount(page);
  await page.keyboard.press(keys);
  await page.waitForFunction((n) => window.redraws.length > n, before);
}

const two = graphFile([[120, 150], [300, 200]]);
const joined = graphFile([[120, 150], [300, 200]], [[1, 2]]);

async function drawJoined(view) {
  await click(view, 120, 150);
  await click(view, 300, 200);
  await drag(view, 120, 150, 300, 200, 'right');
  await dialogClosed(view.page);
}

test('Ctrl+Z undoes each change and Ctrl+Shift+Z and Ctrl+Y redo it, over an edit too',
     async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await drawJoined(view);
    await page.click('#SpeedButton8');
    await expectGraph(page, dir, '', '"Очистить"');

    // The edit keeps its text: the keys are the graph's.
    await page.fill('#Edit1', '7');
    await page.focus('#Edit1');
    await page.keyboard.type('3');
    await pressAndDraw(page, 'Control+z');
    assert.equal(await page.inputValue('#Edit1'), '73');
    await expectGraph(page, dir, joined, 'the clear undone');
    await pressAndDraw(page, 'Control+z');
    await expectGraph(page, dir, two, 'the arc undone');
    await pressAndDraw(page, 'Control+Shift+Z');
    await expectGraph(page, dir, joined, 'the arc redone');
    await pressAndDraw(page, 'Control+y');
    await expectGraph(page, dir, '', 'the clear redone');
    assert.equal(await page.inputValue('#Edit1'), '73');

    // Each step is stored as a change is.
    await pressAndDraw(page, 'Control+z');
    const stored = await page.evaluate(() => localStorage.getItem('grafwalk/default.ini'));
    assert.match(stored, /\[Arc\.TopB\]\nvalue1=2\n/);

    // A new change forgets what could be redone.
    await pressAndDraw(page, 'Control+z');
    await click(view, 200, 60);
    await page.keyboard.press('Control+y');
    await click(view, 60, 280);
    await expectGraph(page, dir, graphFile([[120, 150], [300, 200], [200, 60], [60, 280]]),
                      'nothing redone after a new change');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('the history outlives a reload, and is dropped when the stored graph is another',
     async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await drawJoined(view);
    await page.click('#SpeedButton8');
    const history = await page.evaluate(() => localStorage.getItem('grafwalk/history'));
    assert.ok(history && history.length > 0, 'kept beside the graph');

    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await expectGraph(page, dir, '', 'the cleared graph after the reload');
    await pressAndDraw(page, 'Control+z');
    await expectGraph(page, dir, joined, 'the graph before "Очистить" after the reload');

    // Someone else's graph in the storage: its history starts afresh.
    await page.evaluate((text) => localStorage.setItem('grafwalk/default.ini', text),
                        graphFile([[50, 50]]));
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await page.keyboard.press('Control+z');
    await click(view, 200, 250);
    await expectGraph(page, dir, graphFile([[50, 50], [200, 250]]), 'nothing undone');
    await pressAndDraw(page, 'Control+z');
    await expectGraph(page, dir, graphFile([[50, 50]]), 'only the new change undone');
    await page.keyboard.press('Control+z');
    await click(view, 300, 60);
    await expectGraph(page, dir, graphFile([[50, 50], [300, 60]]), 'and nothing before it');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('no undo during a run; after it the first Ctrl+Z takes the marks off', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url, { 'grafwalk/pace': '2000' });
    const { page } = view;
    await drawJoined(view);
    await page.click('#SpeedButton1');
    await page.fill('#Edit1', '1');
    await page.click('#SpeedButton7');
    await page.waitForFunction(() => document.getElementById('Image1').inert);
    await page.click('#SpeedButton9');
    const during = await redrawCount(page);
    await page.keyboard.press('Control+z');
    // The step runs behind the key; had the key undone the arc, the run
    // would now walk a graph without it.
    while (!(await page.evaluate(() => document.getElementById('dialog').open))) {
      await page.keyboard.press('ArrowRight');
    }
    assert.equal((await dialogShown(page)).text, 'Работа окончена!');
    await page.click('#dialog-ok');
    await dialogClosed(page);
    assert.ok((await redrawCount(page)) > during);
    const marked = await compareCanvas(page, await cliPicture(dir, joined, ['--walk', '--depth',
                                                                          '--from', '1']));
    assert.equal(marked.differing, 0, 'the run walked the whole graph');

    await pressAndDraw(page, 'Control+z');
    await expectGraph(page, dir, joined, 'the first Ctrl+Z takes the marks off');
    await pressAndDraw(page, 'Control+z');
    await expectGraph(page, dir, two, 'the second undoes the arc');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});
