// The page around grafwalk's core: it builds the form from the core's table,
// passes the person's actions on to the core and carries out what the core
// asks for. What an action means, the core decides; this script knows
// controls, timers, dialogs and storage only.
import createGrafwalk from './grafwalk.js';

const byId = (id) => document.getElementById(id);

const dialog = byId('dialog');
const linkDialog = byId('link-dialog');
const openFile = byId('open-file');

const Answer = { Ok: 0, Yes: 1, No: 2 };
const DialogKind = { Message: 0, Question: 1, Error: 2, Caution: 3 };

let core = null;
let form = 0;
let image = null;
let picture = null;
// The zoom's factor: the form is laid out from the core's boxes at it, and
// the picture's canvas keeps its own pixels, shown as squares.
let zoom = 1;
// The controls a run makes deaf, from the form's table.
let runDisabled = [];
let formEnabled = true;
// Whether Space and the arrows belong to the run, and Page Up and Page Down
// to the run and its history.
let runKeys = { live: false, pages: false };
// A run's message the core left for the page to show after its call.
let message = null;

// ---- Calls into the core ---------------------------------------------------

// Calls run one at a time: one that waits for a box holds back everything
// after it, as a modal box holds back the window's events. `busy` counts the
// calls still in that line.
let busy = 0;
let pending = Promise.resolve();

function later(work) {
  busy += 1;
  pending = pending.then(work).catch(showFailure).finally(() => { busy -= 1; });
  return pending;
}

// A call that asks nothing: made at once, unless a box is open, and then
// after it. One that left a message shows it, and then the rest of the step.
function call(name, ...args) {
  if (busy) return later(() => plainCall(name, args));
  try {
    if (core[`_${name}`](form, ...args)) return later(showMessages);
  } catch (error) {
    showFailure(error);
  }
  return pending;
}

function plainCall(name, args) {
  return core[`_${name}`](form, ...args) ? showMessages() : undefined;
}

async function showMessages() {
  do {
    const { caption, text } = message;
    message = null;
    await showDialog(DialogKind.Message, caption, text);
  } while (core._Continue(form));
}

// A call that may ask a question, through Asyncify; one that returns 1 has
// left a message, as a plain call's does.
function ask(name, ...args) {
  return later(() => core.ccall(name, 'number', ['number', ...args.map(() => 'number')],
                                [form, ...args], { async: true })
    .then((waiting) => (waiting ? showMessages() : undefined)));
}

// A file's bytes (null: the browser could not read them) and its name go to
// the core in memory of their own, which the core frees.
function askWithFile(name, bytes, fileName) {
  return later(() => {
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
  });
}

let failed = false;
function showFailure(error) {
  console.error(error);
  if (failed) return;
  failed = true;
  showDialog(DialogKind.Error, 'grafwalk', String(error && error.message || error));
}

// ---- The form, from the core's table -----------------------------------------

function button(control, className) {
  const element = document.createElement('button');
  element.type = 'button';
  element.className = className;
  if (control.group !== 0) element.dataset.group = String(control.group);
  if (control.group !== 0 || control.toggles) {
    element.setAttribute('aria-pressed', control.down ? 'true' : 'false');
  }
  return element;
}

const makers = {
  picture: (control) => {
    const canvas = document.createElement('canvas');
    canvas.width = control.width;
    canvas.height = control.height;
    return canvas;
  },
  panel: () => {
    const panel = document.createElement('div');
    panel.className = 'panel';
    return panel;
  },
  label: (control) => {
    const label = document.createElement('span');
    label.className = 'label';
    label.textContent = control.caption;
    return label;
  },
  'speed-button': (control) => {
    const element = button(control, 'speed');
    element.textContent = control.caption;
    return element;
  },
  edit: (control) => {
    const edit = document.createElement('input');
    edit.className = 'edit';
    edit.type = 'text';
    edit.value = control.caption;
    edit.autocomplete = 'off';
    edit.spellcheck = false;
    return edit;
  },
  'track-bar': () => {
    const slider = document.createElement('input');
    slider.type = 'range';
    slider.min = '0';
    slider.max = String(core._TrackBarMax());
    slider.step = '1';
    slider.value = '0';
    return slider;
  },
  'icon-button': (control) => {
    const element = button(control, 'speed tool');
    element.title = control.tip;
    element.setAttribute('aria-label', control.tip);
    // The drawing is the style sheet's, by the table's icon name.
    element.dataset.icon = control.icon;
    return element;
  },
};

