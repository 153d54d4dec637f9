// The replay page of grafwalk-cli in Debian's Chromium: opened from disk, it
// asks for nothing else, steps and plays as its controls and keys say, and
// shows for every tick the very picture that --frames writes, and the order,
// stack or queue and result that --steps prints.
//
//   node replay/replay_test.mjs PATH/TO/grafwalk-cli
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";

import { readPng } from "./png.mjs";

const cli = process.argv[2];
if (!cli) {
  console.error("usage: node replay/replay_test.mjs PATH/TO/grafwalk-cli");
  process.exit(2);
}

// Vertices and arcs by slot, as the graph file holds them.
function graphFile(vertices, arcs) {
  const section = (name, values) =>
    `[${name}]\n` + values.map((v, i) => `value${i + 1}=${v}\n`).join("");
  return section("Top.X", vertices.map(([x]) => x)) + section("Top.Y", vertices.map(([, y]) => y)) +
    section("Arc.TopA", arcs.map(([a]) => a)) + section("Arc.TopB", arcs.map(([, b]) => b));
}

// Seven vertices on a circle joined by every arc but 5-6: a depth-first path
// search from 1 to 7 on it is the longest run that 20 arcs allow.
function denseGraph() {
  const vertices = [];
  for (let n = 1; n <= 7; ++n) {
    const angle = (2 * 3.14159265358979 * (n - 1)) / 7;
    vertices.push([Math.trunc(216 + 140 * Math.cos(angle)), Math.trunc(168 + 140 * Math.sin(angle))]);
  }
  const arcs = [];
  for (let a = 1; a <= 7; ++a) {
    for (let b = a + 1; b <= 7; ++b) {
      if (!(a === 5 && b === 6)) {
        arcs.push([a, b]);
      }
    }
  }
  return graphFile(vertices, arcs);
}

const cases = [
  {
    name: "triangle, path search by count",
    graph: graphFile([[100, 100], [200, 100], [200, 200], [100, 200]], [[1, 2], [2, 3], [1, 3]]),
    options: ["--by-count", "--to", "3"],
    title: "Поиск пути в глубину от 1 до 3, по числу вершин",
  },
  {
    name: "tree, breadth-first traversal",
    graph: graphFile([[30, 50], [60, 60], [90, 70], [120, 80], [150, 90], [180, 100], [210, 110]],
                     [[1, 2], [1, 5], [2, 7], [5, 3], [7, 4], [3, 6]]),
    options: ["--walk", "--breadth", "--from", "1"],
    title: "Обход графа в ширину от 1",
  },
  {
    name: "densest run",
    graph: denseGraph(),
    options: ["--to", "7"],
    title: "Поиск пути в глубину от 1 до 7, по длине дуг",
    ticks: 456,
    maxPageBytes: 1_000_000,
  },
  {
    name: "square, breadth-first path search",
    graph: graphFile([[100, 100], [200, 100], [200, 200], [100, 200]],
                     [[1, 2], [2, 3], [1, 4], [4, 3]]),
    options: ["--breadth", "--to", "3"],
    title: "Поиск пути в ширину от 1 до 3, по длине дуг",
  },
  {
    name: "chain, end out of reach",
    graph: graphFile([[100, 100], [200, 100], [200, 200], [100, 200]], [[1, 2], [2, 3]]),
    options: ["--to", "4"],
    title: "Поиск пути в глубину от 1 до 4, по длине дуг",
  },
];

// The lines beside the picture at tick k, in the words of the window's
// labels, from what --steps printed of the ticks up to k.
function expectedLines(steps, k, pathSearch) {
  const stack = steps[0].frontier.kind === "stack";
  if (k === 0) {
    return { order: "Порядок обхода:", frontier: `${stack ? "Стек:" : "Очередь:"} ${steps[0].order[0]}`,
             result: "" };
  }
  const step = steps[k - 1];
  const best = steps.slice(0, k).reduce((found, s) => s.best ?? found, null);
  const lines = {
    order: ["Порядок обхода:", ...step.order].join(" "),
    frontier: step.finished ? (stack ? "Стек пуст" : "Очередь пуста")
                            : [stack ? "Стек:" : "Очередь:", ...step.frontier.vertices].join(" "),
    result: "",
  };
  if (!pathSearch) {
    lines.result = step.finished ? `Посещено вершин: ${step.order.length}` : "";
  } else if (best === null) {
    lines.result = step.finished ? "Путь не найден" : "";
  } else if (step.finished) {
    lines.result = `Путь: ${best.path.join(" ")}, длина ${best.length}, вершин ${best.count}` +
                   (stack ? "" : " — наименьшее число дуг");
  } else {
    lines.result = `Лучший путь: ${best.path.join(" ")} (длина ${best.length}, вершин ${best.count})`;
  }
  return lines;
}

