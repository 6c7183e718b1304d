// Plays the web build in headless Chromium, the way a phone would reach it:
//   1. game files that do not load, or no WebGL 2, show an error text on the page, and
//      the wasm compiles while it downloads (the server gives its type);
//   2. the page shows level 1 ready, with the canvas at the device's pixel ratio (also
//      after turning the phone);
//   3. dragging through real touch events starts play and steers the hole until it
//      swallows something, and the page keeps the touches from the browser (no scrolling
//      or zooming);
//   4. the bot (?arg=--autoplay) wins level 1, and after a reload the stored level
//      (IndexedDB) shows level 2;
//   5. a screenshot of the running game is saved and must not be blank;
//   6. a link's options beyond the bot, its levels and seed and the benchmark are refused
//      with a line on the page, by the page and again by the game;
//   7. the page is cross-origin isolated, and a second tab says the game is open elsewhere,
//      loads nothing, and the first plays on (also where the browser has no Web Locks);
//   8. as an app (app_checks.mjs): the manifest and icons, the offline worker, the bot's win
//      with the network cut, a new build replacing the offline copy whole, the safe area,
//      vibrations and the haptics switch, a hidden page pausing, and a tab closed right
//      after a win and after a loss losing nothing.
// Run by browser_test.sh, which installs playwright-core and cleans up after a crash.
// The helpers are shared with bench.mjs.
import { createRequire } from 'node:module';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { checkHaptics, checkHiddenPause, checkInstallable, checkKeptOnClose, checkSafeArea, checkUpdate } from './app_checks.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '..', '..');

export class Failure extends Error {}

// Where the built page, its server and the drivers' node modules are, unless told.
export const defaultPaths = {
  app: path.join(sourceDir, 'build/web/app'),
  serve: path.join(sourceDir, 'web/serve.py'),
  nodeModules: path.join(sourceDir, 'build/web-node'),
};

export function parseArgs(argv, defaults) {
  const opts = { ...defaults };
  for (let i = 0; i < argv.length; i++) {
    const m = /^--([a-z-]+)$/.exec(argv[i]);
    if (!m || i + 1 >= argv.length) throw new Failure(`bad argument ${argv[i]}`);
    opts[m[1].replace(/-([a-z])/g, (_, c) => c.toUpperCase())] = argv[++i];
  }
  return opts;
}

export function loadPlaywright(nodeDir) {
  const require = createRequire(path.join(path.resolve(nodeDir), 'package.json'));
  try {
    return require('playwright-core');
  } catch (e) {
    throw new Failure(`playwright-core is not installed in ${nodeDir} (browser_test.sh runs npm ci there)`);
  }
}

// Every process started here is written to the pid file, so the calling script can end it
// even if this one dies.
const started = [];
let pidFile = null;
let current = null;  // the browser, closed by stopAll
let lastPage = null;  // shown in a screenshot when the test fails
let outDir = path.join(sourceDir, 'build/web-test');
export function recordPids(file) { pidFile = file; }
function remember(kind, pid) {
  started.push({ kind, pid });
  if (pidFile) fs.appendFileSync(pidFile, `${kind} ${pid}\n`);
}

export async function startServer(serveScript, appDir) {
  const proc = spawn('python3', [serveScript, appDir, '--port', '0'],
                     { stdio: ['ignore', 'pipe', 'pipe'] });
  remember('server', proc.pid);
  let err = '';
  proc.stderr.on('data', (d) => { err += d; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Failure('serve.py printed no address within 10 s')), 10000);
    proc.stdout.on('data', (d) => {
      out += d;
      const m = /^serving (http:\/\/\S+\/)\n/.exec(out);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Failure(`serve.py exited (${code}) before serving: ${err.trim()}`));
    });
  });
  return { url, proc };
}

export function chromiumPath() {
  if (process.env.GOBBLE_CHROMIUM) return process.env.GOBBLE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, 'chromium');
    if (dir && fs.existsSync(p)) return p;
  }
  throw new Failure('chromium not found on PATH (install Debian\'s chromium, or set GOBBLE_CHROMIUM)');
}

