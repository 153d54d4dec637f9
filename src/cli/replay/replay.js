// Steps through one run that grafwalk-cli recorded. The pictures are the
// program's own, as palette indices: the first one whole, every later one as
// the box that changed, in runs of one index.

const data = JSON.parse(document.getElementById("replay-data").textContent);
const { run, ticks, texts, pictures, result } = data;
const lastTick = ticks.length;

const $ = (id) => document.getElementById(id);
const canvas = $("picture");
const context = canvas.getContext("2d");
const scrub = $("scrub");
const speed = $("speed");
const zoom = $("zoom");
const playButton = $("play");

// --- Pictures -------------------------------------------------------------

const width = pictures.width;
const height = pictures.height;

function decodeRuns(text, count) {
  const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const indices = new Uint8Array(count);
  let at = 0;
  let i = 0;
  while (i < bytes.length) {
    const index = bytes[i++];
    let extra = 0;
    let scale = 1;
    let byte;
    do {
      byte = bytes[i++];
      extra += (byte & 0x7f) * scale;
      scale *= 0x80;
    } while (byte & 0x80);
    indices.fill(index, at, at + extra + 1);
    at += extra + 1;
  }
  if (at !== count) {
    throw new Error(`a picture box holds ${at} pixels instead of ${count}`);
  }
  return indices;
}

const boxes = pictures.frames.map((frame) => ({
  ...frame,
  indices: decodeRuns(frame.runs, frame.width * frame.height),
}));

function applyBox(screen, box) {
  for (let y = 0; y < box.height; ++y) {
    const from = y * box.width;
    screen.set(box.indices.subarray(from, from + box.width), (box.top + y) * width + box.left);
  }
}

// Every kKeyEvery-th picture is kept whole, so that a step back replays at
// most that many boxes.
const kKeyEvery = 16;
const keyPictures = [];
{
  const screen = new Uint8Array(width * height);
  boxes.forEach((box, k) => {
    applyBox(screen, box);
    if (k % kKeyEvery === 0) {
      keyPictures.push(screen.slice());
    }
  });
}

const palette = pictures.palette.map((colour) => [colour >> 16 & 0xff, colour >> 8 & 0xff,
                                                  colour & 0xff]);
const screen = new Uint8Array(width * height);
let screenTick = -1;
const image = context.createImageData(width, height);