// What --trace says of one tick, in the page's words.
function expectedWords(traceLine) {
  const facts = traceLine.replace(/^tick \d+: ?/, "").split("; ").filter((f) => f);
  const words = [];
  const marked = facts.find((f) => f.startsWith("marked "));
  if (marked) {
    const v = marked.slice(7).split(" ");
    words.push((v.length === 1 ? "Отмечена вершина " : "Отмечены вершины ") + v.join(", "));
  }
  const added = facts.find((f) => f.startsWith("new "));
  if (added) {
    const arcs = added.slice(4).split(" ").map((pair) => pair.replace("-", "–"));
    words.push((arcs.length === 1 ? "Новая дуга дерева: " : "Новые дуги дерева: ") + arcs.join(", "));
  }
  const best = facts.find((f) => f.startsWith("best "));
  if (best) {
    const [, path, length, count] = best.match(/^best ([\d ]+) \(length (\d+), count (\d+)\)$/);
    words.push(`Лучший путь: ${path} (длина ${length}, вершин ${count})`);
  }
  if (facts.includes("done")) {
    words.push("Работа окончена!");
  }
  return words.length > 0 ? words : ["Новых вершин и дуг нет"];
}

function prepare(work, c, index) {
  const dir = join(work, `case${index}`);
  execFileSync("mkdir", ["-p", dir]);
  const graph = join(dir, "graph.ini");
  writeFileSync(graph, c.graph);
  const page = join(dir, "replay.html");
  const out = execFileSync(cli, [...c.options, "--trace", "--json", "--html", page,
                                 "--frames", join(dir, "frames"), graph], { encoding: "utf8" });
  execFileSync(cli, [...c.options, "--picture-only", "--png", join(dir, "frames", "0000.png"), graph]);
  const lines = out.trim().split("\n");
  const json = JSON.parse(lines.pop());
  const stepsOut = execFileSync(cli, [...c.options, "--steps", "--json", graph], { encoding: "utf8" });
  const steps = stepsOut.trim().split("\n").map((line) => JSON.parse(line));
  assert.deepEqual(steps.pop(), json, "--steps ends with the result of --json");
  assert.equal(steps.length, json.ticks, "--steps prints every tick");
  return { dir, page, json, trace: lines, steps };
}

function framePng(dir, k) {
  return readPng(readFileSync(join(dir, "frames", `${String(k).padStart(4, "0")}.png`)));
}

async function canvasPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const canvas = document.getElementById("picture");
    const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < rgba.length; i += 0x8000) {
      text += String.fromCharCode(...rgba.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  });
  const rgba = Buffer.from(base64, "base64");
  const rgb = new Uint32Array(width * height);
  for (let p = 0; p < rgb.length; ++p) {
    assert.equal(rgba[4 * p + 3], 255, "the picture is opaque");
    rgb[p] = rgba[4 * p] << 16 | rgba[4 * p + 1] << 8 | rgba[4 * p + 2];
  }
  return { width, height, rgb };
}

function assertSamePicture(shown, expected, what) {
  assert.equal(shown.width, expected.width, `${what}: width`);
  assert.equal(shown.height, expected.height, `${what}: height`);
  for (let p = 0; p < expected.rgb.length; ++p) {
    if (shown.rgb[p] !== expected.rgb[p]) {
      const x = p % expected.width;
      const y = Math.floor(p / expected.width);
      assert.fail(`${what}: pixel (${x}, ${y}) is ${shown.rgb[p].toString(16)}, ` +
                  `--frames has ${expected.rgb[p].toString(16)}`);
    }
  }
}

