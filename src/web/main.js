// The page around grafwalk's core: it passes the person's actions on to the
// core and shows what the core asks for. What an action means, the core
// decides; this script knows controls, timers, dialogs and storage only.
import createGrafwalk from './grafwalk.js';

const byId = (id) => document.getElementById(id);

const image = byId('Image1');
const picture = image.getContext('2d');
const dialog = byId('dialog');
const openFile = byId('open-file');

// The controls that a run makes deaf; Panel6 stays usable during a run.
const described = ['Image1', 'Panel1', 'Panel2', 'Panel3', 'Panel4', 'Panel5'];

const Answer = { Ok: 0, Yes: 1, No: 2 };
const DialogKind = { Message: 0, Question: 1, Error: 2, Caution: 3 };

let core = null;
let form = 0;
let formEnabled = true;
// Calls into the core run one at a time: one that waits for a dialog holds
// back everything after it, as a modal box holds back the window's events.
let pending = Promise.resolve();

function call(name, ...args) {
  const run = () => core.ccall(name, null, ['number', ...args.map(() => 'number')],
                               [form, ...args], { async: true });
  pending = pending.then(run).catch(showFailure);
  return pending;
}

// A file's bytes (null: the browser could not read them) and its name go to
// the core in memory of their own, which the core frees.
function callWithFile(name, bytes, fileName) {
  const run = () => {
    const size = core.lengthBytesUTF8(fileName) + 1;
    const nameCopy = core._malloc(size);
    core.stringToUTF8(fileName, nameCopy, size);
    let copy = 0;
    if (bytes !== null) {
      copy = core._malloc(bytes.length + 1);
      core.HEAPU8.set(bytes, copy);
    }
    return core.ccall(name, null, ['number', 'number', 'number', 'number'],
                      [form, copy, bytes === null ? -1 : bytes.length, nameCopy],
                      { async: true });
  };
  pending = pending.then(run).catch(showFailure);
  return pending;
}

let failed = false;
function showFailure(error) {
  console.error(error);
  if (failed) return;
  failed = true;
  showDialog(DialogKind.Error, 'grafwalk', String(error && error.message || error));
}

// ---- What the core asks of the page ---------------------------------------

// The run's timer: ticks every `interval` ms until stopped. The next wait
// starts when a tick is over, so a tick that shows a message is never
// overtaken by the next one.
const timer = { on: false, interval: 0, handle: 0, ticking: false };

function scheduleTick() {
  timer.handle = setTimeout(onTimer, timer.interval);
}

async function onTimer() {
  timer.handle = 0;
  timer.ticking = true;
  await call('Timer1Timer');
  timer.ticking = false;
  if (timer.on && !timer.handle) scheduleTick();
}

function setTimer(interval) {
  const changed = interval !== timer.interval;
  timer.interval = interval;
  if (!timer.on) {
    timer.on = true;
    if (!timer.ticking) scheduleTick();
  } else if (changed && timer.handle) {
    // A new spacing starts the wait again, as a running timer does.
    clearTimeout(timer.handle);
    scheduleTick();
  }
}

function stopTimer() {
  timer.on = false;
  clearTimeout(timer.handle);
  timer.handle = 0;
}

function setFormEnabled(enabled) {
  formEnabled = enabled;
  for (const id of described) byId(id).inert = !enabled;
  byId('open').disabled = !enabled;
}

function setEnabled(id, enabled) {
  const control = byId(id);
  if ('disabled' in control) {
    control.disabled = !enabled;
  } else if (enabled) {
    control.removeAttribute('aria-disabled');
  } else {
    control.setAttribute('aria-disabled', 'true');
  }
}

const isDown = (id) => byId(id).getAttribute('aria-pressed') === 'true';

function setDown(id, down) {
  byId(id).setAttribute('aria-pressed', down ? 'true' : 'false');
}

// The core's bitmap, already in the canvas's byte order.
function showPicture(pixels, width, height) {
  const bytes = new Uint8ClampedArray(core.HEAPU8.buffer, pixels, width * height * 4);
  picture.putImageData(new ImageData(bytes, width, height), 0, 0);
}