function setEnabled(control, enabled) {
  if ('disabled' in control) {
    control.disabled = !enabled;
  } else if (enabled) {
    control.removeAttribute('aria-disabled');
  } else {
    control.setAttribute('aria-disabled', 'true');
  }
}

// Each control at its place within its parent; a label without a size takes
// its caption's.
function buildForm(table) {
  const root = byId('Form1');
  root.style.width = `${table.window.width}px`;
  root.style.height = `${table.window.height}px`;
  document.body.style.width = `${table.window.width}px`;
  const viewport = document.createElement('meta');
  viewport.name = 'viewport';
  viewport.content = `width=${table.window.width + 32}`;
  document.head.append(viewport);
  const labels = [];
  for (const control of table.controls) {
    const element = makers[control.kind](control);
    element.id = control.name;
    element.style.left = `${control.left}px`;
    element.style.top = `${control.top}px`;
    if (control.width > 0) element.style.width = `${control.width}px`;
    if (control.height > 0) element.style.height = `${control.height}px`;
    setEnabled(element, control.enabled);
    // What an edit or the slider holds is named by the label over it, or
    // else by the one just before it.
    if (control.kind === 'label') {
      labels.push(control);
    } else if (control.kind === 'edit' || control.kind === 'track-bar') {
      const siblings = labels.filter((label) => label.parent === control.parent);
      const over = siblings.find((label) => label.left === control.left) ?? siblings.at(-1);
      if (over) element.setAttribute('aria-labelledby', over.name);
    }
    (control.parent ? byId(control.parent) : root).append(element);
  }
  runDisabled = table.controls
    .filter((control) => control.runDisables)
    .map((control) => byId(control.name));
  image = byId('Image1');
  picture = image.getContext('2d');
}

// What the browser's window leaves for the form: its inner size less the
// page's margins and the bar above the form.
function room() {
  const top = byId('Form1').getBoundingClientRect().top + scrollY;
  const margin = parseFloat(getComputedStyle(document.body).marginTop) || 0;
  return [Math.max(0, innerWidth - 2 * margin), Math.max(0, Math.floor(innerHeight - top - margin))];
}

// The whole form at a factor, every box and the font as the core scales
// them; the canvas is enlarged without smoothing, each pixel a square.
function layOut(factor) {
  const zoomed = JSON.parse(core.UTF8ToString(core._ZoomedForm(factor)));
  zoom = factor;
  const root = byId('Form1');
  root.style.width = `${zoomed.width}px`;
  root.style.height = `${zoomed.height}px`;
  root.style.fontSize = `${zoomed.font}px`;
  root.style.setProperty('--zoom', String(factor));
  menu.style.fontSize = `${zoomed.font}px`;
  document.body.style.width = `${zoomed.width}px`;
  for (const [name, [left, top, width, height]] of Object.entries(zoomed.controls)) {
    const element = byId(name);
    element.style.left = `${left}px`;
    element.style.top = `${top}px`;
    if (width > 0) element.style.width = `${width}px`;
    if (height > 0) element.style.height = `${height}px`;
  }
  document.documentElement.dataset.zoom = String(factor);
}

// ---- What the core asks of the page ---------------------------------------

// The run's timer: ticks every `interval` ms until stopped. A new spacing
// starts the wait again, the same one changes nothing. A tick that comes
// while a box waits for its answer is not made.
const timer = { handle: 0, interval: 0 };

function setTimer(interval) {
  if (timer.handle && interval === timer.interval) return;
  clearInterval(timer.handle);
  timer.interval = interval;
  timer.handle = setInterval(onTimer, interval);
}

function stopTimer() {
  clearInterval(timer.handle);
  timer.handle = 0;
}

function onTimer() {
  if (!busy) call('Timer1Timer');
}

