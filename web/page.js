// The page around the demo's module: creates it with the settings of the query string, paints its
// frames on animation frames, hands it the keyboard, the on-screen keys and the break control,
// resumes its waits, saves screenshots and recordings, and says how it ended. window.dromb shows
// the page's state to tests and to the curious.
import { CanvasRecorder } from './recorder.js';
import { download } from './download.js';
import { endWords } from './end_words.js';
import { canEncodeIndexedPng, encodeIndexedPng } from './indexed_png.js';
import { choosePictureLayout } from './picture_layout.js';
import { Height, makePainter, Width } from './screen_painter.js';
import { buildTouchKeys, wantsTouchKeys } from './touch_keys.js';

// The bits of dromb_key_down's answer (web_front_end.cpp).
const KeyTaken = 1;
const KeyToggleFullscreen = 2;
const KeyQueued = 4;
// The modifier bits it takes (web_keys.h).
const Shift = 1, Ctrl = 2, Alt = 4, AltGraph = 8, Meta = 16;
// The query string's settings and the program's names for them.
const QuerySettings = { speed: 'DROMB_SPEED', seed: 'DROMB_SEED', script: 'DROMB_SCRIPT' };

const query = new URLSearchParams(location.search);
const element = (id) => document.getElementById(id);
const picture = element('picture');
const stage = element('stage');
const statusLine = element('status');
const consoleText = element('console');
const ended = element('ended');
const help = element('help');
const keysButton = element('keys');
const recordButton = element('record');
const touchKeys = element('touch-keys');

const painter = makePainter(element('screen'), query.get('renderer') ?? 'auto');
const canvas = painter.canvas;

const dromb = {
  state: 'loading',  // loading, running, waiting for a key, ended, failed
  exitCode: null,
  firstKeyWaitAt: null,  // performance.now() when the program first waited for a key.
  framesPainted: 0,
  renderer: painter.name,  // 'webgl' or '2d'
  layout: null,            // { mode: 'whole' or 'sharp', scale, width, height } in CSS pixels.
  offline: false,          // The service worker keeps the page for visits without a network.
  canvasPixels,
  restart,
};
window.dromb = dromb;

let program = null;     // The running module, or null.
let wakeSleep = null;   // Resumes the program's current wait, while it waits.
let framePending = false;
let lastError = '';     // The program's last line on its error output.

// A turn of the event loop, without the clamping of nested timers.
const turns = new MessageChannel();
const turnQueue = [];
turns.port1.onmessage = () => turnQueue.shift()();
function soon(callback) {
  turnQueue.push(callback);
  turns.port2.postMessage(0);
}

function setState(state) {
  if (dromb.state === state) return;  // The waits set it many times a second.
  dromb.state = state;
  document.body.dataset.state = state;
}

// At most once per animation frame, and only after a frame with a change came.
function paint() {
  if (!framePending) return;
  framePending = false;
  painter.draw();
  ++dromb.framesPainted;
}

function schedulePaint() {
  if (!framePending) requestAnimationFrame(paint);
  framePending = true;
}

// Downloads the screen as an indexed PNG; false when this browser cannot encode one.
function savePng(name, indices, palette) {
  if (!canEncodeIndexedPng()) return false;
  const screen = indices.slice();  // The program draws on into the same memory.
  const colours = palette.slice();
  encodeIndexedPng(Width, Height, screen, colours).then((blob) => download(blob, name))
    .catch((error) => show(`dromb-demo: cannot save ${name}: ${error.message}`));
  return true;
}

// Has the service worker keep the page's files, once the program has started: its fetches would
// otherwise compete with the module's own loading.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || dromb.offline) return;
  navigator.serviceWorker.register('service_worker.js')
    .then(() => navigator.serviceWorker.ready)
    .then(() => {
      dromb.offline = true;
      element('offline').textContent = 'works offline';
      element('help-offline').hidden = false;
    })
    .catch(() => {});  // Served from a file or an insecure address: the page works, online only.
}

// What the module calls (web_front_end_library.js).
const page = {
  open() {
    canvas.classList.remove('closed');
  },
  close() {
    paint();
    painter.freeze();  // The module's memory goes with the program; its last picture stays.
    canvas.classList.add('closed');
  },
  status(text) {
    statusLine.textContent = text;
  },
  drawsIndices() {
    return painter.drawsIndices;
  },
  present(frame) {
    painter.take(frame);
    schedulePaint();
  },
  savePng,
  sleep(milliseconds, forKey, resume) {
    let done = false;
    const wake = () => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      wakeSleep = null;
      if (program) resume();
    };
    const timer = setTimeout(wake, milliseconds);
    wakeSleep = wake;
    if (forKey) {
      paint();  // What the program waits over is on the canvas before anyone looks.
      if (dromb.firstKeyWaitAt === null) {
        dromb.firstKeyWaitAt = performance.now();
        keepForOffline();
      }
      setState('waiting for a key');
    } else {
      setState('running');
    }
  },
  yieldTurn(resume) {
    soon(() => {
      if (program) resume();
    });
  },
};

