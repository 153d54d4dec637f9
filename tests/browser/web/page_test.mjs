// The page in headless chromium, driven as a person drives it, with
// grafwalk-cli's pictures of the same graph file as the expected pixels.
import assert from 'node:assert/strict';
import { readdir, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  canvasSnapshot, cliFrames, cliPicture, click, compareCanvas, dialogClosed, dialogShown, drag,
  graphFile, iniValue, launchBrowser, openPage, redrawCount, redrawTimes, saveGraph, serveSite,
  siteDir, withTempDir,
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

// A graph file as the program writes one: vertex n at vertices[n - 1], arc n
// joining arcs[n - 1].
const chain = graphFile([[60, 60], [160, 80], [260, 60], [360, 90], [380, 250]],
                        [[1, 2], [2, 3], [3, 4], [4, 5]]);

async function openText(page, text, name = 'lesson.ini') {
  const before = await redrawCount(page);
  await page.setInputFiles('#open-file', { name, mimeType: 'text/plain',
                                           buffer: Buffer.from(text) });
  await page.waitForFunction((n) => window.redraws.length > n, before);
}

async function expectCanvas(page, png, what) {
  const result = await compareCanvas(page, png);
  assert.equal(result.size, result.expectedSize, `${what}: size`);
  assert.equal(result.differing, 0, `${what}: ${JSON.stringify(result.first)}`);
}

async function startRun(page, { walk = true, from = '1' } = {}) {
  await page.click(walk ? '#SpeedButton1' : '#SpeedButton2');
  await page.fill('#Edit1', from);
  await page.click('#SpeedButton7');
}

const isDown = (page, id) => page.getAttribute(`#${id}`, 'aria-pressed').then((v) => v === 'true');
const isEnabled = (page, id) => page.evaluate((id) => {
  const control = document.getElementById(id);
  return 'disabled' in control ? !control.disabled
                               : control.getAttribute('aria-disabled') !== 'true';
}, id);

// Left, top (within the parent), width and height; labels sized by their
// text have no size given.
const layout = [
  ['Image1', 'Form1', 8, 8, 433, 337],
  ['Panel1', 'Form1', 448, 8, 273, 57],
  ['Label3', 'Panel1', 8, 8, 36, 13],
  ['SpeedButton1', 'Panel1', 8, 24, 121, 22],
  ['SpeedButton2', 'Panel1', 144, 24, 121, 22],
  ['Panel2', 'Form1', 448, 72, 273, 57],
  ['Label4', 'Panel2', 8, 8, 37, 13],
  ['SpeedButton3', 'Panel2', 8, 24, 121, 22],
  ['SpeedButton4', 'Panel2', 144, 24, 121, 22],
  ['Panel3', 'Form1', 448, 136, 273, 57],
  ['Label5', 'Panel3', 8, 8, 57, 13],
  ['SpeedButton5', 'Panel3', 8, 24, 121, 22],
  ['SpeedButton6', 'Panel3', 144, 24, 121, 22],
  ['Panel4', 'Form1', 448, 200, 273, 57],
  ['Label1', 'Panel4', 8, 8, 86, 13],
  ['Label2', 'Panel4', 144, 8, 79, 13],
  ['Edit1', 'Panel4', 8, 24, 121, 21],
  ['Edit2', 'Panel4', 144, 24, 121, 21],
  ['Panel5', 'Form1', 448, 264, 273, 41],
  ['SpeedButton7', 'Panel5', 8, 8, 121, 22],
  ['SpeedButton8', 'Panel5', 144, 8, 121, 22],
  ['Panel6', 'Form1', 448, 312, 273, 33],
  ['Label6', 'Panel6', 8, 10],
  ['TrackBar1', 'Panel6', 40, 6, 94, 22],
  ['Label7', 'Panel6', 140, 10],
  ['SpeedButton11', 'Panel6', 189, 6, 22, 22],
  ['SpeedButton9', 'Panel6', 216, 6, 22, 22],
  ['SpeedButton10', 'Panel6', 243, 6, 22, 22],
  ['Panel7', 'Form1', 8, 353, 713, 60],
  ['Label8', 'Panel7', 8, 6],
  ['Label9', 'Panel7', 8, 24],
  ['Label10', 'Panel7', 8, 42],
  ['SpeedButton12', 'Panel7', 683, 19, 22, 22],
];

test('every control stands at its place and size in the 729 x 421 form', async () => {
  const view = await openPage(browser, server.url);
  const { page, form } = view;
  assert.deepEqual([form.width, form.height], [729, 421]);
  const boxes = {};
  for (const [id, parent, left, top, width, height] of layout) {
    const box = await page.locator(`#${id}`).boundingBox();
    assert.ok(box, id);
    boxes[id] = box;
    const origin = parent === 'Form1' ? form : boxes[parent];
    assert.equal(await page.evaluate((id) => document.getElementById(id).parentElement.id, id),
                 parent, `${id}: parent`);
    assert.deepEqual([box.x - origin.x, box.y - origin.y], [left, top], `${id}: position`);
    if (width !== undefined) {
      assert.deepEqual([box.width, box.height], [width, height], `${id}: size`);
    }
    assert.ok(box.x + box.width <= form.x + form.width && box.y + box.height <= form.y + form.height,
              `${id}: inside the form`);
  }
  assert.deepEqual(await page.evaluate(() => {
    const image = document.getElementById('Image1');
    const style = getComputedStyle(document.getElementById('Form1'));
    return [image.tagName, image.width, image.height, getComputedStyle(image).cursor,
            style.fontSize, /sans-serif/.test(style.fontFamily)];
  }), ['CANVAS', 433, 337, 'crosshair', '11px', true]);
  await view.context.close();
});

// The core's own table of the form, from a second copy of the page's module.
function formTable(page) {
  return page.evaluate(async () => {
    const { default: createGrafwalk } = await import('./grafwalk.js');
    const core = await createGrafwalk({ page: {} });
    return JSON.parse(core.UTF8ToString(core._FormTable()));
  });
}

test('the page is built from the core\'s table of the form: every control, its box and caption',
     async () => {
  const view = await openPage(browser, server.url);
  const { page, form } = view;
  const table = await formTable(page);
  assert.deepEqual([table.window.width, table.window.height], [form.width, form.height]);
  assert.deepEqual(table.controls.map((control) => control.name), layout.map(([id]) => id),
                   'the table holds the described controls');
  const built = await page.evaluate(() => [...document.querySelectorAll('#Form1 [id]')]
    .map((element) => element.id));
  assert.deepEqual(built, table.controls.map((control) => control.name), 'and the page those');
  const tags = { picture: 'CANVAS', panel: 'DIV', label: 'SPAN', 'speed-button': 'BUTTON',
                 edit: 'INPUT', 'track-bar': 'INPUT', 'icon-button': 'BUTTON' };
  const boxes = { '': form };
  for (const control of table.controls) {
    const box = await page.locator(`#${control.name}`).boundingBox();
    boxes[control.name] = box;
    const origin = boxes[control.parent];
    const what = control.name;
    assert.deepEqual([box.x - origin.x, box.y - origin.y], [control.left, control.top],
                     `${what}: position`);
    if (control.width > 0) {
      assert.deepEqual([box.width, box.height], [control.width, control.height], `${what}: size`);
    }
    const element = await page.evaluate((id) => {
      const e = document.getElementById(id);
      const own = [...e.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE);
      return { tag: e.tagName, parent: e.parentElement.id,
               text: own.map((node) => node.textContent).join('').trim(),
               value: e.value ?? null, title: e.title, group: e.dataset.group ?? '0' };
    }, control.name);
    assert.equal(element.tag, tags[control.kind], `${what}: kind`);
    assert.equal(element.parent, control.parent || 'Form1', `${what}: parent`);
    assert.equal(control.kind === 'edit' ? element.value : element.text,
                 control.kind === 'icon-button' || control.kind === 'track-bar' ? ''
                                                                                 : control.caption,
                 `${what}: caption`);
    assert.equal(element.title, control.tip, `${what}: tip`);
    assert.equal(element.group, String(control.group), `${what}: group`);
  }

  // What a run makes deaf is the table's.
  await openText(page, chain);
  await page.fill('#TrackBar1', '8');
  await startRun(page, { walk: true, from: '1' });
  await page.waitForFunction(() => document.getElementById('Image1').inert);
  const deaf = await page.evaluate(() => [...document.querySelectorAll('#Form1 [id]')]
    .filter((element) => element.inert && !element.parentElement.inert).map((e) => e.id));
  assert.deepEqual(deaf, table.controls.filter((c) => c.runDisables).map((c) => c.name));
  assert.deepEqual(view.errors, []);
  await view.context.close();
});

test('the form starts as the window does: path search, depth-first, by arc length', async () => {
  const view = await openPage(browser, server.url);
  const { page } = view;
  const expected = [
    // id, caption, down (null: not a grouped button), enabled
    ['Label3', 'Работа', null, true],
    ['SpeedButton1', 'Обход графа', false, true],
    ['SpeedButton2', 'Поиск пути', true, true],
    ['Label4', 'Способ', null, true],
    ['SpeedButton3', 'В глубину', true, true],
    ['SpeedButton4', 'В ширину', false, true],
    ['Label5', 'Поиск пути', null, true],
    ['SpeedButton5', 'По длине дуг', true, true],
    ['SpeedButton6', 'По числу вершин', false, true],
    ['Label1', 'Начальная точка', null, true],
    ['Label2', 'Конечная точка', null, true],
    ['SpeedButton7', 'Работа', null, true],
    ['SpeedButton8', 'Очистить', null, true],
    ['Label6', 'Темп', null, true],
    ['Label7', '5 мс', null, true],
    ['SpeedButton11', '', null, false],
    ['SpeedButton9', '', false, false],
    ['SpeedButton10', '', null, false],
    ['Label8', '', null, true],
    ['Label9', '', null, true],
    ['Label10', '', null, true],
  ];
  for (const [id, caption, down, enabled] of expected) {
    assert.equal((await page.textContent(`#${id}`)).trim(), caption, `${id}: caption`);
    if (down !== null) assert.equal(await isDown(page, id), down, `${id}: down`);
    assert.equal(await isEnabled(page, id), enabled, `${id}: enabled`);
  }
  assert.equal(await page.inputValue('#Edit1'), '1');
  assert.equal(await page.inputValue('#Edit2'), '8');
  assert.equal(await page.inputValue('#TrackBar1'), '0');
  assert.equal(await page.getAttribute('#SpeedButton9', 'title'), 'Пауза (пробел)');
  assert.equal(await page.getAttribute('#SpeedButton10', 'title'), 'Шаг (→)');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('open').textContent,
                                              document.getElementById('save').textContent]),
                   ['Открыть…', 'Сохранить…']);

  // The down button of a group looks pressed.
  const look = (id) => page.evaluate((id) => {
    const style = getComputedStyle(document.getElementById(id));
    return `${style.backgroundImage} ${style.backgroundColor} ${style.boxShadow}`;
  }, id);
  assert.notEqual(await look('SpeedButton2'), await look('SpeedButton1'));
  assert.match(await look('SpeedButton2'), /inset/);
  await view.context.close();
});

