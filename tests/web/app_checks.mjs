// The browser checks of the page as a phone app: installable (manifest, icons, offline
// worker), a new build replacing the offline copy whole, safe-area insets, haptics as
// vibration patterns, a hidden page pausing the game, and the data folder surviving a
// closed tab. Used by browser.mjs, on its browser and server.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Failure, decodePng, phonePage, startServer, tail, waitForLine } from './browser.mjs';

const sha256 = (data) => crypto.createHash('sha256').update(data).digest('hex');

// The manifest is linked, fetched and complete, each icon decodes at its stated size, and
// the offline worker is active and in charge of the page.
export async function checkInstallable(context, page, url) {
  const href = await page.evaluate(() => {
    const link = document.querySelector('link[rel="manifest"]');
    return link && link.href;
  });
  if (!href) throw new Failure('the page links no manifest');
  const response = await context.request.get(href);
  if (!response.ok()) throw new Failure(`the manifest: HTTP ${response.status()}`);
  if (!/^application\/manifest\+json/.test(response.headers()['content-type'] || '')) {
    throw new Failure(`the manifest is served as "${response.headers()['content-type']}"`);
  }
  let manifest;
  try {
    manifest = JSON.parse(await response.text());
  } catch (e) {
    throw new Failure(`the manifest is not JSON: ${e.message}`);
  }
  const expected = { name: 'Gobble', display: 'fullscreen', orientation: 'portrait', theme_color: '#101018' };
  for (const [key, value] of Object.entries(expected)) {
    if (manifest[key] !== value) throw new Failure(`the manifest's ${key} is ${JSON.stringify(manifest[key])}, not "${value}"`);
  }
  if (!manifest.start_url || !manifest.short_name) throw new Failure('the manifest lacks start_url or short_name');
  const icons = manifest.icons || [];
  const sizes = new Set();
  for (const icon of icons) {
    const got = await context.request.get(new URL(icon.src, href).href);
    if (!got.ok()) throw new Failure(`icon ${icon.src}: HTTP ${got.status()}`);
    const picture = decodePng(await got.body());
    if (`${picture.width}x${picture.height}` !== icon.sizes) {
      throw new Failure(`icon ${icon.src} is ${picture.width}x${picture.height}, the manifest says ${icon.sizes}`);
    }
    sizes.add(`${icon.sizes}/${icon.purpose || 'any'}`);
  }
  for (const needed of ['192x192/any', '512x512/any', '512x512/maskable']) {
    if (!sizes.has(needed)) throw new Failure(`the manifest has no ${needed} icon (it has ${[...sizes].join(', ')})`);
  }
  try {
    await page.waitForFunction(() => navigator.serviceWorker.controller &&
                                     navigator.serviceWorker.controller.state === 'activated',
                               null, { timeout: 30000, polling: 200 });
  } catch {
    const state = await page.evaluate(() => navigator.serviceWorker.getRegistration()
      .then((r) => r ? JSON.stringify({ active: r.active && r.active.state, installing: !!r.installing }) : 'none'));
    throw new Failure(`the offline worker is not in charge of the page after 30 s (registration: ${state})`);
  }
  console.log(`ok: manifest and ${icons.length} icons (${[...sizes].join(', ')}); the offline worker is active`);
}

// With the insets of a notched phone, the game's canvas keeps inside them.
export async function checkSafeArea(cdp, page) {
  const insets = { top: 44, bottom: 34, left: 0, right: 0 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await page.waitForTimeout(300);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, height: window.innerHeight };
  });
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  if (box.top < insets.top || box.bottom > box.height - insets.bottom) {
    throw new Failure(`with insets ${insets.top}/${insets.bottom} px the canvas spans ${box.top}..${box.bottom} of ${box.height}`);
  }
  console.log(`ok: the canvas keeps inside the safe area (${box.top}..${box.bottom} of ${box.height} px)`);
}

const vibrations = (page) => page.evaluate(() => window.gobbleVibrations.length);