// Input for the program: it is taken at once and the program's wait ends on the next turn.
function inputQueued() {
  setState('running');
  if (wakeSleep) soon(wakeSleep);
}

function modifierBits(event) {
  return (event.shiftKey ? Shift : 0) | (event.ctrlKey ? Ctrl : 0) | (event.altKey ? Alt : 0) |
    (event.getModifierState('AltGraph') ? AltGraph : 0) | (event.metaKey ? Meta : 0);
}

// A key as the module's keyboard takes it; the answer's bits say what the page does with it.
function sendKey(code, key, modifiers, repeat) {
  if (!program) return 0;
  const codeText = program.allocateUTF8(code);
  const keyText = program.allocateUTF8(key);
  const answer = program._dromb_key_down(codeText, keyText, modifiers, repeat ? 1 : 0);
  program._free(codeText);
  program._free(keyText);
  if (answer & KeyToggleFullscreen) toggleFullscreen();
  if (answer & KeyQueued) inputQueued();
  return answer;
}

function onKeyDown(event) {
  if (!program || event.isComposing) return;
  if (sendKey(event.code, event.key, modifierBits(event), event.repeat) & KeyTaken) event.preventDefault();
}

function sendBreak() {
  if (!program) return;
  program._dromb_break();
  inputQueued();
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

// The canvas holds each demo pixel as a whole block of device pixels (nearest neighbour); the
// browser shows it at its own size, or scales it smoothly the last step to the room's size.
function layOut() {
  const layout = choosePictureLayout(picture.clientWidth, picture.clientHeight, window.devicePixelRatio || 1,
    Boolean(document.fullscreenElement));
  painter.setScale(layout.scale);
  canvas.style.width = layout.width + 'px';
  canvas.style.height = layout.height + 'px';
  canvas.classList.toggle('sharp', layout.mode === 'sharp');
  dromb.layout = layout;
  framePending = true;
  paint();
}

function settingsFromQuery() {
  const settings = {};
  for (const [name, setting] of Object.entries(QuerySettings)) {
    if (query.has(name)) settings[setting] = query.get(name);
  }
  return settings;
}

function show(line) {
  consoleText.textContent += line + '\n';
  consoleText.scrollTop = consoleText.scrollHeight;
}

function showError(line) {
  show(line);
  if (line.trim() !== '') lastError = line.replace(/^dromb-demo: /, '');
}

function finish(state, text, detail) {
  program = null;
  wakeSleep = null;
  if (recorder.recording) recorder.stop();
  setState(state);
  element('ended-text').textContent = text;
  element('ended-code').textContent = detail;
  ended.hidden = false;
}

function start() {
  ended.hidden = true;
  consoleText.textContent = '';
  statusLine.textContent = '';
  lastError = '';
  dromb.exitCode = null;
  setState('loading');
  const module = {
    page,
    settings: settingsFromQuery(),
    print: show,
    printErr: showError,
    // main() starts right after this, so the keyboard is the module's from here on.
    onRuntimeInitialized() {
      program = module;
      setState('running');
    },
    onExit(code) {
      dromb.exitCode = code;
      finish('ended', endWords(code, lastError), `exit code ${code}`);
    },
    onAbort(what) {
      finish('failed', 'The demo failed.', String(what));
    },
  };
  createDromb(module).catch((error) => finish('failed', 'The demo could not start.', String(error)));
}

// Only once the last run has ended: one program at a time.
function restart() {
  if (dromb.state === 'ended' || dromb.state === 'failed') start();
}

const recorder = new CanvasRecorder((recording) => {
  recordButton.textContent = recording ? 'Stop recording' : 'Record';
  recordButton.classList.toggle('on', recording);
  document.body.dataset.recording = recording ? 'yes' : 'no';
});
if (!CanvasRecorder.supported()) {
  recordButton.disabled = true;
  recordButton.title = 'This browser cannot record the screen';
}

function setHelpOpen(open) {
  help.hidden = !open;
  keysButton.setAttribute('aria-expanded', String(open));
}

// Buttons give the focus straight back, so that keys typed after a click reach the program.
function onClick(id, action) {
  element(id).addEventListener('click', (event) => {
    event.currentTarget.blur();
    action();
  });
}
onClick('break', sendBreak);
onClick('fullscreen', toggleFullscreen);
onClick('again', restart);
onClick('keys', () => setHelpOpen(help.hidden));
onClick('help-close', () => setHelpOpen(false));
onClick('record', () => (recorder.recording ? recorder.stop() : recorder.start(canvas)));
window.addEventListener('keydown', onKeyDown);
window.addEventListener('resize', layOut);
document.addEventListener('fullscreenchange', layOut);

if (wantsTouchKeys()) {
  buildTouchKeys(touchKeys, (code, key) => sendKey(code, key, 0, false), sendBreak);
  touchKeys.hidden = false;
}

function canvasPixels() {
  const bytes = painter.pixels();
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

layOut();
start();