export async function launchBrowser(pw) {
  const browser = await pw.chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic',
    ],
  });
  const proc = browser.process && browser.process();
  if (proc) remember('browser', proc.pid);
  current = browser;
  return browser;
}

// A phone-sized page: 360x640 CSS pixels at pixel ratio 2, touch, mobile viewport rules.
export async function phonePage(browser, size = { width: 360, height: 640 }, dpr = 2) {
  const context = await browser.newContext({
    viewport: size, deviceScaleFactor: dpr, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  lastPage = page;
  const log = [];  // every console line and page error, in order
  page.on('console', (m) => log.push({ type: m.type(), text: m.text(), at: Date.now() }));
  page.on('pageerror', (e) => log.push({ type: 'pageerror', text: String(e), at: Date.now() }));
  return { context, page, log };
}

export function tail(log, n = 25) {
  return log.slice(-n).map((l) => `    [${l.type}] ${l.text}`).join('\n') || '    (nothing)';
}

// Waits for a console line matching re among the lines from index `from` on.
export async function waitForLine(log, re, { from = 0, timeoutMs, what }) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    for (let i = from; i < log.length; i++) {
      const m = re.exec(log[i].text);
      if (m) return { match: m, index: i, at: log[i].at };
    }
    if (Date.now() > end) {
      throw new Failure(`no ${what} within ${Math.round(timeoutMs / 1000)} s; the page's last lines:\n${tail(log)}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Ends what was started and exits when told to stop (by the calling script's trap, timeout
// or Ctrl-C); playwright's own handler closes the browser but leaves this process running.
export function exitOnSignals() {
  for (const sig of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
    process.on(sig, () => {
      console.error(`stopped by ${sig}`);
      stopAll().finally(() => process.exit(1));
    });
  }
}

export async function stopAll() {
  if (current) await current.close().catch(() => {});
  current = null;
  for (const { kind, pid } of started) {
    try {
      process.kill(kind === 'browser' ? -pid : pid, 'SIGTERM');
    } catch { /* already gone */ }
  }
}

// --- PNG check ---------------------------------------------------------------------------

// Decodes an 8-bit RGB or RGBA PNG (what Chromium writes) into { width, height, rgba }.
export function decodePng(buf) {
  const sig = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (buf.length < 8 || !buf.subarray(0, 8).equals(sig)) throw new Failure('screenshot is not a PNG');
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let off = 8; off + 8 <= buf.length;) {
    const len = buf.readUInt32BE(off);
    const type = buf.toString('latin1', off + 4, off + 8);
    const data = buf.subarray(off + 8, off + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], colour = data[9], interlace = data[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Failure(`unexpected PNG format (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
      }
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    off += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) throw new Failure('screenshot PNG is truncated');
  const rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? row[x - channels] : 0;
      const b = prev[x];
      const c = x >= channels ? prev[x - channels] : 0;
      let v = line[x];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) >> 1; break;
        case 4: {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Failure(`bad PNG filter ${filter} in row ${y}`);
      }
      row[x] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 4; k++) {
        rgba[(y * width + x) * 4 + k] = k < channels ? row[x * channels + k] : 255;
      }
    }
    [prev, row] = [row, prev];
  }
  return { width, height, rgba };
}

