// The page's menu (the core's items, greyed as the core says, driven by the
// mouse and the keyboard) and the graph by link: the link shown and copied,
// and a link opened on an empty graph, over a stored one, and malformed.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  click, dialogClosed, dialogShown, drag, expectGraph, graphFile, launchBrowser, openPage,
  redrawCount, serveSite, withTempDir,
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

// The menu's items as the page shows them: role, text, key, greyed, focused.
function menuShown(page) {
  return page.evaluate(() => {
    const menu = document.getElementById('menu');
    if (menu.hidden) return null;
    return [...menu.querySelectorAll('[role^="menuitem"]')].map((item) => [
      item.getAttribute('role'), item.firstChild.textContent, item.lastChild.textContent,
      item.getAttribute('aria-disabled') !== 'true', item === document.activeElement]);
  });
}

// The third arc joins 1 and 3 in that order: an arc's ends are kept by
// vertex number, wherever the drag began.
const triangle = graphFile([[80, 80], [250, 90], [160, 240]], [[1, 2], [2, 3], [1, 3]]);

async function drawTriangle(view) {
  await click(view, 80, 80);
  await click(view, 250, 90);
  await click(view, 160, 240);
  await drag(view, 80, 80, 250, 90, 'right');
  await drag(view, 250, 90, 160, 240, 'right');
  await drag(view, 160, 240, 80, 80, 'right');
}

test('the menu shows the page\'s items as the core gives them, by mouse and by keyboard',
     async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url, { 'grafwalk/pace': '2000' });
    const { page } = view;
    const opener = page.locator('#SpeedButton12');
    assert.deepEqual(await opener.evaluate((b) => [b.title, b.getAttribute('aria-haspopup'),
                                                   b.getAttribute('aria-expanded')]),
                     ['Меню', 'menu', 'false']);
    await opener.click();
    // The graph lives in the browser: no file's name leads the menu.
    assert.deepEqual(await menuShown(page), [
      ['menuitem', 'Отменить', 'Ctrl+Z', false, false],
      ['menuitem', 'Повторить', 'Ctrl+Shift+Z', false, false],
      ['menuitemcheckbox', 'Длины дуг', '', true, true],
      ['menuitem', 'Масштаб', '', true, false],
      ['menuitem', 'Сохранить страницу повтора…', '', false, false],
      ['menuitem', 'Ссылка на граф', '', true, false],
    ]);
    assert.equal(await opener.getAttribute('aria-expanded'), 'true');
    // Escape closes it; a click outside does too.
    await page.keyboard.press('Escape');
    assert.equal(await menuShown(page), null);
    assert.equal(await opener.getAttribute('aria-expanded'), 'false');
    await opener.click();
    await page.mouse.click(760, 20);
    assert.equal(await menuShown(page), null);

    await click(view, 100, 100);
    await click(view, 200, 100);
    // The arrows pass over greyed items, round the ends; Enter chooses.
    await opener.click();
    const focused = async () => (await menuShown(page)).find((item) => item[4])[1];
    assert.equal(await focused(), 'Отменить');
    await page.keyboard.press('ArrowUp');
    assert.equal(await focused(), 'Ссылка на граф');
    await page.keyboard.press('ArrowUp');
    assert.equal(await focused(), 'Масштаб');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 'Отменить');
    const before = await redrawCount(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => window.redraws.length > n, before);
    assert.equal(await menuShown(page), null);
    await expectGraph(page, dir, graphFile([[100, 100]]), '"Отменить" in the menu');
    // "Повторить" acts now; a mouse click on it chooses it.
    await opener.click();
    assert.deepEqual((await menuShown(page)).slice(0, 2).map((item) => item[3]), [true, true]);
    await page.click('#menu [role="menuitem"]:nth-child(2)');
    await page.waitForFunction(() => document.getElementById('menu').hidden);
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+y');
    await click(view, 300, 100);
    await expectGraph(page, dir, graphFile([[100, 100], [200, 100], [300, 100]]),
                      '"Повторить" in the menu');

    // During a run the graph's items are greyed; the keyboard reaches the
    // button and opens the menu.
    await drag(view, 100, 100, 200, 100, 'right');
    await page.click('#SpeedButton1');
    await page.fill('#Edit1', '1');
    await page.click('#SpeedButton7');
    await page.waitForFunction(() => document.getElementById('Image1').inert);
    await page.click('#SpeedButton9');
    await opener.focus();
    await page.keyboard.press('ArrowDown');
    assert.deepEqual((await menuShown(page)).map((item) => [item[1], item[3]]), [
      ['Отменить', false], ['Повторить', false], ['Длины дуг', true], ['Масштаб', true],
      ['Сохранить страницу повтора…', false], ['Ссылка на граф', false],
    ]);
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'SpeedButton12');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