test('"Обход графа" disables the path-search controls and "Поиск пути" enables them', async () => {
  const view = await openPage(browser, server.url);
  const { page } = view;
  const rule = ['SpeedButton5', 'SpeedButton6', 'Label2', 'Label5', 'Edit2'];
  const untouched = ['Panel3', 'Label1', 'Edit1', 'SpeedButton3', 'SpeedButton4'];
  await page.click('#SpeedButton6');
  await page.click('#SpeedButton1');
  assert.ok(await isDown(page, 'SpeedButton1'));
  assert.ok(!(await isDown(page, 'SpeedButton2')));
  for (const id of rule) assert.equal(await isEnabled(page, id), false, id);
  for (const id of untouched) assert.equal(await isEnabled(page, id), true, id);
  assert.ok(await isDown(page, 'SpeedButton6'), 'the criterion keeps its down state');
  assert.equal(await page.inputValue('#Edit2'), '8');
  await page.click('#SpeedButton1');
  assert.ok(await isDown(page, 'SpeedButton1'), 'a click on the down button leaves it down');
  await page.click('#SpeedButton2');
  for (const id of rule) assert.equal(await isEnabled(page, id), true, id);
  await page.click('#SpeedButton4');
  assert.deepEqual([await isDown(page, 'SpeedButton3'), await isDown(page, 'SpeedButton4')],
                   [false, true]);
  await view.context.close();
});