function setFormEnabled(enabled) {
  formEnabled = enabled;
  for (const control of runDisabled) control.inert = !enabled;
  byId('open').disabled = !enabled;
  // A link that came during the run is taken once it is over, after what the
  // run's last step still has to show.
  if (enabled) setTimeout(openLinkFromAddress, 0);
}

const isDown = (id) => byId(id).getAttribute('aria-pressed') === 'true';

function setDown(id, down) {
  byId(id).setAttribute('aria-pressed', down ? 'true' : 'false');
}

// One control's change; -1 or null leaves that part as it is.
function change(id, enabled, down, caption, position) {
  const control = byId(id);
  if (enabled >= 0) setEnabled(control, enabled === 1);
  if (down >= 0) setDown(id, down === 1);
  if (caption !== null) {
    // The text node's own data, so that no node is made at every tick.
    const text = control.firstChild;
    if (text && text.nodeType === Node.TEXT_NODE && !text.nextSibling) text.data = caption;
    else control.textContent = caption;
  }
  if (position >= 0) control.value = String(position);
}

// The core's picture, already in the canvas's byte order; only the box
// that changed is put on the canvas. The view of the core's memory is made
// again only when that memory has grown.
let shown = null;

function showPicture(pixels, width, height, left, top, boxWidth, boxHeight) {
  const buffer = core.HEAPU8.buffer;
  if (!shown || shown.buffer !== buffer || shown.pixels !== pixels) {
    const bytes = new Uint8ClampedArray(buffer, pixels, width * height * 4);
    shown = { buffer, pixels, image: new ImageData(bytes, width, height) };
  }
  picture.putImageData(shown.image, 0, 0, left, top, boxWidth, boxHeight);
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
  const type = name.endsWith('.html') ? 'text/html' : 'text/plain';
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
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

// Every press and release anywhere on the page goes to the core with its
// point in the picture's coordinates and whether it was over the picture;
// the core decides which of them count. While a box is open the page takes
// no mouse, as a modal box holds the window's.
function placeOf(event) {
  const box = image.getBoundingClientRect();
  const shownX = Math.floor(event.clientX - box.left);
  const shownY = Math.floor(event.clientY - box.top);
  const x = core._PicturePointX(shownX, shownY, zoom);
  const y = core._PicturePointY(shownX, shownY, zoom);
  const over = event.target === image && x >= 0 && y >= 0 && x < image.width && y < image.height;
  return { x, y, over };
}

function mouse(name, event) {
  if (!core || modalOpen() || event.button < 0 || event.button > 2) return;
  if (event.pointerType !== 'mouse' && !event.isPrimary) return;
  const at = placeOf(event);
  if (at.over && event.pointerType !== 'mouse') event.preventDefault();
  ask(name, event.button, at.x, at.y, at.over ? 1 : 0);
}

function buttonBit(button) {
  return button === 0 ? 1 : button === 1 ? 4 : button === 2 ? 2 : 1 << button;
}

function listenToMouse() {
  addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') touchDown(event);
    else mouse('Image1MouseDown', event);
  });
  addEventListener('pointerup', (event) => {
    if (event.pointerType === 'touch') touchUp(event);
    else mouse('Image1MouseUp', event);
  });
  addEventListener('pointercancel', (event) => {
    if (event.pointerType === 'touch') touchUp(event);
  });
  // A second button pressed or let go while one is held comes as a move.
  addEventListener('pointermove', (event) => {
    if (event.pointerType === 'touch') {
      touchMove(event);
      return;
    }
    if (event.button < 0) return;
    mouse(event.buttons & buttonBit(event.button) ? 'Image1MouseDown' : 'Image1MouseUp', event);
  });
  image.addEventListener('contextmenu', (event) => event.preventDefault());
  image.addEventListener('selectstart', (event) => event.preventDefault());
  // Middle-click autoscroll would swallow the middle button's release.
  image.addEventListener('mousedown', (event) => { if (event.button === 1) event.preventDefault(); });
}

// A finger stands for one mouse button, which the core decides from how long
// it was held still and how far it went; the page measures and asks, and once
// the answer comes gives the press where the finger came down. Only the first
// finger counts.
let touch = null;