// "Ссылка на граф": the link, copied where the browser allows it.
async function graphLink(page) {
  await page.click('#SpeedButton12');
  await page.click('#menu [role="menuitem"]:last-child');
  await page.waitForSelector('#link-dialog[open]');
  return page.inputValue('#link-address');
}

test('a link holds the graph: opened on an empty page it loads it, undoably, and leaves the address',
     async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url, {}, null,
                                { permissions: ['clipboard-read', 'clipboard-write'] });
    const { page } = view;
    await drawTriangle(view);
    const link = await graphLink(page);
    assert.match(link, new RegExp(`^${server.url.replace(/\./g, '\\.')}#g1\\.[A-Za-z0-9_-]+$`));
    await page.click('#link-copy');
    await page.waitForFunction(() => document.getElementById('link-note').textContent !== '');
    assert.equal(await page.textContent('#link-note'), 'Ссылка скопирована.');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    await page.click('#link-close');
    assert.equal(await page.evaluate(() => document.getElementById('link-dialog').open), false);

    // A fresh browser, nothing stored: no question.
    const other = await openPage(browser, link);
    await other.page.waitForFunction(() => location.hash === '');
    await expectGraph(other.page, dir, triangle, 'the linked graph');
    assert.equal(await other.page.evaluate(() => document.getElementById('dialog').open), false);
    assert.equal(new URL(other.page.url()).hash, '');
    // The link's graph is stored, and is a change to undo.
    const stored = await other.page.evaluate(() => localStorage.getItem('grafwalk/default.ini'));
    assert.match(stored, /\[Arc\.TopA\]\nvalue1=1\nvalue2=2\nvalue3=1\n/);
    const before = await redrawCount(other.page);
    await other.page.keyboard.press('Control+z');
    await other.page.waitForFunction((n) => window.redraws.length > n, before);
    await expectGraph(other.page, dir, '', 'the link undone');
    await other.page.reload();
    await other.page.waitForSelector('html[data-ready="true"]');
    await expectGraph(other.page, dir, '', 'a reload asks nothing and loads nothing');
    assert.deepEqual([...view.errors, ...other.errors], []);
    await other.context.close();
    await view.context.close();
  });
});