test('three vertices and two arcs drawn with the mouse look as grafwalk-cli draws them', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await click(view, 100, 100);
    await click(view, 250, 80);
    await click(view, 180, 220);
    await drag(view, 102, 98, 248, 83, 'right');
    await drag(view, 250, 80, 181, 219, 'right');
    const saved = await saveGraph(page);
    assert.equal(saved.name, 'grafwalk.ini');
    const values = (section) => [1, 2, 3, 4].map((n) => iniValue(saved.text, section, `value${n}`));
    assert.deepEqual(values('Top.X'), ['100', '250', '180', '0']);
    assert.deepEqual(values('Top.Y'), ['100', '80', '220', '0']);
    assert.deepEqual(values('Arc.TopA'), ['1', '2', '0', '0']);
    assert.deepEqual(values('Arc.TopB'), ['2', '3', '0', '0']);
    assert.equal(saved.text.match(/^value\d+=/gm).length, 80);
    await expectCanvas(page, await cliPicture(dir, saved.text, ['--picture-only']), 'drawn graph');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('a depth-first traversal ends with "Работа окончена!" and the picture of the finish', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await openText(page, chain);
    await startRun(page, { walk: true, from: '1' });
    const shown = await dialogShown(page);
    assert.deepEqual([shown.text, shown.buttons], ['Работа окончена!', ['dialog-ok']]);
    const expected = await cliPicture(dir, chain, ['--walk', '--depth', '--from', '1']);
    await expectCanvas(page, expected, 'before the message is closed');
    await page.click('#dialog-ok');
    await dialogClosed(page);
    await expectCanvas(page, expected, 'after OK');
    // The next click only takes the run's colours off the picture.
    await click(view, 420, 320);
    await expectCanvas(page, await cliPicture(dir, chain, ['--picture-only']), 'dismissed');
    assert.equal(iniValue((await saveGraph(page)).text, 'Top.X', 'value6'), '0');
    await view.context.close();
  });
});