// How many distinct colours (at 5 bits a channel) the picture has, and the share of the
// commonest one: a blank or single-colour frame has few colours and one dominant.
export function colourVariety({ width, height, rgba }) {
  const counts = new Map();
  for (let i = 0; i < width * height * 4; i += 4) {
    const key = ((rgba[i] >> 3) << 10) | ((rgba[i + 1] >> 3) << 5) | (rgba[i + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const top = Math.max(...counts.values());
  return { colours: counts.size, topShare: top / (width * height) };
}

// --- the test ----------------------------------------------------------------------------

// Drags one finger the way a player sweeps the hole over the level. Until `started()`
// (play starts while a finger is held, some frames into the level) it holds still; then it
// goes ahead (up the screen, where the level's crowd is), then in a widening square spiral,
// until `done()` or the deadline. Each leg lifts the finger and puts it down again.
export async function sweep(cdp, page, { centre = { x: 180, y: 420 }, started = () => true, done, deadline,
                                         legs = SweepLegs }) {
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const reach = 70;  // CSS pixels from where the finger came down: full deflection
  const going = () => !done() && Date.now() < deadline;
  await send('touchStart', [{ x: centre.x, y: centre.y }]);
  for (let step = 0; !started() && going(); step++) {
    await send('touchMove', [{ x: centre.x, y: centre.y + (step % 2) }]);
    await page.waitForTimeout(50);
  }
  await send('touchEnd', []);
  for (let leg = 0; going(); leg = (leg + 1) % legs.length) {
    const [dx, dy, holdMs] = legs[leg];
    await send('touchStart', [{ x: centre.x, y: centre.y }]);
    // Ramp out to the leg's direction, then hold it (with small moves, as fingers do).
    const t0 = Date.now();
    for (let step = 0; Date.now() - t0 < holdMs && going(); step++) {
      const r = Math.min(reach, 10 + step * 10);
      const wobble = (step % 2) ? 1 : -1;
      await send('touchMove', [{ x: centre.x + dx * r + dy * wobble, y: centre.y + dy * r + dx * wobble }]);
      await page.waitForTimeout(50);
    }
    await send('touchEnd', []);
    await page.waitForTimeout(50);
  }
}
const SweepLegs = [[0, -1, 5000], [1, 0, 1500], [0, 1, 3000], [-1, 0, 3000], [0, -1, 4500],
                   [1, 0, 4500], [0, 1, 6000], [-1, 0, 6000]];

async function checkLoadFailures(browser, url) {
  // The game's files cut off by the network or missing on the server, or a browser without
  // WebGL 2: the page must say so instead of staying blank.
  const refused = (files) => (page) => page.route(files, (r) => r.abort('connectionrefused'));
  const missing = (files) => (page) => page.route(files, (r) => r.fulfill({ status: 404, body: 'not found' }));
  const noWebGL2 = (page) => page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const cannotLoad = /^Gobble could not load \(.+\)\. /;
  const cases = [
    ['the wasm refused by the network', refused('**/gobble.wasm?*'), cannotLoad],
    ['the wasm missing (404)', missing('**/gobble.wasm?*'), cannotLoad],
    ['gobble.js missing (404)', missing('**/gobble.js?*'), cannotLoad],
    ['a browser without WebGL 2', noWebGL2, /^Gobble needs WebGL 2/],
  ];
  for (const [what, setup, expected] of cases) {
    const { context, page, log } = await phonePage(browser);
    await setup(page);
    await page.goto(url + 'index.html');
    try {
      await page.waitForSelector('#status.error', { state: 'visible', timeout: 20000 });
    } catch {
      const text = await page.textContent('#status').catch(() => '?');
      throw new Failure(`the page shows no error with ${what}; it shows "${text}"\n${tail(log)}`);
    }
    const text = (await page.textContent('#status')).trim();
    if (!expected.test(text)) throw new Failure(`unclear error text with ${what}: "${text}"`);
    console.log(`ok: ${what} shows "${text}"`);
    await context.close();
  }
}

// Waits for the page's status line to show an error and returns its text.
async function errorText(page, log, what, timeoutMs = 20000) {
  try {
    await page.waitForSelector('#status.error', { state: 'visible', timeout: timeoutMs });
  } catch {
    const text = await page.textContent('#status').catch(() => '?');
    throw new Failure(`the page shows no error with ${what}; it shows "${text}"\n${tail(log)}`);
  }
  return (await page.textContent('#status')).trim();
}

// Records whether the page asked for the game's script.
function watchGameScript(page) {
  const asked = { script: false };
  page.on('request', (r) => { if (/\/gobble\.js(\?|$)/.test(r.url())) asked.script = true; });
  return asked;
}

async function checkLinkRefusals(browser, url) {
  // Refused by the page itself: the game is not even loaded.
  const takesOnly = 'Gobble cannot start: the web page takes only --autoplay, --levels N, --seed S, --bench-typical and --bench-late, not ';
  const byPage = [
    ['?arg=--report&arg=/data/prefs.json', takesOnly + '"--report".'],
    ['?arg=--autoplay&arg=--screenshot&arg=/data/x.png', takesOnly + '"--screenshot".'],
    ['?arg=--headless', takesOnly + '"--headless".'],
    ['?arg=constructor', takesOnly + '"constructor".'],
    ['?arg=--levels&arg=--data-dir', 'Gobble cannot start: --levels needs a whole number after it, not "--data-dir".'],
  ];
  for (const [query, expected] of byPage) {
    const { context, page, log } = await phonePage(browser);
    const asked = watchGameScript(page);
    await page.goto(url + 'index.html' + query);
    const text = await errorText(page, log, query);
    if (text !== expected) throw new Failure(`${query}: the page says "${text}", not "${expected}"`);
    await page.waitForTimeout(200);
    if (asked.script) throw new Failure(`${query}: the page loaded the game although it refused the link`);
    await context.close();
  }
  console.log(`ok: ${byPage.length} links with other options refused on the page, the game not loaded`);

  // Refused by the game: a value out of range, and arguments that reach it past the page's
  // check (here put straight into the module the page hands over).
  const past = (page) => page.addInitScript(() => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => { module = m; if (m && m.arguments) m.arguments = ['--report', '/data/prefs.json']; },
    });
  });
  const byGame = [
    ['?arg=--levels&arg=0', null, 'Gobble cannot start: --levels: must be a whole number from 1 to 100000, not 0.'],
    ['?arg=--autoplay', past, takesOnly + '"--report".'],
  ];
  for (const [query, setup, expected] of byGame) {
    const { context, page, log } = await phonePage(browser);
    if (setup) await setup(page);
    await page.goto(url + 'index.html' + query);
    const text = await errorText(page, log, query, 60000);
    if (text !== expected) throw new Failure(`${query}: the page says "${text}", not "${expected}"\n${tail(log)}`);
    await context.close();
  }
  console.log('ok: the game itself refuses what reaches it past the page, and the page shows its line');
}

