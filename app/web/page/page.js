// The page's side of the web build: checks WebGL2, shows the download and compile progress, mounts
// the persistent storage, waits for the first tap (which starts sound and full screen), then runs the
// game with the options of the query string `args`; the game's output goes to the console line by line.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const tap = document.getElementById('tap');
  const play = document.getElementById('play');
  const storageDir = '/home/web_user/.local/share/marvask';

  // The game's own options that a page address may carry: flags, and options with a plain value
  // (numbers, words, x,y,w,h). Anything naming a file or folder stays out.
  const flags = new Set(['--autoplay', '--offline', '--bench', '--fullscreen']);
  const valued = {
    '--robot': /^[0-9]{1,4}$/, '--frames': /^[0-9]{1,9}$/, '--seconds': /^[0-9]{1,6}(\.[0-9]+)?$/,
    '--fixed-dt': /^0?\.[0-9]{1,6}$/, '--seed': /^[0-9]{1,10}$/, '--ads': /^(fill|nofill|offline)$/,
    '--safe-area': /^[0-9]{1,5}(,[0-9]{1,5}){3}$/,
  };
  function pageArgs() {
    const text = new URLSearchParams(location.search).get('args');
    if (!text) return [];
    const words = text.split(/\s+/).filter((w) => w.length > 0);
    const out = [];
    for (let i = 0; i < words.length; ++i) {
      const w = words[i];
      if (flags.has(w)) {
        out.push(w);
      } else if (valued[w] && i + 1 < words.length && valued[w].test(words[i + 1])) {
        out.push(w, words[++i]);
      } else {
        console.error('page: option ' + JSON.stringify(w) + ' is not accepted from the page address');
      }
    }
    return out;
  }

  function showNoWebGL2() {
    loading.hidden = true;
    const box = document.getElementById('nogl');
    box.hidden = false;
    fetch('Terms.json').then((r) => r.json()).then((terms) => {
      const term = terms.terms.WebNeedsWebGL2;
      const korean = document.createElement('p');
      korean.textContent = term.Korean;
      const english = document.createElement('p');
      english.textContent = term.English;
      box.append(korean, english);
    }).catch(() => {});
    console.log('page: WebGL2 is not available');
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    showNoWebGL2();
    return;
  }

  // Safe-area insets of the page in device pixels (top, right, bottom, left).
  const insets = document.getElementById('insets');
  function safeInset(side) {
    const style = getComputedStyle(insets);
    const names = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
    return Math.round((parseFloat(style[names[side]]) || 0) * (window.devicePixelRatio || 1));
  }

  // The storage folder goes to IndexedDB after each commit of the preference store; a sync asked
  // for while one runs starts again when it ends, so the newest commit is always written last.
  let syncing = false;
  let again = false;
  let whenStored = [];
  // Resolves once every sync asked for so far has reached IndexedDB.
  function stored() {
    return syncing ? new Promise((resolve) => whenStored.push(resolve)) : Promise.resolve();
  }
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('page: saving to the browser storage failed: ' + error);
      window.marvaskSyncCount = (window.marvaskSyncCount || 0) + 1;
      if (again) {
        again = false;
        persist();
        return;
      }
      const waiting = whenStored;
      whenStored = [];
      waiting.forEach((resolve) => resolve());
    });
  }

  function progress(downloaded) {
    fill.style.width = Math.round(100 * Math.min(1, downloaded)) + '%';
  }

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    marvaskSafeInset: safeInset,
    marvaskPersistStorage: persist,
    setStatus: (text) => {
      // "Downloading data... (12/34)" while the content downloads.
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(0.9 * parseFloat(m[1]) / parseFloat(m[3]));
    },
    monitorRunDependencies: (left) => {
      if (left === 0) progress(1);
    },
    preRun: [() => {
      Module.FS.mkdirTree(storageDir);
      Module.FS.mount(Module.IDBFS, {}, storageDir);
      Module.addRunDependency('storage');
      Module.FS.syncfs(true, (error) => {
        if (error) console.error('page: reading the browser storage failed: ' + error);
        Module.removeRunDependency('storage');
      });
      // The navigation module (nav.js) loads beside the game and must be there before it starts.
      if (!window.marvaskNav) {
        Module.addRunDependency('navigation');
        window.addEventListener('marvask-nav-ready', () => Module.removeRunDependency('navigation'), { once: true });
      }
    }],
    onRuntimeInitialized: () => {
      progress(1);
      loading.hidden = true;
      tap.hidden = false;
      window.marvaskReady = true;
    },
    onExit: (code) => {
      console.log('exit ' + code);
      window.marvaskExitCode = code;
      if (transfer) transfer(code);
    },
    quit: (code) => {
      window.marvaskExitCode = code;
    },
  };

  function size() {
    return [Math.max(1, Math.round(window.innerWidth)), Math.max(1, Math.round(window.innerHeight))];
  }

  function start() {
    if (window.marvaskStarted) return;
    window.marvaskStarted = true;
    tap.hidden = true;
    const full = document.documentElement.requestFullscreen;
    if (full && !navigator.webdriver) full.call(document.documentElement).catch(() => {});
    const [w, h] = size();
    const args = ['--size', w + 'x' + h].concat(pageArgs());
    canvas.focus();
    // The canvas follows the window, at the device's pixel ratio, also after an orientation change.
    const resized = () => window.dispatchEvent(new Event('resize'));
    window.addEventListener('orientationchange', () => setTimeout(resized, 100));
    try {
      Module.callMain(args);
    } catch (e) {
      if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
    }
  }
  // Saving the progress to a file (a download) and loading it from one (a file picker): the program
  // runs once for it with --export-save or --import-save, then the page starts anew.
  const exportFile = '/tmp/marvask-progress.json';
  const importFile = '/tmp/marvask-import.json';
  let transfer = null;
  function runOnce(args, then) {
    if (window.marvaskStarted) return;
    window.marvaskStarted = true;
    tap.hidden = true;
    loading.hidden = false;
    transfer = then;
    try {
      Module.callMain(args);
    } catch (e) {
      if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
    }
  }
  const startAnew = () => location.reload();
  document.getElementById('export').addEventListener('click', () => runOnce(['--export-save', exportFile], (code) => {
    if (code === 0) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([Module.FS.readFile(exportFile)], { type: 'application/json' }));
      link.download = 'marvask-progress.json';
      document.body.appendChild(link);
      link.click();
      window.marvaskExported = true;
    }
    setTimeout(startAnew, 1000);
  }));
  const picker = document.getElementById('picker');
  document.getElementById('import').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    if (!file) return;
    Module.FS.writeFile(importFile, new Uint8Array(await file.arrayBuffer()));
    // The imported progress is in the store once the run ends; the page waits for it to be stored.
    runOnce(['--import-save', importFile], (code) => {
      window.marvaskImported = code === 0;
      stored().then(startAnew);
    });
  });

  play.addEventListener('click', start);
  play.addEventListener('touchend', (e) => {
    e.preventDefault();
    start();
  });

  // Every file the page needs is kept by the service worker, so the game starts offline next time.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.log('page: no service worker: ' + e));
  }

  const script = document.createElement('script');
  script.src = 'marvask.js';
  document.body.appendChild(script);
})();