function pictureAt(k) {
  if (!(screenTick >= 0 && screenTick <= k && Math.floor(screenTick / kKeyEvery) ===
        Math.floor(k / kKeyEvery))) {
    const key = Math.floor(k / kKeyEvery);
    screen.set(keyPictures[key]);
    screenTick = key * kKeyEvery;
  }
  while (screenTick < k) {
    applyBox(screen, boxes[++screenTick]);
  }
  const rgba = image.data;
  for (let p = 0; p < screen.length; ++p) {
    const [r, g, b] = palette[screen[p]];
    rgba[4 * p] = r;
    rgba[4 * p + 1] = g;
    rgba[4 * p + 2] = b;
    rgba[4 * p + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}

// --- Words ----------------------------------------------------------------

const orderWords = run.order === "depth" ? "в глубину" : "в ширину";
const title = run.task === "path"
  ? `Поиск пути ${orderWords} от ${run.start} до ${run.end}, ` +
    (run.criterion === "length" ? "по длине дуг" : "по числу вершин")
  : `Обход графа ${orderWords} от ${run.start}`;

function tickWords(k) {
  if (k === 0) {
    return ["Граф перед первым шагом"];
  }
  const tick = ticks[k - 1];
  const words = [];
  if (tick.marked) {
    words.push((tick.marked.length === 1 ? "Отмечена вершина " : "Отмечены вершины ") +
               tick.marked.join(", "));
  }
  if (tick.new) {
    words.push((tick.new.length === 1 ? "Новая дуга дерева: " : "Новые дуги дерева: ") +
               tick.new.map(([parent, child]) => `${parent}–${child}`).join(", "));
  }
  if (tick.best) {
    words.push(`Лучший путь: ${tick.best.path.join(" ")} ` +
               `(длина ${tick.best.length}, вершин ${tick.best.count})`);
  }
  if (tick.done) {
    words.push("Работа окончена!");
  }
  if (words.length === 0) {
    words.push("Новых вершин и дуг нет");
  }
  return words;
}

// The lines beside the picture come worded from grafwalk-cli, each tick
// naming only those that changed.
const shownTexts = [];
texts.forEach((changed, k) => {
  shownTexts.push({ ...(k > 0 ? shownTexts[k - 1] : { order: "", frontier: "", result: "" }),
                    ...changed });
});

function textsAt(k) {
  return shownTexts[Math.min(k, shownTexts.length - 1)];
}

function showResult() {
  $("result-order").textContent = result.order.join(" ");
  if (run.task === "path") {
    $("result-path").textContent = result.path.length > 0 ? result.path.join(" ") : "не найден";
    $("result-length").textContent = String(result.length);
    $("result-count").textContent = String(result.count);
  } else {
    $("result").classList.add("walk");
    $("ends-text").textContent = "начальная вершина";
  }
}

// --- Showing a tick -------------------------------------------------------

let shown = -1;

function show(k) {
  k = Math.max(0, Math.min(lastTick, k));
  if (k !== shown) {
    pictureAt(k);
  }
  shown = k;
  $("step-text").textContent = `Шаг ${k} из ${lastTick}`;
  $("tick-words").replaceChildren(...tickWords(k).map((text) => {
    const line = document.createElement("p");
    line.textContent = text;
    return line;
  }));
  const lines = textsAt(k);
  $("order").textContent = lines.order;
  $("frontier").textContent = lines.frontier;
  $("result-text").textContent = lines.result;
  $("result").hidden = lines.result === "" && k !== lastTick;
  $("result-heading").hidden = k !== lastTick;
  $("result-facts").hidden = k !== lastTick;
  scrub.value = String(k);
}

// --- Playing --------------------------------------------------------------

let timer = null;

function setPlaying(playing) {
  playButton.textContent = playing ? "Пауза" : "Пуск";
  playButton.setAttribute("aria-pressed", String(playing));
}

function pause() {
  clearTimeout(timer);
  timer = null;
  setPlaying(false);
}

function playNext() {
  show(shown + 1);
  if (shown >= lastTick) {
    pause();
  } else {
    timer = setTimeout(playNext, Number(speed.value));
  }
}

function play() {
  if (shown >= lastTick) {
    show(0);
  }
  setPlaying(true);
  timer = setTimeout(playNext, Number(speed.value));
}

function togglePlay() {
  if (timer === null) {
    play();
  } else {
    pause();
  }
}

function goTo(k) {
  pause();
  show(k);
}

// --- Controls -------------------------------------------------------------

$("first").addEventListener("click", () => goTo(0));
$("back").addEventListener("click", () => goTo(shown - 1));
$("play").addEventListener("click", togglePlay);
$("forward").addEventListener("click", () => goTo(shown + 1));
$("last").addEventListener("click", () => goTo(lastTick));
scrub.addEventListener("input", () => goTo(Number(scrub.value)));

zoom.addEventListener("change", () => {
  const scale = Number(zoom.value);
  canvas.style.width = `${width * scale}px`;
  canvas.style.height = `${height * scale}px`;
});

document.addEventListener("keydown", (event) => {
  // A list keeps its own keys while it has the focus.
  if (event.altKey || event.ctrlKey || event.metaKey || event.target instanceof HTMLSelectElement) {
    return;
  }
  const actions = {
    " ": togglePlay,
    ArrowLeft: () => goTo(shown - 1),
    ArrowRight: () => goTo(shown + 1),
    Home: () => goTo(0),
    End: () => goTo(lastTick),
  };
  const action = actions[event.key];
  if (action) {
    event.preventDefault();
    if (!event.repeat || event.key !== " ") {
      action();
    }
  }
});

document.title = title;
$("heading").textContent = title;
canvas.width = width;
canvas.height = height;
canvas.style.width = `${width}px`;
canvas.style.height = `${height}px`;
scrub.max = String(lastTick);
showResult();
show(0);