const busyText = /^Gobble is open in another tab\./;

// Without Web Locks (plain http to a phone) the tabs ask each other. The game's script is
// a stand-in here: only the page's choice of who plays is under test.
async function checkOneTabWithoutLocks(browser, url) {
  // No offline worker: it would answer for gobble.js past the stand-in.
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, serviceWorkers: 'block' });
  await context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
  });
  await context.route('**/gobble.js?*', (r) => r.fulfill({
    contentType: 'text/javascript', headers: { 'Cross-Origin-Resource-Policy': 'same-origin' },
    body: 'Module.onRuntimeInitialized(); window.__started = true;',
  }));
  const statusOf = async (page) => page.evaluate(() => ({
    started: !!window.__started, text: document.getElementById('status').textContent,
  }));
  // One after the other, then two at once: exactly one plays each time.
  for (const together of [false, true]) {
    const pages = [await context.newPage(), await context.newPage()];
    if (together) {
      await Promise.all(pages.map((p) => p.goto(url + 'index.html')));
    } else {
      for (const p of pages) { await p.goto(url + 'index.html'); await p.waitForTimeout(600); }
    }
    await pages[0].waitForTimeout(800);
    const states = await Promise.all(pages.map(statusOf));
    const playing = states.filter((st) => st.started).length;
    const busy = states.filter((st) => !st.started && busyText.test(st.text)).length;
    if (playing !== 1 || busy !== 1) {
      throw new Failure(`without Web Locks, ${together ? 'two tabs opened at once' : 'a second tab'}: ` +
                        `${playing} play and ${busy} say the game is open elsewhere (${JSON.stringify(states)})`);
    }
    if (!together && !states[0].started) throw new Failure('without Web Locks the first tab gave way to the second');
    for (const p of pages) await p.close();
  }
  await context.close();
  console.log('ok: without Web Locks one of two tabs plays, the other says the game is open elsewhere');
}