test('a file opened after a run starts afresh, without the run\'s marks', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await openText(page, chain);
    await startRun(page, { walk: true, from: '1' });
    await dialogShown(page);
    await page.click('#dialog-ok');
    await dialogClosed(page);
    assert.ok(await isEnabled(page, 'SpeedButton11'), 'the run can be stepped back');
    const other = graphFile([[60, 60], [300, 200]], [[1, 2]]);
    await openText(page, other);
    await expectCanvas(page, await cliPicture(dir, other, ['--picture-only']), 'opened');
    assert.deepEqual(await page.evaluate(() => ['Label8', 'Label9', 'Label10']
      .map((id) => document.getElementById(id).textContent)), ['', '', ''], 'no lines left');
    assert.deepEqual([await isEnabled(page, 'SpeedButton11'), await isEnabled(page, 'SpeedButton10')],
                     [false, false], 'nothing to step through');
    await view.context.close();
  });
});

test('an arc goes after Да, and a vertex with arcs stays after Нет', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await openText(page, chain);

    await drag(view, 60, 60, 160, 80, 'right');
    const arcQuestion = await dialogShown(page);
    assert.deepEqual(arcQuestion, { caption: 'Удаление', text: 'Удалить дугу?',
                                    buttons: ['dialog-yes', 'dialog-no'] });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'dialog-yes');
    // Hiding the page while the question waits keeps the graph as it stands.
    await page.evaluate(() => dispatchEvent(new PageTransitionEvent('pagehide')));
    assert.equal(iniValue(await page.evaluate(() => localStorage.getItem('grafwalk/default.ini')),
                          'Arc.TopA', 'value1'), '1');
    await page.keyboard.press('Enter');
    await dialogClosed(page);

    await click(view, 160, 80);
    const vertexQuestion = await dialogShown(page);
    assert.deepEqual([vertexQuestion.caption, vertexQuestion.text],
                     ['Удаление', 'К этой вершине привязаны дуги. Удалить?']);
    await page.keyboard.press('Escape');
    await dialogClosed(page);

    const saved = (await saveGraph(page)).text;
    assert.deepEqual(['value1', 'value2'].map((key) => iniValue(saved, 'Arc.TopA', key)), ['0', '2']);
    assert.deepEqual(['value1', 'value2'].map((key) => iniValue(saved, 'Arc.TopB', key)), ['0', '3']);
    assert.deepEqual([iniValue(saved, 'Top.X', 'value2'), iniValue(saved, 'Top.Y', 'value2')],
                     ['160', '80']);
    await expectCanvas(page, await cliPicture(dir, saved, ['--picture-only']), 'after the questions');

    // Нет by its button, Да by its button.
    await click(view, 160, 80);
    await dialogShown(page);
    await page.click('#dialog-no');
    await dialogClosed(page);
    await click(view, 160, 80);
    await dialogShown(page);
    await page.click('#dialog-yes');
    await dialogClosed(page);
    const emptied = (await saveGraph(page)).text;
    assert.deepEqual([iniValue(emptied, 'Top.X', 'value2'), iniValue(emptied, 'Arc.TopA', 'value2')],
                     ['0', '0']);
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('a refused start shows each of the three messages and starts nothing', async () => {
  const view = await openPage(browser, server.url);
  const { page } = view;
  await openText(page, chain);
  const cases = [
    ['0', '3', 'Перепроверьте начальную точку!'],
    ['9', 'abc', 'Перепроверьте начальную точку!'],
    ['1', 'abc', 'Перепроверьте конечную точку!'],
    ['1', '7', 'Перепроверьте конечную точку!'],
    ['2', '2', 'Точки не должны совпадать!'],
  ];
  for (const [from, to, message] of cases) {
    await page.fill('#Edit1', from);
    await page.fill('#Edit2', to);
    await page.click('#SpeedButton7');
    const shown = await dialogShown(page);
    assert.deepEqual([shown.text, shown.buttons], [message, ['dialog-ok']], `${from} → ${to}`);
    await page.keyboard.press('Enter');
    await dialogClosed(page);
    assert.equal(await isEnabled(page, 'SpeedButton9'), false, 'no run');
  }
  await view.context.close();
});