function touchDown(event) {
  if (!core || modalOpen() || touch || !event.isPrimary) return;
  const at = placeOf(event);
  if (at.over) event.preventDefault();
  touch = { id: event.pointerId, since: performance.now(), x: event.clientX, y: event.clientY,
            dx: 0, dy: 0, at, button: -1, timer: 0 };
  touch.timer = setTimeout(() => decideTouch(false), core._LongPressMilliseconds());
}

function touchMove(event) {
  if (!touch || event.pointerId !== touch.id) return;
  touch.dx = Math.round(event.clientX - touch.x);
  touch.dy = Math.round(event.clientY - touch.y);
  decideTouch(false);
}

function touchUp(event) {
  if (!touch || event.pointerId !== touch.id) return;
  const lifted = touch;
  const cancelled = event.type === 'pointercancel';
  clearTimeout(lifted.timer);
  // A touch the browser took back before it meant a button means nothing; a
  // pressed one ends as a release where it was last seen.
  if (cancelled && lifted.button < 0) {
    touch = null;
    return;
  }
  const last = cancelled
    ? { clientX: touch.x + touch.dx, clientY: touch.y + touch.dy, target: event.target }
    : event;
  if (!cancelled) touchMove(event);
  decideTouch(true);
  touch = null;
  const at = placeOf(last);
  if (at.over && event.cancelable) event.preventDefault();
  ask('Image1MouseUp', lifted.button, at.x, at.y, at.over ? 1 : 0);
}

function decideTouch(lifted) {
  if (!touch || touch.button >= 0) return;
  const button = core._TouchButtonFor(performance.now() - touch.since, touch.dx, touch.dy,
                                      lifted ? 1 : 0);
  if (button < 0) return;
  clearTimeout(touch.timer);
  touch.button = button;
  ask('Image1MouseDown', button, touch.at.x, touch.at.y, touch.at.over ? 1 : 0);
}

// What each button's click means is the core's; the page only says which.
const clicks = {
  SpeedButton1: () => call('SpeedButton1Click'),
  SpeedButton2: () => call('SpeedButton1Click'),
  SpeedButton7: () => call('SpeedButton7Click'),
  SpeedButton8: () => ask('SpeedButton8Click'),
  SpeedButton9: () => call('SpeedButton9Click', isDown('SpeedButton9') ? 1 : 0),
  SpeedButton10: () => call('SpeedButton10Click'),
  SpeedButton11: () => call('SpeedButton11Click'),
  SpeedButton12: () => toggleMenu(),
};

// Grouped buttons go down when clicked and take the others of their group
// up, a toggling one goes down and up; the core hears of the click after.
function listenToControls() {
  for (const button of document.querySelectorAll('#Form1 button')) {
    // Speed buttons never take the keyboard focus; the menu's button does, so
    // that the keyboard can open the menu.
    if (button.id !== 'SpeedButton12') {
      button.tabIndex = -1;
      button.addEventListener('mousedown', (event) => event.preventDefault());
    }
    button.addEventListener('click', () => {
      if (modalOpen()) return;
      const group = button.dataset.group;
      if (group) {
        for (const other of document.querySelectorAll(`#Form1 [data-group="${group}"]`)) {
          setDown(other.id, other === button);
        }
      } else if (button.hasAttribute('aria-pressed')) {
        setDown(button.id, !isDown(button.id));
      }
      clicks[button.id]?.();
    });
  }

  byId('TrackBar1').addEventListener('input', (event) => {
    call('TrackBar1Change', Number(event.target.value));
  });

  // During a run Space and the arrows belong to the pause and the steps, and
  // during a run or its history Page Up and Page Down step too, even over an
  // edit; otherwise the keys keep their ordinary meaning.
  const keys = {
    ' ': ['live', () => {
      setDown('SpeedButton9', !isDown('SpeedButton9'));
      clicks.SpeedButton9();
    }],
    ArrowLeft: ['live', clicks.SpeedButton11],
    ArrowRight: ['live', clicks.SpeedButton10],
    PageUp: ['pages', clicks.SpeedButton11],
    PageDown: ['pages', clicks.SpeedButton10],
  };
  document.addEventListener('keydown', (event) => {
    const key = keys[event.key];
    if (!key || !runKeys[key[0]] || modalOpen() || menu.hidden === false) return;
    event.preventDefault();
    if (event.repeat && event.key === ' ') return;
    key[1]();
  });
}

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
  if (formEnabled) askWithFile('OpenFile', bytes, file.name);
}