// Waits until the game's runtime is up (the loading line is gone) or the page shows an error.
async function waitRunning(page, log, timeoutMs) {
  try {
    await page.waitForFunction(() => {
      const s = document.getElementById('status');
      return s && (s.hidden || s.classList.contains('error'));
    }, null, { timeout: timeoutMs, polling: 200 });
  } catch {
    throw new Failure(`the page still shows its loading line after ${Math.round(timeoutMs / 1000)} s\n${tail(log)}`);
  }
  const error = await page.evaluate(() => {
    const s = document.getElementById('status');
    return s.classList.contains('error') ? s.textContent : '';
  });
  if (error) throw new Failure(`the page shows "${error}"\n${tail(log)}`);
}

async function checkCanvasFits(page, label) {
  const s = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight,
             dpr: window.devicePixelRatio, statusHidden: document.getElementById('status').hidden };
  });
  if (s.w !== Math.round(s.cw * s.dpr) || s.h !== Math.round(s.ch * s.dpr) || s.cw === 0) {
    throw new Failure(`${label}: canvas is ${s.w}x${s.h} for ${s.cw}x${s.ch} CSS px at pixel ratio ${s.dpr}`);
  }
  return s;
}

// A new tab in the context, its lines going to the same log.
async function reopen(context, log) {
  const page = await context.newPage();
  lastPage = page;
  page.on('console', (m) => log.push({ type: m.type(), text: m.text(), at: Date.now() }));
  page.on('pageerror', (e) => log.push({ type: 'pageerror', text: String(e), at: Date.now() }));
  return { page };
}