test('the graph comes back after a reload, from the browser\'s storage', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await expectCanvas(page, await cliPicture(dir, '', ['--picture-only']), 'nothing stored yet');
    await click(view, 120, 150);
    await click(view, 300, 200);
    await drag(view, 120, 150, 300, 200, 'right');
    const drawn = await canvasSnapshot(page);
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await canvasSnapshot(page), drawn);
    const stored = await page.evaluate(() => localStorage.getItem('grafwalk/default.ini'));
    assert.deepEqual([iniValue(stored, 'Top.X', 'value2'), iniValue(stored, 'Arc.TopB', 'value1')],
                     ['300', '2']);
    assert.equal(stored.match(/^value\d+=/gm).length, 80);
    await view.context.close();
  });
});

const commented = [
  '; Lesson 3: a triangle',
  ';   drawn by hand -- keep me   ',
  '',
  '[Meta]',
  'author = Ivanova',
  '',
  '[top.x]',
  '; x of each vertex',
  'value1=100',
  'Value2 = 200',
  'value3=150',
  '[Top.Y]',
  'value1=100',
  'value2=100',
  'value3=$C8',
  '',
  '[Arc.TopA]',
  'value1=1',
  '[Arc.TopB]',
  'value1=2',
  '; the end',
];

function keepsEveryOtherLine(original, saved, eol) {
  const lines = saved.split(eol);
  let at = 0;
  for (const line of original) {
    // The graph's own keys are written anew; every other line stays.
    if (/^\s*value[0-9]+\s*=/i.test(line)) continue;
    const found = lines.indexOf(line, at);
    assert.ok(found >= 0, `kept in order: ${JSON.stringify(line)}`);
    at = found + 1;
  }
}

test('an opened file keeps its comments and other lines byte for byte through a save', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    const text = commented.join('\n') + '\n';
    await openText(page, text);
    await expectCanvas(page, await cliPicture(dir, text, ['--picture-only']), 'opened');
    await click(view, 300, 250);
    const saved = (await saveGraph(page)).text;
    keepsEveryOtherLine(commented, saved, '\n');
    assert.ok(saved.startsWith(commented.slice(0, 8).join('\n') + '\n'), saved);
    assert.ok(saved.includes('\n; the end\n'));
    assert.deepEqual([iniValue(saved, 'top.x', 'value4'), iniValue(saved, 'Top.Y', 'value4'),
                      iniValue(saved, 'Top.Y', 'value3')], ['300', '250', '200']);
    assert.ok(!saved.includes('\r'));
    await view.context.close();
  });
});

test('a dropped .ini file opens like "Открыть…", keeping its CRLF line ends', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    const text = commented.join('\r\n') + '\r\n';
    const before = await redrawCount(page);
    await page.evaluate((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['ignored'], 'notes.txt'));
      transfer.items.add(new File([text], 'lesson.INI'));
      document.getElementById('Image1').dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, text);
    await page.waitForFunction((n) => window.redraws.length > n, before);
    await expectCanvas(page, await cliPicture(dir, text, ['--picture-only']), 'dropped');
    await drag(view, 100, 100, 150, 200, 'right');
    const saved = (await saveGraph(page)).text;
    keepsEveryOtherLine(commented, saved, '\r\n');
    assert.ok(!/[^\r]\n/.test(saved), 'every line ends in CRLF');
    assert.deepEqual([iniValue(saved, 'Arc.TopA', 'value2'), iniValue(saved, 'Arc.TopB', 'value2')],
                     ['1', '3']);
    await view.context.close();
  });
});

