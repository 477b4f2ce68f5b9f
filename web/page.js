// The page around the demo's module: loads it with its progress shown, creates it with the
// settings of the query string, paints its frames on animation frames at the exact device pixels
// of the screen's box, hands it the keyboard (while the picture has the focus), the on-screen keys
// and the break control, resumes its waits, saves screenshots and recordings, and says how it
// ended. window.dromb shows the page's state to tests and to the curious.
import { CanvasRecorder } from './recorder.js';
import { download, downloadedWithin } from './download.js';
import { endWords } from './end_words.js';
import { canEncodeIndexedPng, encodeIndexedPng } from './indexed_png.js';
import { modifierBits, routeKey, WaitingInput } from './page_keys.js';
import { loadScript, moduleInstantiator } from './program_loader.js';
import { Height, makePainter, Width } from './screen_painter.js';
import { wantsTouchKeys, wireTouchKeys } from './touch_keys.js';

// The bits of dromb_key_down's answer (web_front_end.cpp).
const KeyTaken = 1;
const KeyToggleFullscreen = 2;
const KeyQueued = 4;
// The query string's settings and the program's names for them.
const QuerySettings = { speed: 'DROMB_SPEED', seed: 'DROMB_SEED', script: 'DROMB_SCRIPT' };
// A window that loses the focus this soon after a download has lost it to the download list.
const DownloadFocusWindow = 3000;
// This build's folder, where the program's files are: the one this script came from.
const BuildFolder = new URL('./', import.meta.url);
const ThisBuild = BuildFolder.pathname.split('/').filter(Boolean).pop();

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
const againButton = element('again');
const touchKeys = element('touch-keys');
const progress = element('loading-progress');

const painter = makePainter(element('screen'), query.get('renderer') ?? 'auto');
const canvas = painter.canvas;

const dromb = {
  state: 'loading',  // loading, running, waiting for a key, ended, failed
  exitCode: null,
  firstKeyWaitAt: null,  // performance.now() when the program first waited for a key.
  framesPainted: 0,
  renderer: painter.name,  // 'webgl' or '2d'
  layout: null,            // { width, height } of the drawing buffer in device pixels, { upscale, smooth }.
  offline: false,          // The service worker keeps the page for visits without a network.
  canvasPixels,
  restart,
};
window.dromb = dromb;