async function text(page, selector) {
  return page.locator(selector).innerText();
}

async function checkCase(browser, c, prepared) {
  const { dir, page: pageFile, json, trace, steps } = prepared;
  const ticks = json.ticks;
  if (c.ticks !== undefined) {
    assert.equal(ticks, c.ticks, "ticks of the run");
  }
  if (c.maxPageBytes !== undefined) {
    const size = statSync(pageFile).size;
    assert.ok(size < c.maxPageBytes, `page of ${size} bytes`);
    console.log(`  page: ${size} bytes`);
  }

  const context = await browser.newContext({ deviceScaleFactor: 1, viewport: { width: 1400, height: 1200 } });
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") {
      errors.push(message.text());
    }
  });
  const url = pathToFileURL(pageFile).href;
  await page.goto(url);

  const step = (k) => `Шаг ${k} из ${ticks}`;
  const wordsAt = (k) => (k === 0 ? ["Граф перед первым шагом"] : expectedWords(trace[k - 1]));
  const expectTick = async (k, how) => {
    assert.equal(await text(page, "#step-text"), step(k), `${how}: step text`);
    assert.deepEqual((await text(page, "#tick-words")).split("\n").filter((l) => l),
                     wordsAt(k), `${how}: words of tick ${k}`);
    assert.equal(await page.locator("#scrub").inputValue(), String(k), `${how}: slider`);
    const lines = expectedLines(steps, k, json.path !== undefined);
    assert.equal(await page.locator("#order").textContent(), lines.order, `${how}: order`);
    assert.equal(await page.locator("#frontier").textContent(), lines.frontier, `${how}: frontier`);
    assert.equal(await page.locator("#result-text").textContent(), lines.result, `${how}: result line`);
    assert.equal(await page.locator("#result").isVisible(), lines.result !== "" || k === ticks,
                 `${how}: result shown`);
    for (const part of ["#result-heading", "#result-facts"]) {
      assert.equal(await page.locator(part).isVisible(), k === ticks, `${how}: ${part} shown`);
    }
  };

  assert.equal(await page.title(), c.title);
  assert.equal(await text(page, "h1"), c.title);
  await expectTick(0, "opened");

  // The buttons.
  await page.click("#forward");
  await expectTick(1, "#forward");
  await page.click("#forward");
  await expectTick(Math.min(2, ticks), "#forward twice");
  await page.click("#back");
  await expectTick(1, "#back");
  await page.click("#last");
  await expectTick(ticks, "#last");
  await page.click("#forward");
  await expectTick(ticks, "#forward at the end");
  await page.click("#first");
  await expectTick(0, "#first");
  await page.click("#back");
  await expectTick(0, "#back at the start");

  // The keys, with the focus on the page and on a button alike.
  await page.locator("body").click({ position: { x: 5, y: 5 } });
  await page.keyboard.press("ArrowRight");
  await expectTick(1, "→");
  await page.keyboard.press("End");
  await expectTick(ticks, "End");
  await page.keyboard.press("ArrowLeft");
  await expectTick(ticks - 1, "←");
  await page.keyboard.press("Home");
  await expectTick(0, "Home");
  await page.focus("#forward");
  await page.keyboard.press("ArrowRight");
  await expectTick(1, "→ on a button");
  await page.keyboard.press("Space");
  assert.equal(await page.getAttribute("#play", "aria-pressed"), "true", "Space plays");
  await page.keyboard.press("Space");
  assert.equal(await page.getAttribute("#play", "aria-pressed"), "false", "Space pauses");

  // Every tick's words, and every tick's words along the slider.
  for (let k = 0; k <= ticks; ++k) {
    await page.locator("#scrub").fill(String(k));
    await expectTick(k, "slider");
  }

  // The picture of the first, a middle and the last tick, pixel for pixel.
  const middle = Math.floor(ticks / 2);
  for (const k of [0, 1, middle, ticks - 1, ticks]) {
    await page.locator("#scrub").fill(String(k));
    assertSamePicture(await canvasPixels(page), framePng(dir, k), `tick ${k}`);
  }
  // Going back, one tick and many.
  for (const k of [ticks - 1, middle]) {
    await page.locator("#scrub").fill(String(k));
    assertSamePicture(await canvasPixels(page), framePng(dir, k), `tick ${k}, going back`);
  }
  // What the screen shows at 1x, not only what the canvas holds.
  await page.locator("#scrub").fill(String(ticks));
  assertSamePicture(readPng(await page.locator("#picture").screenshot()), framePng(dir, ticks),
                    "screenshot at the end");

  // Zoom keeps the pixels square and sharp.
  for (const zoom of [2, 3, 1]) {
    await page.selectOption("#zoom", String(zoom));
    const box = await page.locator("#picture").boundingBox();
    assert.deepEqual([box.width, box.height], [433 * zoom, 337 * zoom], `zoom ${zoom}`);
    assert.equal(await page.locator("#picture").evaluate((e) => getComputedStyle(e).imageRendering),
                 "pixelated");
  }
  await page.selectOption("#zoom", "2");
  const zoomed = readPng(await page.locator("#picture").screenshot());
  const plain = framePng(dir, ticks);
  for (let p = 0; p < plain.rgb.length; p += 97) {
    const x = p % plain.width;
    const y = Math.floor(p / plain.width);
    for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
      assert.equal(zoomed.rgb[(2 * y + dy) * zoomed.width + 2 * x + dx], plain.rgb[p],
                   `zoom 2: pixel (${x}, ${y})`);
    }
  }
  await page.selectOption("#zoom", "1");

  // The speeds on offer.
  assert.deepEqual(await page.locator("#speed option").evaluateAll((o) => o.map((e) => e.value)),
                   ["50", "100", "200", "300", "500", "1000", "2000"]);
  assert.equal(await page.locator("#speed").inputValue(), "300");

  // Play runs on to the last tick and stops there.
  await page.selectOption("#speed", "50");
  const from = Math.max(0, ticks - 12);
  await page.locator("#scrub").fill(String(from));
  await page.click("#play");
  assert.equal(await page.getAttribute("#play", "aria-pressed"), "true");
  await page.waitForFunction(
    (last) => document.getElementById("step-text").textContent === last &&
              document.getElementById("play").getAttribute("aria-pressed") === "false",
    step(ticks), { timeout: 20000 });
  await page.waitForTimeout(300);
  await expectTick(ticks, "after play");
  // Play at the end starts again from the picture before the first tick.
  await page.click("#play");
  await page.waitForFunction(() => document.getElementById("step-text").textContent !== "", null);
  await page.click("#play");
  const afterRestart = Number((await text(page, "#step-text")).split(" ")[1]);
  assert.ok(afterRestart < ticks, `play at the end starts over (at ${afterRestart})`);

  // The result at the last tick, as --json says it.
  await page.click("#last");
  const numbers = async (selector) => (await text(page, selector)).split(" ").map(Number);
  assert.deepEqual(await numbers("#result-order"), json.order);
  if (json.path !== undefined) {
    if (json.path.length > 0) {
      assert.deepEqual(await numbers("#result-path"), json.path);
    } else {
      assert.equal(await text(page, "#result-path"), "не найден");
    }
    assert.equal(Number(await text(page, "#result-length")), json.length);
    assert.equal(Number(await text(page, "#result-count")), json.count);
  } else {
    assert.equal(await page.locator("#result-path").isVisible(), false);
  }

  assert.deepEqual(requests.filter((r) => !r.startsWith("file:") && !r.startsWith("data:")), [],
                   "requests beyond the page itself");
  assert.deepEqual(requests.filter((r) => r.startsWith("file:") && r !== url), [],
                   "other files asked for");
  assert.deepEqual(errors, [], "errors on the page");
  await context.close();
}

const work = mkdtempSync(join(tmpdir(), "grafwalk-replay-"));
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
let failed = 0;
try {
  for (const [index, c] of cases.entries()) {
    try {
      await checkCase(browser, c, prepare(work, c, index));
      console.log(`ok - ${c.name}`);
    } catch (error) {
      ++failed;
      console.log(`not ok - ${c.name}\n${error.stack ?? error}`);
    }
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed === 0 ? 0 : 1);