async function main() {
  const opts = parseArgs(process.argv.slice(2), {
    ...defaultPaths,
    out: path.join(sourceDir, 'build/web-test'),
    pidfile: '',
    budget: '240',
  });
  if (opts.pidfile) recordPids(opts.pidfile);
  exitOnSignals();
  outDir = opts.out;
  fs.mkdirSync(outDir, { recursive: true });
  // Pictures of an earlier run would pass for this one's.
  for (const f of ['failure.png', 'screenshot.png']) fs.rmSync(path.join(outDir, f), { force: true });
  const deadline = Date.now() + Number(opts.budget) * 1000;
  const left = (capMs) => Math.max(1000, Math.min(capMs, deadline - Date.now()));
  const overall = setTimeout(() => {
    console.error(`web test: FAIL: over its ${opts.budget} s budget`);
    stopAll().finally(() => process.exit(1));
  }, Number(opts.budget) * 1000 + 5000);

  const pw = loadPlaywright(opts.nodeModules);
  const { url } = await startServer(opts.serve, opts.app);
  console.log(`server: ${url}`);
  const browser = await launchBrowser(pw);
  console.log(`browser: ${browser.version()}`);
  const started0 = Date.now();
  const t = () => `${((Date.now() - started0) / 1000).toFixed(1)} s`;

  await checkLoadFailures(browser, url);
  await checkLinkRefusals(browser, url);
  await checkOneTabWithoutLocks(browser, url);

  let { context, page, log } = await phonePage(browser);
  let cdp = await context.newCDPSession(page);
  const seen = (re, from) => () => log.slice(from).some((l) => re.test(l.text));

  // The level waits on screen for the first touch; then sweep until the hole swallows.
  await page.goto(url + 'index.html');
  await waitRunning(page, log, left(60000));
  const ready1 = await waitForLine(log, /^gobble: level (\d+) ready$/, { timeoutMs: left(60000), what: '"gobble: level 1 ready"' });
  if (ready1.match[1] !== '1') throw new Failure(`a fresh profile shows "${ready1.match[0]}", not level 1`);
  // The server's wasm type lets the browser compile while downloading; emscripten falls
  // back quietly to a slower path when it does not.
  const fallback = log.find((l) => /wasm streaming compile failed/.test(l.text));
  if (fallback) throw new Failure(`the wasm was not compiled while streaming: "${fallback.text}"`);
  // Isolated, so the page's clock is fine grained (the server sends the headers for it).
  if (!await page.evaluate(() => self.crossOriginIsolated)) {
    throw new Failure('the page is not cross-origin isolated: performance.now() is coarse');
  }
  const fit = await checkCanvasFits(page, 'at start');
  console.log(`ok: "${ready1.match[0]}" at ${t()}; canvas ${fit.w}x${fit.h} for ${fit.cw}x${fit.ch} CSS px`);
  await checkInstallable(context, page, url);
  await checkSafeArea(cdp, page);
  // A listener added after the page's own sees whether the page kept the browser from
  // scrolling or zooming with the touches.
  await page.evaluate(() => {
    window.__touches = { seen: 0, kept: 0 };
    for (const type of ['touchstart', 'touchmove']) {
      window.addEventListener(type, (e) => {
        window.__touches.seen++;
        if (e.defaultPrevented) window.__touches.kept++;
      }, { passive: true });
    }
  });
  let mark = log.length;
  await sweep(cdp, page, { started: seen(/^gobble: level \d+ started$/, mark),
                          done: seen(/^gobble: swallowed \d+$/, mark), deadline: Date.now() + left(90000) });
  const started1 = await waitForLine(log, /^gobble: level 1 started$/, { from: mark, timeoutMs: 500, what: '"gobble: level 1 started" on touching' });
  const swallow = await waitForLine(log, /^gobble: swallowed \d+$/, { from: started1.index, timeoutMs: 500, what: 'swallow while steering by touch' });
  const touches = await page.evaluate(() => window.__touches);
  if (touches.seen === 0 || touches.kept !== touches.seen) {
    throw new Failure(`the page let the browser handle ${touches.seen - touches.kept} of ${touches.seen} touches (it would scroll or zoom)`);
  }
  console.log(`ok: "${swallow.match[0]}" at ${t()}, steering by touch; all ${touches.seen} touches kept from the browser`);
  await checkHaptics(cdp, page);
  await checkHiddenPause(page);

  // Turning the phone: the canvas follows the new size.
  await page.setViewportSize({ width: 640, height: 360 });
  await page.waitForTimeout(1000);
  const turned = await checkCanvasFits(page, 'after turning to landscape');
  await page.setViewportSize({ width: 360, height: 640 });
  await page.waitForTimeout(1000);
  await checkCanvasFits(page, 'after turning back');
  console.log(`ok: the canvas refits on turning (${turned.w}x${turned.h} in landscape)`);

  // The bot wins level 1; the win is stored and a plain reload shows level 2. SwiftShader
  // draws a quarter of the pixels at pixel ratio 1, so the bot's level runs there, some
  // three times faster (the pages before and after it are at 2).
  const pixelRatio = (dpr) => cdp.send('Emulation.setDeviceMetricsOverride',
                                       { width: 360, height: 640, deviceScaleFactor: dpr, mobile: true });
  // The network is cut: the offline copy plays it. The tab is closed the moment the win
  // shows, and a reader finds all the game had written in IndexedDB.
  await pixelRatio(1);
  await context.setOffline(true);
  mark = log.length;
  await page.goto(url + 'index.html?arg=--autoplay');
  await waitForLine(log, /^gobble: level 1 ready$/, { from: mark, timeoutMs: left(60000), what: 'level 1 ready offline under --autoplay' });
  const won = await waitForLine(log, /^gobble: level 1 (won|failed)$/, { from: mark, timeoutMs: left(150000), what: 'bot result for level 1' });
  if (won.match[1] !== 'won') throw new Failure(`the bot did not win level 1: "${won.match[0]}"`);
  console.log(`ok: offline, bot: "${won.match[0]}" at ${t()}`);
  await checkKeptOnClose(context, page, log, url, { from: mark, line: /^gobble: level 1 won$/, mustHold: /"level_completed"/,
                                                    what: 'a win', timeoutMs: 1000 });
  await context.setOffline(false);

  ({ page } = await reopen(context, log));
  cdp = await context.newCDPSession(page);
  mark = log.length;
  await page.goto(url + 'index.html');
  await waitRunning(page, log, left(60000));
  const again = await waitForLine(log, /^gobble: level (\d+) ready$/, { from: mark, timeoutMs: left(60000), what: 'level ready after the reload' });
  if (again.match[1] !== '2') {
    throw new Failure(`after a won level 1 and a reload the game shows level ${again.match[1]}, not 2: the stored level did not survive`);
  }
  const refit = await checkCanvasFits(page, 'after the reload');
  if (refit.dpr !== 2) throw new Failure(`the reloaded page runs at pixel ratio ${refit.dpr}, not 2`);
  console.log(`ok: after the reload "${again.match[0]}"`);

  // A second tab on the same storage says the game is open elsewhere and loads nothing;
  // the first plays on below.
  const second = await context.newPage();
  const secondAsked = watchGameScript(second);
  await second.goto(url + 'index.html');
  try {
    await second.waitForFunction((re) => new RegExp(re).test(document.getElementById('status').textContent),
                                 busyText.source, { timeout: 10000 });
  } catch {
    throw new Failure(`a second tab shows "${await second.textContent('#status')}", not that the game is open elsewhere`);
  }
  if (secondAsked.script) throw new Failure('a second tab loaded the game beside the first');
  console.log('ok: a second tab says the game is open in another tab and loads nothing');

  // A screenshot of the game in play, which must show a real picture.
  mark = log.length;
  await sweep(cdp, page, { done: seen(/^gobble: level 2 started$/, mark), deadline: Date.now() + left(30000) });
  await waitForLine(log, /^gobble: level 2 started$/, { from: mark, timeoutMs: 500, what: '"gobble: level 2 started" on touching' });
  await page.waitForTimeout(1500);
  const shot = path.join(opts.out, 'screenshot.png');
  await page.screenshot({ path: shot });
  const picture = decodePng(fs.readFileSync(shot));
  const variety = colourVariety(picture);
  console.log(`screenshot: ${shot} (${picture.width}x${picture.height}, ${variety.colours} colours, commonest ${(100 * variety.topShare).toFixed(1)} %)`);
  if (variety.colours < 32 || variety.topShare > 0.9) {
    throw new Failure(`the screenshot looks blank: ${variety.colours} colours, the commonest covers ${(100 * variety.topShare).toFixed(1)} %`);
  }

  if (secondAsked.script) throw new Failure('the second tab loaded the game while the first played');
  await second.close();

  // A loss, on a clock eight times as fast (the countdown runs out in seconds): the tab is
  // closed the moment it shows, and nothing it wrote is lost.
  await page.close();
  ({ page } = await reopen(context, log));
  await page.addInitScript(() => {
    const now = performance.now.bind(performance);
    performance.now = () => 8 * now();
  });
  cdp = await context.newCDPSession(page);
  await pixelRatio(1);
  mark = log.length;
  await page.goto(url + 'index.html');
  await waitForLine(log, /^gobble: level \d+ ready$/, { from: mark, timeoutMs: left(60000), what: 'a level ready on the fast clock' });
  await sweep(cdp, page, { done: seen(/^gobble: level \d+ started$/, mark), deadline: Date.now() + left(20000) });
  await checkKeptOnClose(context, page, log, url, { from: mark, line: /^gobble: level \d+ failed$/, mustHold: /"level_failed"/,
                                                    what: 'a loss', timeoutMs: left(60000) });

  await checkUpdate(browser, opts);

  const errors = log.filter((l) => l.type === 'pageerror');
  if (errors.length) throw new Failure(`the page threw:\n${tail(errors)}`);
  clearTimeout(overall);
  await stopAll();
  console.log(`web test: passed in ${t()}`);
}

const isMain = process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href;
if (isMain) {
  main().catch(async (e) => {
    console.error(`web test: FAIL: ${e instanceof Failure ? e.message : e.stack || e}`);
    const shot = path.join(outDir, 'failure.png');
    if (lastPage && await lastPage.screenshot({ path: shot }).then(() => true, () => false)) {
      console.error(`web test: the page at the failure: ${shot}`);
    }
    await stopAll();
    process.exit(1);
  });
}