test('a left release counts outside the picture; right and middle ones only over it', async () => {
  const view = await openPage(browser, server.url);
  const { page } = view;
  await openText(page, chain);
  const menus = page.evaluate(() => new Promise((done) => {
    addEventListener('contextmenu', (event) => done(event.defaultPrevented));
  }));
  await drag(view, 160, 80, 500, 40, 'right');
  assert.equal(await menus, true, 'no context menu over the picture');
  await click(view, 160, 80, 'middle');
  await drag(view, 60, 60, -20, 50);
  assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
  const saved = (await saveGraph(page)).text;
  assert.deepEqual([iniValue(saved, 'Top.X', 'value1'), iniValue(saved, 'Top.Y', 'value1')],
                   ['-20', '50']);
  assert.deepEqual([iniValue(saved, 'Arc.TopA', 'value5'), iniValue(saved, 'Top.X', 'value2')],
                   ['0', '160']);
  await view.context.close();
});

// Presses and releases at page points: on the picture (picture coordinates)
// or outside it (`outside`: a point of the form beside the picture).
async function gesture(view, steps) {
  const { page, image, form } = view;
  for (const [what, button, place] of steps) {
    const [x, y] = place === 'outside' ? [form.x + 3, form.y + 200]
                                       : [image.x + place[0], image.y + place[1]];
    await page.mouse.move(x, y, { steps: 2 });
    if (what === 'press') await page.mouse.down({ button });
    else await page.mouse.up({ button });
  }
}

test('a release counts only after a press that counted, whatever came between', async () => {
  const view = await openPage(browser, server.url);
  const { page } = view;
  await openText(page, chain);
  // Vertices 1 (60, 60) and 3 (260, 60) are not joined in the chain.
  const cases = [
    ['a right press beside the picture, released on a vertex',
     [['press', 'right', 'outside'], ['release', 'right', [260, 60]]]],
    ['a right press on a vertex released beside it, then a right press beside it released on another',
     [['press', 'right', [60, 60]], ['release', 'right', 'outside'],
      ['press', 'right', 'outside'], ['release', 'right', [260, 60]]]],
    ['a left press beside the picture, released on it',
     [['press', 'left', 'outside'], ['release', 'left', [300, 250]]]],
    ['a right press on a vertex, a left press and release beside the picture, the right released on another',
     [['press', 'right', [60, 60]], ['press', 'left', 'outside'], ['release', 'left', 'outside'],
      ['release', 'right', 'outside'], ['release', 'right', [260, 60]]]],
  ];
  for (const [what, steps] of cases) {
    await gesture(view, steps);
    assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false, what);
    const saved = (await saveGraph(page)).text;
    assert.equal(iniValue(saved, 'Arc.TopA', 'value5'), '0', `${what}: no arc`);
    assert.equal(iniValue(saved, 'Top.X', 'value6'), '0', `${what}: no vertex`);
  }
  // The window's own cases: a left drag may end anywhere, a right one only
  // over the picture.
  await gesture(view, [['press', 'right', [60, 60]], ['release', 'right', 'outside']]);
  await gesture(view, [['press', 'left', [360, 90]], ['release', 'left', 'outside']]);
  const saved = (await saveGraph(page)).text;
  assert.equal(iniValue(saved, 'Arc.TopA', 'value5'), '0', 'a right release beside the picture');
  assert.deepEqual([iniValue(saved, 'Top.X', 'value4'), iniValue(saved, 'Top.Y', 'value4')],
                   [String(view.form.x + 3 - view.image.x), String(view.form.y + 200 - view.image.y)],
                   'a left release beside the picture moves the vertex there');
  // And a press and release that count, to show that the gestures above could.
  await gesture(view, [['press', 'right', [60, 60]], ['release', 'right', [260, 60]]]);
  assert.deepEqual(['Arc.TopA', 'Arc.TopB'].map((s) => iniValue(saved, s, 'value5')), ['0', '0']);
  const joined = (await saveGraph(page)).text;
  assert.deepEqual(['Arc.TopA', 'Arc.TopB'].map((s) => iniValue(joined, s, 'value5')), ['1', '3']);
  assert.deepEqual(view.errors, []);
  await view.context.close();
});

