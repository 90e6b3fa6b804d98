// The web build's browser test: serves build-web/www on 127.0.0.1 and drives the page in Debian's
// headless chromium (software WebGL2): the loading bar and the "tap to play" screen, the automated
// play of every robot to its stage clear and home, one reload that keeps the progress, a tap-only
// road through the intro and the hub, pictures at a tablet's and a phone's size, and frame figures.
//   node tests/web/run.mjs [www folder] [--robot N ...]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const argv = process.argv.slice(2);
const www = path.resolve(argv.find((a) => !a.startsWith('--') && !/^\d+$/.test(a)) || 'build-web/www');
const onlyRobots = argv.flatMap((a, i) => (a === '--robot' ? [Number(argv[i + 1])] : []));
const robots = onlyRobots.length ? onlyRobots : [1, 2, 3, 4, 5, 6, 7, 8];
const out = path.resolve(process.env.MARVASK_WEB_OUT || path.join(path.dirname(www), 'test-output'));
fs.mkdirSync(out, { recursive: true });
const results = [];
const figures = {};

function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// The page's server on a free port; `slow` sends the packed content at that many bytes a second.
function serve(slow = 0) {
  return new Promise((resolve, reject) => {
    const here = path.dirname(new URL(import.meta.url).pathname);
    const server = spawn('python3', [path.join(here, '../../scripts/web-serve.py'), www, '0'],
      { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, MARVASK_WEB_SLOW: String(slow) } });
    server.stdout.on('data', (d) => {
      const m = /127\.0\.0\.1:(\d+)/.exec(String(d));
      if (m) resolve({ server, base: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error('server stopped: ' + code)));
  });
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marvask-web-'));
const { server, base } = await serve();
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
});

// A page that keeps its console lines; `lines` grows as the game prints.
async function open(url, { width = 1280, height = 720, touch = false, scale = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch, isLandscape: true });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  const started = Date.now();
  await page.goto(base + url);
  return { page, lines, started };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function waitFor(fn, what, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}
const waitLine = (s, re, timeout) => waitFor(() => s.lines.find((l) => re.test(l)), String(re), timeout);
const exitCode = (s) => s.page.evaluate(() => window.marvaskExitCode);
async function tapPlay(s) {
  await s.page.waitForFunction(() => window.marvaskReady === true, { timeout: 120000 });
  await s.page.click('#play');
}
async function shot(s, name) {
  const file = path.join(out, name + '.png');
  await s.page.screenshot({ path: file });
  return file;
}

// Frame times of the page for `ms` milliseconds, from the browser's animation frames: the median
// and the share of frames over 16.7 ms.
async function frameStats(s, ms) {
  return s.page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    let last = 0;
    const end = performance.now() + ms;
    function frame(t) {
      if (last) times.push(t - last);
      last = t;
      if (t < end) return requestAnimationFrame(frame);
      times.sort((a, b) => a - b);
      const median = times.length ? times[Math.floor(times.length / 2)] : 0;
      const over = times.length ? times.filter((x) => x > 16.7).length / times.length : 0;
      resolve({ frames: times.length, medianMs: Math.round(median * 10) / 10, over16_7: Math.round(over * 1000) / 1000 });
    }
    requestAnimationFrame(frame);
  }), ms);
}

async function attempt(name, body) {
  try {
    await body();
  } catch (e) {
    check(name, false, e.message);
  }
}

// 1. The loading bar mid-way (the content sent slowly, from a second server) and the "tap to play" screen.
await attempt('loading bar and tap to play', async () => {
  const slow = await serve(4 * 1024 * 1024);
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  try {
    await page.goto(slow.base + 'index.html');
    const s = { page, lines: [] };
    const width = await waitFor(async () => {
      const w = await page.evaluate(() => parseFloat(document.getElementById('fill').style.width) || 0);
      return w >= 25 && w <= 80 ? w : 0;
    }, 'the loading bar mid-way', 60000);
    figures.loadingShot = await shot(s, 'page-loading');
    await page.waitForFunction(() => window.marvaskReady === true, { timeout: 120000 });
    figures.tapShot = await shot(s, 'page-tap-to-play');
    check('loading bar and tap to play', width > 0, `bar at ${width} %`);
  } finally {
    await page.close();
    slow.server.kill();
  }
});

// 2. The time from opening the page to the first interactive intro frame.
await attempt('first intro frame', async () => {
  const s = await open('index.html');
  await tapPlay(s);
  await waitLine(s, /^web: first frame/, 60000);
  figures.firstIntroFrameSeconds = (Date.now() - s.started) / 1000;
  await shot(s, 'scene-intro');
  figures.introFrames = await frameStats(s, 5000);
  check('first intro frame', true, `${figures.firstIntroFrameSeconds.toFixed(1)} s`);
  await s.page.close();
});

// 3. The automated play of each robot through its stage to "stage clear" and home.
for (const robot of robots) {
  await attempt(`autoplay robot ${robot}`, async () => {
    const s = await open(`index.html?args=--autoplay+--robot+${robot}+--bench`);
    await tapPlay(s);
    if (robot === robots[0]) {
      await waitLine(s, /autoplay: hub: arrived/, 120000);
      await shot(s, 'scene-hub');
      await waitLine(s, /autoplay: assembly: .* on the stand/, 120000);
      figures.assemblyFrames = await frameStats(s, 3000);
      await shot(s, 'scene-assembly');
    }
    await waitFor(async () => (await exitCode(s)) !== undefined || s.lines.some((l) => /abort|pageerror/i.test(l)),
      'the end of the automated play', 600000);
    const code = await exitCode(s);
    const clear = s.lines.some((l) => /autoplay: play: .* stage clear/.test(l));
    const home = s.lines.some((l) => /autoplay: .*home/.test(l));
    fs.writeFileSync(path.join(out, `autoplay-robot${robot}.log`), s.lines.join('\n') + '\n');
    await shot(s, `autoplay-robot${robot}-end`);
    figures[`robot${robot}`] = s.lines.filter((l) => /^bench:/.test(l));
    check(`autoplay robot ${robot}`, code === 0 && clear && home, `exit ${code}, stage clear ${clear}, home ${home}`);
    await s.page.close();
  });
}

