// The page around the demo's module: creates it with the settings of the query string, paints
// its frames on animation frames, hands it the keyboard and the break control, resumes its waits,
// and says how it ended. window.dromb shows the page's state to tests and to the curious.
'use strict';

(function () {
  const Width = 800;
  const Height = 600;
  // The bits of dromb_key_down's answer (web_display.cpp).
  const KeyTaken = 1;
  const KeyToggleFullscreen = 2;
  const KeyQueued = 4;
  // The modifier bits it takes (page_keys.h).
  const Shift = 1, Ctrl = 2, Alt = 4, AltGraph = 8, Meta = 16;
  // The query string's settings and the program's names for them.
  const QuerySettings = { speed: 'BGI_SPEED', seed: 'BGI_SEED', script: 'BGI_SCRIPT' };

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  const image = context.createImageData(Width, Height);
  const statusLine = document.getElementById('status');
  const consoleText = document.getElementById('console');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');

  const dromb = {
    state: 'loading',  // loading, running, waiting for a key, ended, failed
    exitCode: null,
    firstKeyWaitAt: null,  // performance.now() when the program first waited for a key.
    framesPainted: 0,
    canvasPixels,
    restart,
  };
  window.dromb = dromb;

  let program = null;     // The running module, or null.
  let wakeSleep = null;   // Resumes the program's current wait, while it waits.
  let framePending = false;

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

  function paint() {
    if (!framePending) return;
    framePending = false;
    context.putImageData(image, 0, 0);
    ++dromb.framesPainted;
  }

  // What the module calls (web_display_library.js).
  const page = {
    open() {
      canvas.classList.remove('closed');
    },
    close() {
      canvas.classList.add('closed');
    },
    status(text) {
      statusLine.textContent = text;
    },
    present(rgba) {
      image.data.set(rgba);
      if (!framePending) requestAnimationFrame(paint);
      framePending = true;
    },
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
        if (dromb.firstKeyWaitAt === null) dromb.firstKeyWaitAt = performance.now();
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

  function onKeyDown(event) {
    if (!program || event.isComposing) return;
    const code = program.allocateUTF8(event.code);
    const key = program.allocateUTF8(event.key);
    const answer = program._dromb_key_down(code, key, modifierBits(event), event.repeat ? 1 : 0);
    program._free(code);
    program._free(key);
    if (answer & KeyTaken) event.preventDefault();
    if (answer & KeyToggleFullscreen) toggleFullscreen();
    if (answer & KeyQueued) inputQueued();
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

  // Whole device pixels per demo pixel where the room allows; smaller rooms, and fullscreen,
  // take the largest 4:3 size that fits, still unsmoothed.
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = stage.clientWidth;
    const roomHeight = stage.clientHeight;
    const factor = Math.floor(Math.min(roomWidth * ratio / Width, roomHeight * ratio / Height));
    let width, height;
    if (factor >= 1 && !document.fullscreenElement) {
      width = Width * factor / ratio;
      height = Height * factor / ratio;
    } else {
      width = Math.min(roomWidth, roomHeight * Width / Height);
      height = width * Height / Width;
    }
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }

  function settingsFromQuery() {
    const query = new URLSearchParams(location.search);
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

  function finish(state, text) {
    program = null;
    wakeSleep = null;
    setState(state);
    endedText.textContent = text;
    ended.hidden = false;
  }

  function start() {
    ended.hidden = true;
    consoleText.textContent = '';
    statusLine.textContent = '';
    dromb.exitCode = null;
    setState('loading');
    const module = {
      page,
      settings: settingsFromQuery(),
      print: show,
      printErr: show,
      // main() starts right after this, so the keyboard is the module's from here on.
      onRuntimeInitialized() {
        program = module;
        setState('running');
      },
      onExit(code) {
        dromb.exitCode = code;
        finish('ended', 'The program ended with exit code ' + code + '.');
      },
      onAbort(what) {
        finish('failed', 'The program failed: ' + what);
      },
    };
    createDromb(module).catch((error) => finish('failed', 'The program could not start: ' + error));
  }

  // Only once the last run has ended: one program at a time.
  function restart() {
    if (dromb.state === 'ended' || dromb.state === 'failed') start();
  }

  document.getElementById('break').addEventListener('click', (event) => {
    sendBreak();
    event.currentTarget.blur();
  });
  document.getElementById('fullscreen').addEventListener('click', (event) => {
    toggleFullscreen();
    event.currentTarget.blur();
  });
  document.getElementById('again').addEventListener('click', (event) => {
    event.currentTarget.blur();
    restart();
  });
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);

  function canvasPixels() {
    const bytes = context.getImageData(0, 0, Width, Height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  layOut();
  start();
})();
