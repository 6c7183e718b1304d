// Measures the web build in headless Chromium (not a test; figures for the report):
//   - the wasm's size, raw and gzip-compressed;
//   - from navigation to the game running, and to "gobble: level N ready" (on screen and
//     playable: play starts at the first touch), over cold loads in fresh contexts;
//   - the scripted typical level (?arg=--bench-typical), whose
//     "bench frame_ms_median=M frame_ms_p99=P frames=N ..." line is printed as it comes.
// Usage (after browser_test.sh has installed playwright-core into build/web-node):
//   node tests/web/bench.mjs [--app build/web/app] [--loads 3] [--viewport 360x640] [--dpr 2]
//                            [--skip-frames 1]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  Failure, parseArgs, loadPlaywright, startServer, launchBrowser, phonePage, waitForLine,
  stopAll, exitOnSignals, defaultPaths,
} from './browser.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function timeLoad(browser, url, size, dpr) {
  const { context, page } = await phonePage(browser, size, dpr);
  // Stamps, in the page's own clock (0 = navigation start), when the loading line goes and
  // when the game says the level is on screen waiting for the first touch.
  await page.addInitScript(() => {
    const print = console.log.bind(console);
    console.log = (...a) => {
      if (!window.__readyAt && /^gobble: level \d+ ready$/.test(String(a[0]))) window.__readyAt = performance.now();
      print(...a);
    };
    const tick = () => {
      const s = document.getElementById('status');
      if (s && s.hidden) window.__runAt = performance.now();
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.goto(url);
  try {
    await page.waitForFunction(() => window.__runAt && window.__readyAt, null, { timeout: 60000, polling: 20 });
  } catch {
    throw new Failure('no "gobble: level N ready" within 60 s of loading');
  }
  const at = await page.evaluate(() => ({ run: window.__runAt, ready: window.__readyAt }));
  await context.close();
  return at;
}

async function main() {
  const opts = parseArgs(process.argv.slice(2), {
    ...defaultPaths,
    loads: '3', viewport: '360x640', dpr: '2', skipFrames: '0',
  });
  exitOnSignals();
  const [width, height] = opts.viewport.split('x').map(Number);
  const size = { width, height }, dpr = Number(opts.dpr);

  const wasm = fs.readFileSync(path.join(opts.app, 'gobble.wasm'));
  const gz = zlib.gzipSync(wasm, { level: 9 }).length;
  console.log(`gobble.wasm: ${(wasm.length / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzip -9`);

  const pw = loadPlaywright(opts.nodeModules);
  const { url } = await startServer(opts.serve, opts.app);
  const browser = await launchBrowser(pw);
  console.log(`chromium ${browser.version()}, ${width}x${height} CSS px at pixel ratio ${dpr}`);

  const runs = [];
  for (let i = 0; i < Number(opts.loads); i++) {
    const at = await timeLoad(browser, url + 'index.html', size, dpr);
    runs.push(at);
    console.log(`load ${i + 1}: running at ${at.run.toFixed(0)} ms, level ready at ${at.ready.toFixed(0)} ms after navigation`);
  }
  if (runs.length) {
    console.log(`load median: running ${median(runs.map((r) => r.run)).toFixed(0)} ms, level ready ${median(runs.map((r) => r.ready)).toFixed(0)} ms`);
  }

  if (opts.skipFrames !== '1') {
    const { page, log } = await phonePage(browser, size, dpr);
    const t0 = Date.now();
    await page.goto(url + 'index.html?arg=--bench-typical');
    const line = await waitForLine(log, /^bench frame_ms_median=\S+ frame_ms_p99=\S+ frames=\d+\b.*$/,
                                   { timeoutMs: 600000, what: 'bench line from --bench-typical' });
    console.log(`${line.match[0]}   (in ${((Date.now() - t0) / 1000).toFixed(0)} s)`);
  }
  await stopAll();
}

main().catch(async (e) => {
  console.error(`web bench: ${e instanceof Failure ? e.message : e.stack || e}`);
  await stopAll();
  process.exit(1);
});