test('the picture takes no press during a run, and its release outside edits nothing', async () => {
  const view = await openPage(browser, server.url, { 'grafwalk/pace': '2000' });
  const { page } = view;
  await openText(page, chain);
  await startRun(page, { walk: true, from: '1' });
  await page.waitForFunction(() => document.getElementById('Image1').inert);
  await gesture(view, [['press', 'left', [300, 250]], ['release', 'left', [300, 250]],
                       ['press', 'right', [60, 60]], ['release', 'right', [260, 60]]]);
  await page.click('#SpeedButton9');
  while (!(await page.evaluate(() => document.getElementById('dialog').open))) {
    await page.keyboard.press('ArrowRight');
  }
  await page.click('#dialog-ok');
  await dialogClosed(page);
  const saved = (await saveGraph(page)).text;
  assert.deepEqual([iniValue(saved, 'Top.X', 'value6'), iniValue(saved, 'Arc.TopA', 'value5')],
                   ['0', '0']);
  await view.context.close();
});

test('a stored pace of 200 ms spaces the ticks; the slider keeps its choice', async () => {
  const view = await openPage(browser, server.url, { 'grafwalk/pace': '200' });
  const { page } = view;
  assert.equal(await page.inputValue('#TrackBar1'), '5');
  assert.equal(await page.textContent('#Label7'), '200 мс');
  await openText(page, chain);
  const start = await redrawCount(page);
  await startRun(page, { walk: true, from: '1' });
  await dialogShown(page);
  const times = (await redrawTimes(page)).slice(start);
  assert.ok(times.length >= 4, `${times.length} ticks`);
  for (let i = 1; i < times.length; i += 1) {
    assert.ok(times[i] - times[i - 1] >= 190, `tick ${i + 1} came ${times[i] - times[i - 1]} ms after the one before`);
  }
  await page.click('#dialog-ok');

  await page.fill('#TrackBar1', '8');
  assert.equal(await page.textContent('#Label7'), '2 с');
  assert.equal(await page.evaluate(() => localStorage.getItem('grafwalk/pace')), '2000');
  await view.context.close();

  const nearest = await openPage(browser, server.url, { 'grafwalk/pace': '150' });
  assert.equal(await nearest.page.textContent('#Label7'), '200 мс');
  await nearest.context.close();
  const unreadable = await openPage(browser, server.url, { 'grafwalk/pace': 'fast' });
  assert.equal(await unreadable.page.textContent('#Label7'), '5 мс');
  await unreadable.context.close();
});

test('a pace moved during a run takes effect from the next tick', async () => {
  const view = await openPage(browser, server.url, { 'grafwalk/pace': '2000' });
  const { page } = view;
  assert.equal(await page.textContent('#Label7'), '2 с');
  await openText(page, chain);
  const start = await redrawCount(page);
  await startRun(page, { walk: true, from: '1' });
  await page.waitForFunction((n) => window.redraws.length > n, start);
  const moved = Date.now();
  await page.fill('#TrackBar1', '0');
  assert.equal(await page.textContent('#Label7'), '5 мс');
  await dialogShown(page);
  assert.ok(Date.now() - moved < 1500, `finished ${Date.now() - moved} ms after the change`);
  await view.context.close();
});

test('"Очистить" empties the picture and the graph file', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await openText(page, chain);
    await page.click('#SpeedButton8');
    await expectCanvas(page, await cliPicture(dir, '', ['--picture-only']), 'cleared');
    const saved = (await saveGraph(page)).text;
    assert.deepEqual(saved.match(/^value\d+=.*$/gm).filter((line) => !line.endsWith('=0')), []);
    await view.context.close();
  });
});