byId('open').addEventListener('click', () => openFile.click());
openFile.addEventListener('change', () => {
  const [file] = openFile.files;
  openFile.value = '';
  if (file && core) openBytes(file);
});
byId('save').addEventListener('click', () => ask('SaveClick'));

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
});
document.addEventListener('drop', (event) => {
  event.preventDefault();
  const file = [...event.dataTransfer.files].find((f) => /\.ini$/i.test(f.name));
  if (file && core && !modalOpen()) openBytes(file);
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

// ---- The menu ------------------------------------------------------------

// What each item does, by the core's name for its command; an item without
// an entry here shows but does nothing yet. Whether it acts now is the
// core's: it greys the item and refuses what comes at the wrong time.
const menuActions = {
  Undo: () => ask('UndoKeyPress'),
  Redo: () => ask('RedoKeyPress'),
  Lengths: () => call('LengthsClick'),
  Zoom: () => openZoomChoices(),
  ZoomChoice: (factor) => chooseZoom(factor),
  SaveReplay: () => ask('SaveReplayClick'),
  GraphLink: () => showGraphLink(),
};

const menu = byId('menu');
// Where the focus was before the menu took it, to give it back.
let beforeMenu = null;

function textOfCore(pointer) {
  if (!pointer) return null;
  const text = core.UTF8ToString(pointer);
  core._free(pointer);
  return text;
}

const menuEntries = () => JSON.parse(textOfCore(core._MenuJson(form, ...room())));

// "Масштаб" opens its factors in the menu's place, the one in use checked
// and those the window has no room for greyed, as the core gives them.
function openZoomChoices() {
  const entry = menuEntries().find((item) => item.command === 'Zoom');
  if (!entry || !entry.enabled) return;
  openMenu(entry.choices.map((choice) => ({
    command: 'ZoomChoice', value: choice.value, text: choice.text, keys: [],
    enabled: choice.enabled, checkable: true, checked: choice.checked, radio: true,
  })));
}

// The core says whether the factor acts and fits; the form is laid out at
// whatever factor it keeps.
function chooseZoom(factor) {
  later(() => {
    const kept = core._ChooseZoom(form, factor, ...room());
    if (kept !== zoom) layOut(kept);
  });
}

// The menu is built afresh each time it opens, from the core's items as
// they are now.
function openMenu(entries = null) {
  if (!core || modalOpen()) return;
  const opener = byId('SpeedButton12');
  beforeMenu = document.activeElement;
  menu.replaceChildren();
  for (const entry of entries ?? menuEntries()) {
    if (entry.command === 'FileName') {
      // The page's graph is kept in the browser, not in a file with a name.
      if (entry.text === '') continue;
      const name = document.createElement('div');
      name.className = 'menu-name';
      name.setAttribute('role', 'presentation');
      name.textContent = entry.text;
      const line = document.createElement('div');
      line.setAttribute('role', 'separator');
      menu.append(name, line);
      continue;
    }
    const item = document.createElement('div');
    item.className = 'menu-item';
    item.dataset.command = entry.command;
    item.tabIndex = -1;
    if (entry.value !== undefined) item.dataset.value = String(entry.value);
    item.setAttribute('role', entry.radio ? 'menuitemradio'
      : entry.checkable ? 'menuitemcheckbox' : 'menuitem');
    if (entry.checkable) item.setAttribute('aria-checked', entry.checked ? 'true' : 'false');
    if (!entry.enabled) item.setAttribute('aria-disabled', 'true');
    const text = document.createElement('span');
    text.textContent = entry.text;
    const keys = document.createElement('span');
    keys.className = 'menu-keys';
    keys.textContent = entry.keys[0] ?? '';
    if (entry.keys.length > 0) item.setAttribute('aria-keyshortcuts', entry.keys.join(' '));
    item.append(text, keys);
    menu.append(item);
  }
  const box = opener.getBoundingClientRect();
  menu.hidden = false;
  const width = menu.offsetWidth;
  const height = menu.offsetHeight;
  // Under the button, or over it where the window has no room below, as a
  // desktop menu opens.
  const above = box.bottom + height > innerHeight && box.top - height >= 0;
  menu.style.left = `${Math.max(0, box.right - width + scrollX)}px`;
  menu.style.top = `${(above ? box.top - height : box.bottom) + scrollY}px`;
  opener.setAttribute('aria-expanded', 'true');
  focusItem(0, 1);
}

function closeMenu(giveFocusBack = true) {
  if (menu.hidden) return;
  menu.hidden = true;
  byId('SpeedButton12').setAttribute('aria-expanded', 'false');
  if (giveFocusBack && beforeMenu && beforeMenu !== document.body) {
    beforeMenu.focus({ preventScroll: true });
  }
  beforeMenu = null;
}

function toggleMenu() {
  if (menu.hidden) openMenu();
  else closeMenu();
}

const menuItems = () => [...menu.querySelectorAll('.menu-item')];

// The next item from index in direction step that acts, round the ends; the
// greyed ones are passed over, as a desktop menu passes them.
function focusItem(index, step) {
  const items = menuItems();
  for (let n = 0; n < items.length; n += 1) {
    const at = (((index + n * step) % items.length) + items.length) % items.length;
    if (items[at].getAttribute('aria-disabled') !== 'true') {
      items[at].focus({ preventScroll: true });
      return;
    }
  }
  menu.focus({ preventScroll: true });
}

function chooseItem(item) {
  if (!item || item.getAttribute('aria-disabled') === 'true') return;
  closeMenu();
  const value = item.dataset.value;
  menuActions[item.dataset.command]?.(value === undefined ? undefined : Number(value));
}

function listenToMenu() {
  byId('link-close').addEventListener('click', () => linkDialog.close());
  const opener = byId('SpeedButton12');
  opener.setAttribute('aria-haspopup', 'menu');
  opener.setAttribute('aria-expanded', 'false');
  opener.setAttribute('aria-controls', 'menu');
  opener.addEventListener('keydown', (event) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      openMenu();
      if (event.key === 'ArrowUp') focusItem(menuItems().length - 1, -1);
    }
  });
  menu.addEventListener('click', (event) => chooseItem(event.target.closest('.menu-item')));
  menu.addEventListener('keydown', (event) => {
    const items = menuItems();
    const at = items.indexOf(document.activeElement);
    const moves = { ArrowDown: [at + 1, 1], ArrowUp: [at - 1, -1], Home: [0, 1],
                    End: [items.length - 1, -1] };
    if (moves[event.key]) {
      focusItem(...moves[event.key]);
    } else if (event.key === 'Enter' || event.key === ' ') {
      chooseItem(items[at]);
    } else if (event.key === 'Escape') {
      closeMenu();
    } else if (event.key === 'Tab') {
      closeMenu(false);
      return;
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  });
  menu.addEventListener('pointermove', (event) => {
    const item = event.target.closest('.menu-item');
    if (item && item.getAttribute('aria-disabled') !== 'true') item.focus({ preventScroll: true });
  });
  // A press anywhere else closes it, as does the page losing the focus.
  document.addEventListener('pointerdown', (event) => {
    // A press on the menu's button is its click's, which closes it.
    if (!menu.hidden && !menu.contains(event.target) && !opener.contains(event.target)) {
      closeMenu(false);
    }
  }, true);
  addEventListener('blur', () => closeMenu(false));
  addEventListener('resize', () => closeMenu(false));
}

// ---- The undo and redo keys ------------------------------------------------

// The keys are the menu table's ("Ctrl+Shift+Z"), and the graph's even over
// an edit, which gives up its own undo for them. A letter is the one the
// layout gives, or, where the layout gives no Latin letter (Cyrillic), the one
// at the key's place, as desktop programs take their keys.
function keyLetter(event) {
  if (/^[a-z]$/i.test(event.key)) return event.key.toUpperCase();
  return event.code.startsWith('Key') ? event.code.slice(3) : event.key;
}

function keyMatcher(text) {
  const parts = text.split('+');
  const key = parts.pop();
  const ctrl = parts.includes('Ctrl');
  const shift = parts.includes('Shift');
  const alt = parts.includes('Alt');
  return (event) => (event.ctrlKey || event.metaKey) === ctrl && event.shiftKey === shift &&
                    event.altKey === alt && keyLetter(event) === key;
}

function listenToMenuKeys() {
  const bindings = [];
  for (const entry of menuEntries()) {
    for (const text of entry.keys) bindings.push([keyMatcher(text), entry.command]);
  }
  document.addEventListener('keydown', (event) => {
    const found = bindings.find(([matches]) => matches(event));
    if (!found) return;
    event.preventDefault();
    if (modalOpen()) return;
    closeMenu();
    menuActions[found[1]]?.();
  });
  document.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
      event.preventDefault();
    }
  });
}