let program = null;     // The running module, or null.
let wakeSleep = null;   // Resumes the program's current wait, while it waits.
let framePending = false;
let lastFrame = null;   // The frame the painter shows, for a recording that starts later.
let lastError = '';     // The program's last line on its error output.
let waitedThisRun = false;
let settingsOfRun = {};
let usualSettingsNext = false;  // Start again leaves out the query's settings: they stopped the start.
let recording = null;   // { painter } of the screen-sized canvas being recorded.
const waiting = new WaitingInput();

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
  recording?.painter.draw();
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
// otherwise compete with the module's own loading. A build kept later than this page's is
// announced: reloading shows it.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || dromb.offline) return;
  const hadWorker = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('message', (event) => {
    if (hadWorker && event.data?.kept && event.data.kept !== ThisBuild) element('update').hidden = false;
  });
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
    recording?.painter.freeze();
    canvas.classList.add('closed');
  },
  status(text) {
    statusLine.textContent = text;
  },
  drawsIndices() {
    return painter.drawsIndices;
  },
  present(frame) {
    lastFrame = frame;
    painter.take(frame);
    recording?.painter.take(frame);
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
      waitedThisRun = true;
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

// A key as the module's keyboard takes it; the answer's bits say what the page does with it.
function sendKey({ code, key, modifiers, repeat }) {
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

function sendBreak() {
  if (!program) return;
  program._dromb_break();
  inputQueued();
}

// A key or the break request for the program: now, or once it has started.
function deliver(action) {
  if (action.break) sendBreak();
  else sendKey(action);
}

function toProgram(action) {
  if (program) deliver(action);
  else if (dromb.state === 'loading') waiting.keep(action);
}

function focusKind() {
  const focused = document.activeElement;
  if (!focused || focused === document.body || focused === document.documentElement) return 'nothing';
  if (focused === canvas) return 'picture';
  if (help.contains(focused) && focused.tagName !== 'BUTTON') return 'help';
  return 'control';
}

function focusPicture() {
  canvas.focus({ preventScroll: true, focusVisible: false });
}

function onKeyDown(event) {
  if (event.isComposing) return;
  switch (routeKey(event.key, focusKind(), !help.hidden)) {
    case 'close help':
      event.preventDefault();
      setHelpOpen(false);
      focusPicture();
      return;
    case 'to picture':
      event.preventDefault();
      focusPicture();
      return;
    case 'page':
      return;
    default:
      break;
  }
  const action = { code: event.code, key: event.key, modifiers: modifierBits(event), repeat: event.repeat };
  if (program) {
    if (sendKey(action) & KeyTaken) event.preventDefault();
  } else if (dromb.state === 'loading') {
    waiting.keep(action);
    // Kept for the program, as it would take them; the browser keeps its own shortcuts.
    if (!event.ctrlKey && !event.altKey && !event.metaKey) event.preventDefault();
  }
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen().then(() => {
      // A phone held upright shows the picture larger on its side, where the browser allows it.
      if (wantsTouchKeys()) screen.orientation?.lock?.('landscape').catch(() => {});
    }).catch(() => {});
  }
}

// The drawing buffer takes exactly the device pixels of the box the style gives the screen, so
// that the browser shows it unscaled and the sharp rule's blocks stay whole.
function layOut(width, height) {
  painter.setSize(width, height);
  const { upscale, smooth } = painter.steps;
  dromb.layout = { width: canvas.width, height: canvas.height, upscale, smooth };
  framePending = true;
  paint();
}

function watchLayout() {
  const observer = new ResizeObserver(([entry]) => {
    // The box's own count of device pixels where the browser gives one that fits its CSS size
    // times the pixel ratio (with an emulated ratio it gives CSS pixels), else the pixels between
    // its edges, each put on the device pixel nearest to it, as browsers draw a box.
    const ratio = window.devicePixelRatio || 1;
    const place = canvas.getBoundingClientRect();
    const box = entry.devicePixelContentBoxSize?.[0];
    const fits = box && Math.abs(box.inlineSize - place.width * ratio) <= 1 && Math.abs(box.blockSize - place.height * ratio) <= 1;
    const snapped = (from, to) => Math.round(to * ratio) - Math.round(from * ratio);
    const width = fits ? box.inlineSize : snapped(place.left, place.right);
    const height = fits ? box.blockSize : snapped(place.top, place.bottom);
    if (width > 0 && height > 0) layOut(width, height);
  });
  try {
    observer.observe(canvas, { box: 'device-pixel-content-box' });
  } catch {
    observer.observe(canvas);  // A browser without that box: the CSS size times the pixel ratio.
  }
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
  const hadFocus = ['picture', 'nothing'].includes(focusKind());
  program = null;
  wakeSleep = null;
  waiting.clear();
  if (recorder.recording) recorder.stop();
  setState(state);
  // A start that a setting of the query string stopped is tried again without them.
  usualSettingsNext = !waitedThisRun && dromb.exitCode === 2 && Object.keys(settingsOfRun).length > 0;
  againButton.textContent = usualSettingsNext ? 'Start with the usual settings' : 'Start again';
  element('ended-text').textContent = text;
  element('ended-code').textContent = detail;
  ended.hidden = false;
  element('announce').textContent = `${text} ${detail}`;
  if (hadFocus) againButton.focus({ focusVisible: true });
}

function start() {
  ended.hidden = true;
  consoleText.textContent = '';
  statusLine.textContent = '';
  lastError = '';
  waitedThisRun = false;
  dromb.exitCode = null;
  settingsOfRun = usualSettingsNext ? {} : settingsFromQuery();
  setState('loading');
  const failed = (error) => finish('failed', 'The demo could not start.', String(error?.message ?? error));
  const module = {
    page,
    settings: settingsOfRun,
    print: show,
    printErr: showError,
    instantiateWasm: moduleInstantiator(new URL('dromb-demo.wasm', BuildFolder).href,
      (bytes) => { progress.value = bytes; }, failed),
    // main() starts right after this: the keyboard is the module's from here on, and what was
    // typed while it loaded reaches it first, in order.
    onRuntimeInitialized() {
      program = module;
      setState('running');
      waiting.flush(deliver);
    },
    onExit(code) {
      dromb.exitCode = code;
      finish('ended', endWords(code, lastError), `exit code ${code}`);
    },
    onAbort(what) {
      finish('failed', 'The demo failed.', String(what));
    },
  };
  loadScript(new URL('dromb-demo.js', BuildFolder).href)
    .then(() => createDromb(module))
    .catch(failed);
}

// Only once the last run has ended: one program at a time.
function restart() {
  if (dromb.state !== 'ended' && dromb.state !== 'failed') return;
  if (usualSettingsNext) {
    for (const name of Object.keys(QuerySettings)) query.delete(name);
    const search = query.toString();
    history.replaceState(null, '', location.pathname + (search ? `?${search}` : '') + location.hash);
  }
  start();
}

const recorder = new CanvasRecorder((isRecording) => {
  recordButton.textContent = isRecording ? 'Stop recording' : 'Record';
  recordButton.classList.toggle('on', isRecording);
  document.body.dataset.recording = isRecording ? 'yes' : 'no';
  if (!isRecording) recording = null;
});
if (!CanvasRecorder.supported()) {
  recordButton.disabled = true;
  recordButton.title = 'This browser cannot record the screen';
}

// The recording is of the screen at its own size, drawn by a painter of its own.
function startRecording() {
  const target = document.createElement('canvas');
  target.width = Width;
  target.height = Height;
  const own = makePainter(target, painter.name);
  own.setSize(Width, Height);
  const frame = program ? lastFrame : painter.frame;  // After the end, the painter's own copy.
  if (frame) own.take({ ...frame, top: 0, rows: Height });
  own.draw();
  recording = { painter: own };
  recorder.start(own.canvas);
}

function setHelpOpen(open) {
  help.hidden = !open;
  keysButton.setAttribute('aria-expanded', String(open));
}

// A click with the mouse gives the focus back to the picture, so that keys typed next reach the
// program; pressed from the keyboard (Enter, Space), a control keeps the focus.
function afterPress(event) {
  if (event.detail > 0) focusPicture();
}

function onPress(id, action) {
  element(id).addEventListener('click', (event) => {
    action();
    afterPress(event);
  });
}
onPress('break', () => toProgram({ break: true }));
onPress('fullscreen', toggleFullscreen);
onPress('again', () => {
  restart();
  focusPicture();
});
onPress('keys', () => setHelpOpen(help.hidden));
onPress('help-close', () => {
  setHelpOpen(false);
  if (help.contains(document.activeElement) || document.activeElement === document.body) focusPicture();
});
onPress('record', () => (recorder.recording ? recorder.stop() : startRecording()));
window.addEventListener('keydown', onKeyDown);
document.addEventListener('fullscreenchange', () => {
  fullKey.textContent = document.fullscreenElement ? 'Exit full' : 'Full';
});
// A click on the picture's room (not on a panel over it) gives the picture the focus.
picture.addEventListener('pointerdown', (event) => {
  if (event.target === picture || event.target === canvas) soon(focusPicture);
});
// Firefox opens its download list with the keyboard's focus: the page says how to get it back.
window.addEventListener('blur', () => {
  if (downloadedWithin(DownloadFocusWindow)) element('keyboard-lost').hidden = false;
});
window.addEventListener('focus', () => {
  element('keyboard-lost').hidden = true;
});

const fullKey = wireTouchKeys(touchKeys, {
  press: (code, key) => toProgram({ code, key, modifiers: 0, repeat: false }),
  sendBreak: () => toProgram({ break: true }),
  toggleFullscreen,
  tapped: (event) => {
    setHelpOpen(false);  // What the key does is in the picture, not behind the panel.
    afterPress(event);
  },
});

// { width, height, pixels }: the drawing buffer's R G B A pixels, rows from the top, in base64.
function canvasPixels() {
  const bytes = painter.pixels();
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return { width: canvas.width, height: canvas.height, pixels: btoa(text) };
}

watchLayout();
focusPicture();
start();