// The haptics switch, on by default, at the top right. Switching it off asks for no
// vibration (the switch goes off before its feedback); switching it on asks for one.
export async function checkHaptics(cdp, page) {
  const tap = async () => {
    const at = { x: 328, y: 37 };  // the toggle: 1080x1920 layout at 1/3
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
    await page.waitForTimeout(80);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(400);
  };
  const before = await vibrations(page);
  if (before !== 0) throw new Failure(`the page asked for ${before} vibrations before the switch was touched`);
  await tap();
  const off = await vibrations(page);
  await tap();
  const on = await page.evaluate(() => window.gobbleVibrations.slice());
  if (off !== 0 || on.length !== 1) {
    throw new Failure(`switching haptics off asked for ${off} vibrations (not 0), on for ${on.length} (not 1): ${JSON.stringify(on)}`);
  }
  console.log(`ok: haptics switched off ask for no vibration, switched on for one (${JSON.stringify(on[0])})`);
}

// A hidden page: the countdown stops and the screen may sleep; shown again, it runs on.
export async function checkHiddenPause(page) {
  const show = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const state = () => page.evaluate(() => ({ countdown: window.Module.gobbleCountdown, awake: window.gobbleAwake() }));
  const playing = await state();
  if (!playing.awake.wanted) throw new Failure('the page does not keep the screen on while a level is played');
  // SwiftShader's frames are slow: wait for the game to have seen the page hidden (it
  // lets the screen sleep then) and a frame more, then watch the countdown for 1.5 s.
  await show(true);
  await page.waitForFunction(() => !window.gobbleAwake().wanted, null, { timeout: 10000 }).catch(() => {});
  await page.waitForTimeout(1000);
  const hidden0 = await state();
  await page.waitForTimeout(1500);
  const hidden1 = await state();
  await show(false);
  await page.waitForFunction((c) => window.Module.gobbleCountdown < c, hidden1.countdown, { timeout: 10000 }).catch(() => {});
  const shown = await state();
  if (hidden1.countdown !== hidden0.countdown || hidden1.awake.wanted) {
    throw new Failure(`hidden, the countdown went ${hidden0.countdown} -> ${hidden1.countdown} in 1.5 s` +
                      ` and the screen ${hidden1.awake.wanted ? 'was kept on' : 'may sleep'}`);
  }
  if (!(shown.countdown < hidden1.countdown) || !shown.awake.wanted) {
    throw new Failure(`shown again, in 10 s the countdown went ${hidden1.countdown} -> ${shown.countdown}` +
                      ` and the screen ${shown.awake.wanted ? 'is kept on' : 'may sleep'}`);
  }
  console.log(`ok: hidden, the countdown stays at ${hidden1.countdown.toFixed(2)} s and the screen may sleep;` +
              ` shown, it runs on (${shown.countdown.toFixed(2)} s) with the screen kept on`);
}

// Every file under /data in the running game: path -> text.
export function dataFiles(page) {
  return page.evaluate(() => {
    const FS = window.Module.FS, out = {};
    (function walk(dir) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        if (FS.isDir(FS.stat(p).mode)) walk(p);
        else out[p] = FS.readFile(p, { encoding: 'utf8' });
      }
    })('/data');
    return out;
  });
}

// What IndexedDB keeps of /data, read by a page of the origin that does not load the game
// (it refuses the link's option).
async function storedFiles(context, url) {
  const reader = await context.newPage();
  await reader.goto(url + 'index.html?arg=--only-reading');
  const files = await reader.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const db = open.result, out = {};
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(out); return; }
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => reject(String(cursor.error));
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); resolve(out); return; }
        if (c.value.contents) out[c.key] = new TextDecoder().decode(c.value.contents);
        c.continue();
      };
    };
  }));
  await reader.close();
  return files;
}

// Closes the tab at once when `line` shows, then finds every analytics line and stored
// value it had written in IndexedDB.
export async function checkKeptOnClose(context, page, log, url, { from, line, mustHold, what, timeoutMs }) {
  await waitForLine(log, line, { from, timeoutMs, what });
  const before = await dataFiles(page);
  await page.close();
  const stored = await storedFiles(context, url);
  const all = Object.values(before).join('\n');
  if (!mustHold.test(all)) throw new Failure(`${what}: the data folder holds no ${mustHold} line before closing:\n${all.slice(-600)}`);
  const lost = [];
  let lines = 0, values = 0;
  for (const [file, text] of Object.entries(before)) {
    const kept = stored[file];
    if (kept === undefined) { lost.push(`${file} (all of it)`); continue; }
    if (file.endsWith('.jsonl')) {
      const have = new Set(kept.split('\n'));
      for (const l of text.split('\n').filter(Boolean)) {
        lines++;
        if (!have.has(l)) lost.push(`${file}: ${l}`);
      }
    } else if (file.endsWith('.json')) {
      const a = JSON.parse(text), b = JSON.parse(kept);
      for (const key of Object.keys(a)) {
        values++;
        if (JSON.stringify(a[key]) !== JSON.stringify(b[key])) lost.push(`${file}: ${key} = ${JSON.stringify(a[key])}`);
      }
    }
  }
  if (lost.length) throw new Failure(`a tab closed right after ${what} lost:\n    ${lost.join('\n    ')}`);
  console.log(`ok: a tab closed right after ${what} kept all ${lines} analytics lines and ${values} stored values`);
}