// 4. The progress survives a reload, and a page closed in the middle of a save: robot 1's
// assembly (played above, or now) is still in the store read back from the browser's storage.
const prefsFile = '/home/web_user/.local/share/marvask/prefs.sqlite';
const storedText = (s) => s.page.evaluate((file) => {
  try {
    return new TextDecoder('latin1').decode(window.Module.FS.readFile(file));
  } catch (e) {
    return '';
  }
}, prefsFile);
const hasRobot1 = (text) => /"characters":\[\{"id":1\b/.test(text);
await attempt('reload keeps the progress', async () => {
  const s = await open('index.html?args=--autoplay+--robot+1');
  await tapPlay(s);
  await waitLine(s, /autoplay: assembly: play tapped/, 300000);
  const syncs = await s.page.evaluate(() => window.marvaskSyncCount || 0);
  const before = hasRobot1(await storedText(s));
  s.lines.length = 0;
  await s.page.reload();
  await s.page.waitForFunction(() => window.marvaskReady === true, { timeout: 120000 });
  await s.page.click('#play');
  await waitLine(s, /^web: first frame/, 60000);
  const after = hasRobot1(await storedText(s));
  check('reload keeps the progress', before && after, `before ${before}, after ${after}, syncs ${syncs}`);
  // A save started and the tab closed at once; the next visit opens the store whole.
  await s.page.evaluate(() => window.Module.marvaskPersistStorage());
  await s.page.close();
  const t = await open('index.html');
  await tapPlay(t);
  await waitLine(t, /^web: first frame/, 60000);
  const unusable = t.lines.some((l) => /cannot be used|Cannot set up preferences/.test(l));
  const kept = hasRobot1(await storedText(t));
  check('a page closed during a save keeps the store', kept && !unusable, `kept ${kept}, store refused ${unusable}`);
  await t.page.close();
});

// 5. A tap-only road through the intro and the hub (touch events only).
await attempt('tap-only road', async () => {
  const s = await open('index.html', { width: 1024, height: 768, touch: true });
  await s.page.waitForFunction(() => window.marvaskReady === true, { timeout: 120000 });
  await s.page.tap('#play');
  await waitLine(s, /^web: first frame/, 60000);
  await sleep(1500);
  // The intro's start button (0.70, 0.54 of the screen).
  await s.page.touchscreen.tap(Math.round(1024 * 0.70), Math.round(768 * 0.54));
  await waitLine(s, /Intro: loading SelectScene/, 60000);
  await sleep(3000);
  await shot(s, 'scene-hub-touch');
  figures.hubFrames = await frameStats(s, 5000);
  check('tap-only road', true);
  await s.page.close();
});

// 8. The canvas follows a resize at the device's pixel ratio, and the game's exit code reaches the page.
await attempt('resize and exit code', async () => {
  const s = await open('index.html?args=--seconds+6', { width: 1024, height: 768, scale: 2 });
  await tapPlay(s);
  await waitLine(s, /^web: first frame/, 60000);
  await s.page.setViewport({ width: 900, height: 600, deviceScaleFactor: 2 });
  const size = await waitFor(() => s.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width === 1800 && c.height === 1200 ? `${c.width}x${c.height}` : '';
  }), 'the canvas at 1800x1200', 10000).catch(() => '');
  await waitFor(async () => (await exitCode(s)) !== undefined, 'the end of the run', 60000);
  const code = await exitCode(s);
  const logged = s.lines.includes('exit 0');
  check('resize and exit code', size !== '' && code === 0 && logged, `canvas ${size || 'not resized'}, exit ${code}`);
  await s.page.close();
});

// 7. A browser without WebGL2 gets the message in both languages instead of the game.
await attempt('no WebGL2 message', async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(base + 'index.html');
  await page.waitForFunction(() => document.querySelectorAll('#nogl p').length === 2, { timeout: 30000 });
  const texts = await page.evaluate(() => [...document.querySelectorAll('#nogl p')].map((p) => p.textContent));
  await shot({ page }, 'page-no-webgl2');
  check('no WebGL2 message', texts.length === 2 && texts.every((t) => t.length > 10), texts.join(' / '));
  await page.close();
});

// 6. Pictures at a tablet's and a phone's size in landscape.
for (const [name, w, h, scale] of [['tablet-2048x1536', 1024, 768, 2], ['phone-2340x1080', 780, 360, 3]]) {
  await attempt(`picture ${name}`, async () => {
    const s = await open('index.html', { width: w, height: h, scale });
    await tapPlay(s);
    await waitLine(s, /^web: first frame/, 60000);
    await sleep(2000);
    await shot(s, `page-${name}`);
    check(`picture ${name}`, true);
    await s.page.close();
  });
}

await browser.close();
server.kill();
fs.rmSync(profile, { recursive: true, force: true });
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
const failed = results.filter((r) => !r.ok).length;
console.log(`web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