test('pause holds the run, a step makes exactly one tick, Space and → do the same', async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url, { 'grafwalk/pace': '200' });
    const { page } = view;
    await openText(page, chain);
    const frame = await cliFrames(dir, chain, ['--walk', '--depth', '--from', '1']);
    const start = await redrawCount(page);
    const ticks = async () => (await redrawCount(page)) - start;
    await startRun(page, { walk: true, from: '1' });
    await page.waitForFunction((n) => window.redraws.length > n, start);
    await page.click('#SpeedButton9');
    assert.ok(await isDown(page, 'SpeedButton9'));
    const held = await ticks();
    await page.waitForTimeout(700);
    assert.equal(await ticks(), held, 'nothing happens while paused');
    await expectCanvas(page, await frame(held), `paused after tick ${held}`);

    // The described form is deaf during the run; Panel6 is not.
    for (const id of ['Image1', 'Panel1', 'Panel2', 'Panel3', 'Panel4', 'Panel5']) {
      assert.equal(await page.evaluate((id) => document.getElementById(id).inert, id), true, id);
    }
    assert.equal(await page.evaluate(() => document.getElementById('Panel6').inert), false);
    const clear = await page.locator('#SpeedButton8').boundingBox();
    await page.mouse.click(clear.x + 10, clear.y + 10);
    await expectCanvas(page, await frame(held), '"Очистить" is deaf');

    await page.click('#SpeedButton10');
    assert.equal(await ticks(), held + 1);
    await expectCanvas(page, await frame(held + 1), 'one step');
    await page.keyboard.press('ArrowRight');
    assert.equal(await ticks(), held + 2);
    await expectCanvas(page, await frame(held + 2), 'one step by the arrow key');

    await page.keyboard.press('Space');
    assert.ok(!(await isDown(page, 'SpeedButton9')));
    await page.waitForFunction((n) => window.redraws.length > n, start + held + 2);
    await page.keyboard.press('Space');
    assert.ok(await isDown(page, 'SpeedButton9'));

    // Stepping to the end: the last step shows the message and ends the pause.
    while (!(await page.evaluate(() => document.getElementById('dialog').open))) {
      await page.keyboard.press('ArrowRight');
    }
    assert.equal((await dialogShown(page)).text, 'Работа окончена!');
    await page.click('#dialog-ok');
    await dialogClosed(page);
    assert.deepEqual([await isDown(page, 'SpeedButton9'), await isEnabled(page, 'SpeedButton9'),
                      await isEnabled(page, 'SpeedButton10')], [false, false, false]);
    await expectCanvas(page, await cliPicture(dir, chain, ['--walk', '--depth', '--from', '1']),
                       'finished by steps');
    assert.equal(await page.evaluate(() => document.getElementById('Panel5').inert), false);
    // Outside a run the keys are the edits' own again.
    await page.fill('#Edit1', '');
    await page.focus('#Edit1');
    await page.keyboard.type('1 2');
    assert.equal(await page.inputValue('#Edit1'), '1 2');
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('after a run the steps go back and forth through its pictures, with the lines beside them',
     async () => {
  await withTempDir(async (dir) => {
    const view = await openPage(browser, server.url);
    const { page } = view;
    await openText(page, chain);
    const frame = await cliFrames(dir, chain, ['--walk', '--depth', '--from', '1']);
    const ticks = (await readdir(join(dir, 'frames'))).length;
    await startRun(page, { walk: true, from: '1' });
    await dialogShown(page);
    await page.click('#dialog-ok');
    await dialogClosed(page);
    const lines = () => page.evaluate(() => ['Label8', 'Label9', 'Label10']
      .map((id) => document.getElementById(id).textContent));
    const last = await lines();
    assert.match(last[0], /^Порядок обхода: 1/);
    assert.deepEqual([await isEnabled(page, 'SpeedButton11'), await isEnabled(page, 'SpeedButton10')],
                     [true, false]);
    await page.click('#SpeedButton11');
    await expectCanvas(page, await frame(ticks - 1), 'one step back');
    await page.keyboard.press('PageUp');
    await expectCanvas(page, await frame(ticks - 2), 'Page Up');
    assert.notDeepEqual(await lines(), last);
    await page.keyboard.press('PageDown');
    await page.click('#SpeedButton10');
    await expectCanvas(page, await frame(ticks), 'back at the finish');
    assert.deepEqual(await lines(), last);
    assert.deepEqual(view.errors, []);
    await view.context.close();
  });
});

test('the site is a handful of static files within 500 KB', async () => {
  const files = (await readdir(siteDir)).sort();
  assert.deepEqual(files, ['grafwalk.js', 'grafwalk.wasm', 'index.html', 'main.js', 'style.css']);
  let total = 0;
  for (const file of files) total += (await stat(join(siteDir, file))).size;
  assert.ok(total <= 500 * 1000, `${total} bytes`);
});