// A second build (the same game with one more byte section in gobble.wasm) replaces the
// offline copy after one reload, and every kept file is the new build's.
export async function checkUpdate(browser, opts) {
  const webDir = path.dirname(opts.serve);
  const names = execFileSync('python3', ['-c', 'import sys; sys.path.insert(0, sys.argv[1]); from serve import GAME_FILES; print("\\n".join(GAME_FILES))', webDir],
                            { encoding: 'utf8' }).trim().split('\n');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gobble-update-'));
  let server = null;
  try {
    for (const name of names) fs.copyFileSync(path.join(opts.app, name), path.join(dir, name));
    const { url, proc } = await startServer(opts.serve, dir);
    server = proc;
    const { context, page, log } = await phonePage(browser);
    const versionOf = () => page.evaluate(() => document.getElementById('version').textContent.split(' ')[1]);
    await page.goto(url + 'index.html');
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000, polling: 200 });
    const first = await versionOf();

    // The new build: a custom section appended keeps the module valid and changes its bytes.
    const wasm = path.join(dir, 'gobble.wasm');
    const section = Buffer.concat([Buffer.from([0, 9, 8]), Buffer.from('gobble-2')]);
    fs.appendFileSync(wasm, section);
    execFileSync('python3', [path.join(webDir, 'stamp.py'), webDir, dir], { stdio: 'ignore' });
    const second = /build (\w+)/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];
    if (second === first) throw new Failure('a changed gobble.wasm did not change the build version');

    let mark = log.length;
    await page.reload();
    try {
      await page.waitForFunction(async (v) => (await caches.keys()).join() === 'gobble-' + v,
                                 second, { timeout: 60000, polling: 250 });
    } catch {
      const keys = await page.evaluate(() => caches.keys()).catch(() => '?');
      throw new Failure(`after one reload the offline copies are ${JSON.stringify(keys)}, not only gobble-${second}\n${tail(log)}`);
    }
    // The reloaded page starts again as the new build when the new copy took charge before
    // its game had loaded; a page already playing the old one says so, and the next load is new.
    let how = 'restarted as the new build';
    try {
      await page.waitForFunction((v) => /build (\w+)/.exec(document.getElementById('version').textContent)[1] === v ||
                                        /a new build is ready/.test(document.getElementById('version').textContent),
                                 second, { timeout: 20000, polling: 250 });
    } catch {
      throw new Failure(`after the update the page says "${await page.textContent('#version')}"`);
    }
    if (await versionOf() !== second) {
      how = 'said a new build is ready, the next load ran it';
      mark = log.length;
      await page.reload();
    }
    await page.waitForFunction((v) => document.getElementById('version').textContent === 'build ' + v,
                               second, { timeout: 20000 });
    const kept = await page.evaluate(async (v) => {
      const cache = await caches.open('gobble-' + v), out = {};
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
        out[new URL(request.url).pathname.slice(1)] = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
      }
      return out;
    }, second);
    const wrong = names.filter((n) => n !== 'sw.js' && kept[n] !== sha256(fs.readFileSync(path.join(dir, n))));
    if (wrong.length) throw new Failure(`the new offline copy holds files of another build, or lacks them: ${wrong.join(', ')}`);
    // The page that runs is the new build throughout: its game files were asked for by it.
    const asked = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name)
      .filter((n) => /gobble\.(js|wasm|data)/.test(n)));
    const stale = asked.filter((n) => !n.endsWith('?v=' + second));
    if (stale.length) throw new Failure(`the updated page loaded ${stale.join(', ')}`);
    await waitForLine(log, /^gobble: level 1 ready$/, { from: mark, timeoutMs: 60000, what: 'level 1 ready in the new build' });
    await context.close();
    console.log(`ok: build ${second} replaced ${first} after one reload (the page ${how}): one offline copy, every file the new build's`);
  } finally {
    if (server) server.kill('SIGTERM');
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