// localStorage holds text: each byte is kept as the character of the same
// code (0 to 255), so that an ASCII file is stored as itself. A text with a
// wider character was stored as text, by an earlier version of this page, and
// stands for its UTF-8.
function bytesOfStored(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (code > 0xff) return new TextEncoder().encode(text);
    bytes[i] = code;
  }
  return bytes;
}

function storedOfBytes(bytes) {
  const chunk = 0x2000;
  const parts = [];
  for (let i = 0; i < bytes.length; i += chunk) {
    parts.push(String.fromCharCode(...bytes.subarray(i, i + chunk)));
  }
  return parts.join('');
}

function stored(key) {
  try {
    const text = localStorage.getItem(key);
    return text === null ? null : bytesOfStored(text);
  } catch {
    return null;
  }
}

function store(key, bytes) {
  try {
    localStorage.setItem(key, storedOfBytes(bytes));
    return true;
  } catch {
    return false;
  }
}

function download(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// A modal box: the message with OK, the error with OK, the question with
// Да (the default, Enter) and Нет (Escape), or the caution: the question with
// Нет the default. Resolves with the answer.
function showDialog(kind, caption, text) {
  return new Promise((resolve) => {
    const question = kind === DialogKind.Question || kind === DialogKind.Caution;
    const buttons = question ? [byId('dialog-yes'), byId('dialog-no')] : [byId('dialog-ok')];
    byId('dialog-caption').textContent = caption;
    byId('dialog-text').textContent = text;
    dialog.classList.toggle('error', kind === DialogKind.Error);
    byId('dialog-ok').hidden = question;
    byId('dialog-yes').hidden = !question;
    byId('dialog-no').hidden = !question;

    const answers = new Map([[byId('dialog-ok'), Answer.Ok], [byId('dialog-yes'), Answer.Yes],
                             [byId('dialog-no'), Answer.No]]);
    const finish = (answer) => {
      for (const button of buttons) button.removeEventListener('click', onClick);
      dialog.removeEventListener('cancel', onCancel);
      dialog.close();
      resolve(answer);
    };
    const onClick = (event) => finish(answers.get(event.currentTarget));
    const onCancel = (event) => {
      event.preventDefault();
      finish(question ? Answer.No : Answer.Ok);
    };
    for (const button of buttons) button.addEventListener('click', onClick);
    dialog.addEventListener('cancel', onCancel);
    dialog.showModal();
    (kind === DialogKind.Caution ? buttons[1] : buttons[0]).focus();
  });
}

// ---- The person's actions --------------------------------------------------

// DOM button numbers: 0 left, 1 middle, 2 right.
let leftHeld = false;

function pictureMouse(event, name) {
  const box = image.getBoundingClientRect();
  const x = Math.floor(event.clientX - box.left);
  const y = Math.floor(event.clientY - box.top);
  return { name, x, y, inside: x >= 0 && y >= 0 && x < image.width && y < image.height };
}

function press(event, button) {
  if (!formEnabled || dialog.open) return;
  const at = pictureMouse(event, 'Image1MouseDown');
  if (!at.inside) return;
  if (button === 0) {
    leftHeld = true;
    image.setPointerCapture(event.pointerId);
  }
  call(at.name, button, at.x, at.y);
}

function release(event, button) {
  const at = pictureMouse(event, 'Image1MouseUp');
  if (button === 0) {
    // The picture holds the mouse from a left press to its release, which
    // counts wherever it happens.
    if (!leftHeld) return;
    leftHeld = false;
  } else if (!at.inside) {
    return;
  }
  if (!formEnabled || dialog.open) return;
  call(at.name, button, at.x, at.y);
}

image.addEventListener('pointerdown', (event) => {
  if (event.pointerType !== 'mouse') {
    if (!event.isPrimary) return;
    event.preventDefault();
  }
  press(event, event.button);
});

// A second button pressed or let go while one is held comes as a move.
image.addEventListener('pointermove', (event) => {
  if (event.button < 0) return;
  if (event.buttons & buttonBit(event.button)) {
    press(event, event.button);
  } else {
    release(event, event.button);
  }
});

image.addEventListener('pointerup', (event) => release(event, event.button));
image.addEventListener('pointercancel', () => { leftHeld = false; });
image.addEventListener('lostpointercapture', () => {
  // A capture lost without a release (the window lost the mouse) ends the drag
  // as a release would not: nothing more is reported.
  leftHeld = false;
});
image.addEventListener('contextmenu', (event) => event.preventDefault());
// Middle-click autoscroll would swallow the middle button's release.
image.addEventListener('mousedown', (event) => { if (event.button === 1) event.preventDefault(); });

function buttonBit(button) {
  return button === 0 ? 1 : button === 1 ? 4 : button === 2 ? 2 : 1 << button;
}

// Grouped speed buttons go down when clicked and take their partner up, the
// pause button toggles; the core hears of the click afterwards.
for (const button of document.querySelectorAll('.speed')) {
  const number = Number(button.id.replace('SpeedButton', ''));
  // Speed buttons never take the keyboard focus.
  button.tabIndex = -1;
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    if (dialog.open) return;
    const group = button.dataset.group;
    if (group) {
      for (const other of document.querySelectorAll(`.speed[data-group="${group}"]`)) {
        setDown(other.id, other === button);
      }
    } else if (button.hasAttribute('aria-pressed')) {
      setDown(button.id, !isDown(button.id));
    }
    call('SpeedButtonClick', number);
  });
}