test('over a stored graph a link asks first, Нет the default; a malformed one changes nothing',
     async () => {
  await withTempDir(async (dir) => {
    const mine = graphFile([[300, 300]]);
    const source = await openPage(browser, server.url);
    await drawTriangle(source);
    const link = await graphLink(source.page);
    await source.context.close();

    const view = await openPage(browser, server.url, { 'grafwalk/default.ini': mine });
    const { page } = view;
    await page.goto(link);
    await page.waitForSelector('html[data-ready="true"]');
    assert.deepEqual(await dialogShown(page), { caption: 'grafwalk',
                                                text: 'Заменить текущий граф графом из ссылки?',
                                                buttons: ['dialog-yes', 'dialog-no'] });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'dialog-no');
    await page.keyboard.press('Enter');
    await dialogClosed(page);
    await page.waitForFunction(() => location.hash === '');
    await expectGraph(page, dir, mine, 'Нет keeps the graph');

    // Да: the link's graph, and Ctrl+Z gives the stored one back.
    await page.goto(link);
    await page.waitForSelector('html[data-ready="true"]');
    await dialogShown(page);
    await page.click('#dialog-yes');
    await dialogClosed(page);
    await page.waitForFunction(() => location.hash === '');
    await expectGraph(page, dir, triangle, 'Да takes the link\'s graph');
    const before = await redrawCount(page);
    await page.keyboard.press('Control+z');
    await page.waitForFunction((n) => window.redraws.length > n, before);
    await expectGraph(page, dir, mine, 'undone');

    // Cut short, another version, no graph at all: a box, and nothing changes.
    const cut = link.slice(0, -2);
    const cases = [
      [cut, 'The link\'s graph is damaged or cut short; the graph stays as it was'],
      [link.replace('#g1.', '#g7.'),
       'The link\'s graph was written by another version of grafwalk; the graph stays as it was'],
      [`${server.url}#section`, 'The link holds no graph; the graph stays as it was'],
    ];
    for (const [address, text] of cases) {
      await page.goto(address);
      await page.waitForSelector('html[data-ready="true"]');
      assert.deepEqual(await dialogShown(page), { caption: 'grafwalk', text,
                                                  buttons: ['dialog-ok'] });
      await page.click('#dialog-ok');
      await dialogClosed(page);
      await page.waitForFunction(() => location.hash === '');
      await expectGraph(page, dir, mine, text);
    }
    // A link pasted into the address of the open page comes as a new fragment.
    await page.evaluate((hash) => { location.hash = hash; }, new URL(link).hash);
    await dialogShown(page);
    await page.click('#dialog-yes');
    await dialogClosed(page);
    await page.waitForFunction(() => location.hash === '');
    await expectGraph(page, dir, triangle, 'a new fragment in the open page');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('a link that comes during a run waits for the run\'s end', async () => {
  await withTempDir(async (dir) => {
    const source = await openPage(browser, server.url);
    await drawTriangle(source);
    const link = await graphLink(source.page);
    await source.context.close();

    const view = await openPage(browser, server.url, { 'grafwalk/pace': '2000' });
    const { page } = view;
    await click(view, 100, 300);
    await click(view, 300, 300);
    await drag(view, 100, 300, 300, 300, 'right');
    await page.click('#SpeedButton1');
    await page.fill('#Edit1', '1');
    await page.click('#SpeedButton7');
    await page.waitForFunction(() => document.getElementById('Image1').inert);
    await page.click('#SpeedButton9');
    await page.evaluate((hash) => { location.hash = hash; }, new URL(link).hash);
    while (!(await page.evaluate(() => document.getElementById('dialog').open))) {
      await page.keyboard.press('ArrowRight');
    }
    assert.equal((await dialogShown(page)).text, 'Работа окончена!');
    await page.click('#dialog-ok');
    await page.waitForFunction(() => document.getElementById('dialog-text').textContent !==
                                     'Работа окончена!');
    assert.equal((await dialogShown(page)).text, 'Заменить текущий граф графом из ссылки?');
    await page.click('#dialog-yes');
    await dialogClosed(page);
    await page.waitForFunction(() => location.hash === '');
    await expectGraph(page, dir, triangle, 'the link\'s graph after the run');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('where the page may not write the clipboard, the link is selected to copy by hand',
     async () => {
  const view = await openPage(browser, server.url, {}, () => {
    Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined });
  });
  const { page } = view;
  await click(view, 100, 100);
  const link = await graphLink(page);
  assert.deepEqual(await page.evaluate(() => {
    const field = document.getElementById('link-address');
    return [document.getElementById('link-copy').hidden, document.activeElement === field,
            field.selectionStart, field.selectionEnd, field.value.length,
            document.getElementById('link-note').textContent];
  }), [true, true, 0, link.length, link.length, 'Ссылка выделена: скопируйте её (Ctrl+C).']);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.getElementById('link-dialog').open), false);
  assert.deepEqual(view.errors, []);
  await view.context.close();
});