// ---- The graph by link -----------------------------------------------------

const modalOpen = () => dialog.open || linkDialog.open;

// "Ссылка на граф": this page's address with the graph in its fragment, to
// copy with the button where the browser lets the page write the clipboard,
// and selected to copy by hand where it does not.
function showGraphLink() {
  later(() => {
    const fragment = textOfCore(core._GraphLinkFragment(form));
    if (fragment === null) return undefined;
    const address = new URL(location.href);
    address.hash = fragment;
    const field = byId('link-address');
    const copy = byId('link-copy');
    const note = byId('link-note');
    field.value = address.href;
    note.textContent = '';
    const canCopy = Boolean(navigator.clipboard?.writeText) && isSecureContext;
    copy.hidden = !canCopy;
    const byHand = () => {
      note.textContent = 'Ссылка выделена: скопируйте её (Ctrl+C).';
      field.focus();
      field.select();
    };
    return new Promise((resolve) => {
      const onCopy = () => {
        navigator.clipboard.writeText(field.value).then(() => {
          note.textContent = 'Ссылка скопирована.';
        }, byHand);
      };
      const onClose = () => {
        copy.removeEventListener('click', onCopy);
        linkDialog.removeEventListener('close', onClose);
        resolve();
      };
      copy.addEventListener('click', onCopy);
      linkDialog.addEventListener('close', onClose);
      linkDialog.showModal();
      if (canCopy) {
        copy.focus();
        field.setSelectionRange(0, field.value.length);
      } else {
        byHand();
      }
    });
  });
}

