// A finger on a touch screen: a short touch is the left button, a long press
// the right one, to click or to drag. The page's clock is the test's, so that
// "long" is a step of that clock and never a race with the machine's speed.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  dialogShown, expectGraph, graphFile, launchBrowser, openPage, serveSite, withTempDir,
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

// One finger, at picture coordinates: down, held for so many milliseconds of
// the page's clock, moved through the points, and lifted at the last. The
// page's calls into the core finish before the next event reaches it.
async function touch(view, cdp, points, heldMs) {
  const { page, image } = view;
  const at = ([x, y]) => ({ x: image.x + x, y: image.y + y, id: 1 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(points[0])] });
  if (heldMs > 0) await page.clock.runFor(heldMs);
  for (const point of points.slice(1)) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(point)] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.evaluate(() => 0);
}

test('a short touch is the left button, a long press the right, clicked or dragged',
     async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url, {}, null,
                                { hasTouch: true, isMobile: false });
    const { page } = view;
    await page.clock.install();
    const cdp = await view.context.newCDPSession(page);

    // Short touches: a vertex each, and a left drag that moves one.
    await touch(view, cdp, [[100, 100]], 0);
    await touch(view, cdp, [[250, 120]], 100);
    await touch(view, cdp, [[180, 260]], 0);
    await expectGraph(page, dir, graphFile([[100, 100], [250, 120], [180, 260]]), 'three taps');
    await touch(view, cdp, [[180, 260], [185, 250], [200, 230]], 0);
    await expectGraph(page, dir, graphFile([[100, 100], [250, 120], [200, 230]]),
                      'a quick drag moves the vertex');

    // Held, then dragged: the right button's drag, an arc.
    await touch(view, cdp, [[100, 100], [180, 110], [250, 120]], 600);
    await expectGraph(page, dir, graphFile([[100, 100], [250, 120], [200, 230]], [[1, 2]]),
                      'a long press dragged from vertex to vertex');

    // A wobble within a few pixels is still held still: a right click, a loop.
    await touch(view, cdp, [[200, 230], [203, 232]], 600);
    await expectGraph(page, dir,
                      graphFile([[100, 100], [250, 120], [200, 230]], [[1, 2], [3, 3]]),
                      'a long press without a drag');

    // Right on an arc's end and along it: the right drag that offers to delete.
    await touch(view, cdp, [[100, 100], [250, 120]], 550);
    assert.equal((await dialogShown(page)).text, 'Удалить дугу?');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('the help line under the form tells what a finger does', async () => {
  const view = await openPage(browser, server.url);
  const help = await view.page.textContent('#help');
  assert.match(help, /короткое касание — левая кнопка/);
  assert.match(help, /задержанное на полсекунды, — правая/);
  assert.match(help, /перетаскивание/);
  await view.context.close();
});