byId('TrackBar1').addEventListener('input', (event) => {
  call('TrackBar1Change', Number(event.target.value));
});

// During a run Space and the right arrow belong to the pause and the step;
// otherwise they keep their ordinary meaning.
const Keys = { ' ': 1, ArrowRight: 2 };
document.addEventListener('keydown', (event) => {
  const key = Keys[event.key];
  if (!key || !core || dialog.open || event.repeat && key === 1) return;
  if (!core._WantsKey(form, key)) return;
  event.preventDefault();
  call('KeyDown', key);
});

// The file's bytes as they are, no more of them than the core reads, so
// that a larger file is told as such without being read whole.
async function openBytes(file) {
  if (!formEnabled) return;
  let bytes = null;
  try {
    bytes = new Uint8Array(await file.slice(0, core._OpenLimit()).arrayBuffer());
  } catch (error) {
    console.error(error);
  }
  if (formEnabled) callWithFile('OpenFile', bytes, file.name);
}

byId('open').addEventListener('click', () => openFile.click());
openFile.addEventListener('change', () => {
  const [file] = openFile.files;
  openFile.value = '';
  if (file) openBytes(file);
});
byId('save').addEventListener('click', () => call('SaveClick'));

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
});
document.addEventListener('drop', (event) => {
  event.preventDefault();
  const file = [...event.dataTransfer.files].find((f) => /\.ini$/i.test(f.name));
  if (file && !dialog.open) openBytes(file);
});

// Every change is kept as it is made; the page being hidden tries once more
// what the storage refused, since a closing tab may give no later chance.
// The call is direct: it asks nothing, so it may run even while a question
// waits.
function formCloseQuery() {
  if (core && form) core._FormCloseQuery(form);
}
addEventListener('pagehide', formCloseQuery);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') formCloseQuery();
});

// ---- Start -----------------------------------------------------------------

const page = {
  isDown, setDown, setEnabled, setFormEnabled, setTimer, stopTimer, showPicture,
  stored, store, download,
  text: (id) => byId(id).value,
  setText: (id, text) => { byId(id).textContent = text; },
  setTrackPosition: (position) => { byId('TrackBar1').value = String(position); },
  dialog: (kind, caption, text) => showDialog(kind, caption, text),
};

createGrafwalk({ page }).then((module) => {
  core = module;
  form = core._FormCreate();
  byId('Form1').inert = false;
  byId('open').disabled = false;
  byId('save').disabled = false;
  document.documentElement.dataset.ready = 'true';
  call('FormShow');
}, showFailure);