// A link's graph is the core's to read and take; once it has (or the person
// said Нет, or the link was found damaged) the fragment leaves the address,
// so that a reload asks nothing again. During a run the link waits.
function openLinkFromAddress() {
  if (!core || !form || location.hash.length <= 1) return;
  const fragment = location.hash.slice(1);
  later(() => {
    if (location.hash.slice(1) !== fragment) return undefined;
    const size = core.lengthBytesUTF8(fragment) + 1;
    const copy = core._malloc(size);
    core.stringToUTF8(fragment, copy, size);
    return core.ccall('OpenLink', 'number', ['number', 'number'], [form, copy], { async: true })
      .then((taken) => {
        if (taken && location.hash.slice(1) === fragment) {
          history.replaceState(history.state, '', location.pathname + location.search);
        }
      });
  });
}

// ---- Start -----------------------------------------------------------------

const page = {
  isDown, change, setFormEnabled, setTimer, stopTimer, showPicture, stored, store, download,
  text: (id) => byId(id).value,
  setRunKeys: (live, pages) => { runKeys = { live, pages }; },
  message: (caption, text) => { message = { caption, text }; },
  dialog: (kind, caption, text) => showDialog(kind, caption, text),
};

createGrafwalk({ page }).then((module) => {
  core = module;
  buildForm(JSON.parse(core.UTF8ToString(core._FormTable())));
  form = core._FormCreate();
  const factor = core._StartZoom(form, ...room());
  if (factor !== 1) layOut(factor);
  document.documentElement.dataset.zoom = String(factor);
  listenToMouse();
  listenToControls();
  listenToMenu();
  listenToMenuKeys();
  byId('open').disabled = false;
  byId('save').disabled = false;
  document.documentElement.dataset.ready = 'true';
  ask('FormShow');
  openLinkFromAddress();
  addEventListener('hashchange', openLinkFromAddress);
}, showFailure);
