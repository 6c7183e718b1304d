// Measures the web build in headless Chromium (not a test; figures for the report):
//   - the wasm's size, raw and gzip-compressed;
//   - from navigation to the game running, and to "gobble: level N ready" (on screen and
//     playable: play starts at the first touch), over cold loads in fresh contexts;
//   - the page's clock: cross-origin isolated or not, and the finest step of performance.now();
//   - a scripted run (?arg=--bench-typical, or --bench-late with `--bench late`), whose
//     "bench frame_ms_median=M frame_ms_p99=P frames=N swallowed=S paced_ms_median=M
//     paced_ms_p99=P" line is printed as it comes; with `--throttle R` under Chromium's CPU
//     throttling at R times (4: a mid phone);
//   - with `--profile FILE`, Chromium's CPU profile of the page's runs (a .cpuprofile for
//     DevTools) and its functions by own time (names need a build linked with
//     --profiling-funcs);
//   - with `--native PATH`, the same run of that native build (`--headless --bench-...`,
//     pinned to the first CPU this process may use), taking turns with the page for
//     `--rounds N` rounds, then the medians of both and the page's ratio to native.
// Usage (after browser_test.sh has installed playwright-core into build/web-node):
//   node tests/web/bench.mjs [--app build/web/app] [--loads 3] [--viewport 360x640] [--dpr 2]
//                            [--skip-frames 1] [--bench typical|late] [--throttle 4]
//                            [--native build/release/app/gobble] [--rounds 3] [--profile p.cpuprofile]
// bench/web_vs_native.sh runs the comparison pinned to two CPUs.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  Failure, parseArgs, loadPlaywright, startServer, launchBrowser, phonePage, waitForLine,
  stopAll, exitOnSignals, defaultPaths,
} from './browser.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const benchLine = /^bench frame_ms_median=\S+ frame_ms_p99=\S+ frames=\d+\b.*$/;
// The line's key=value figures as numbers.
const figures = (line) => Object.fromEntries(line.split(' ').slice(1).map((kv) => kv.split('=')).map(([k, v]) => [k, Number(v)]));
const shown = ['frame_ms_median', 'frame_ms_p99', 'paced_ms_median', 'paced_ms_p99'];

// The first CPU this process may run on (taskset's list), or null where there is none.
function firstCpu() {
  try {
    const m = /list:\s*(\d+)/.exec(execFileSync('taskset', ['-cp', String(process.pid)], { encoding: 'utf8' }));
    return m ? m[1] : null;
  } catch { return null; }
}

// One native run's line, pinned to `cpu` where taskset is.
async function runNative(binary, flag, cpu) {
  const [cmd, args] = cpu !== null ? ['taskset', ['-c', cpu, binary]] : [binary, []];
  const proc = spawn(cmd, [...args, '--headless', flag], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  proc.stdout.on('data', (d) => { out += d; });
  const code = await new Promise((resolve) => proc.on('exit', resolve));
  const line = out.split('\n').find((l) => benchLine.test(l));
  if (code !== 0 || !line) throw new Failure(`${binary} --headless ${flag} exited ${code} without a bench line: ${out}`);
  return line;
}

// One run of the page's benchmark in a fresh page; throttled `rate` times when rate > 1.
// With `profileFile`, the run is profiled and the profile written there.
async function runPage(browser, url, size, dpr, flag, rate, profileFile) {
  const { context, page, log } = await phonePage(browser, size, dpr);
  const cdp = await context.newCDPSession(page);
  if (rate > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  if (profileFile) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await page.goto(url + 'index.html?arg=' + flag);
  const line = await waitForLine(log, benchLine, { timeoutMs: 900000, what: `bench line from ${flag}` });
  if (profileFile) {
    const { profile } = await cdp.send('Profiler.stop');
    fs.writeFileSync(profileFile, JSON.stringify(profile));
    printTopFunctions(profile);
  }
  await context.close();
  return line.match[0];
}

// The functions that took the most samples of their own, with their share of the busy ones.
function printTopFunctions(profile, n = 25) {
  const self = new Map();
  const counts = new Map();
  for (const s of profile.samples) counts.set(s, (counts.get(s) || 0) + 1);
  let busy = 0;
  for (const node of profile.nodes) {
    const name = node.callFrame.functionName || '(anonymous)';
    const c = counts.get(node.id) || 0;
    if (['(idle)', '(program)', '(garbage collector)'].includes(name)) continue;
    busy += c;
    self.set(name, (self.get(name) || 0) + c);
  }
  console.log(`profile: ${busy} busy samples; by own time:`);
  for (const [name, c] of [...self].sort((a, b) => b[1] - a[1]).slice(0, n)) {
    console.log(`  ${(100 * c / busy).toFixed(1).padStart(5)} %  ${name}`);
  }
}

// Whether the page is cross-origin isolated, and the smallest step performance.now() takes.
async function clockStep(browser, url, size, dpr) {
  const { context, page } = await phonePage(browser, size, dpr);
  await page.goto(url + 'index.html');
  const clock = await page.evaluate(() => {
    let step = Infinity;
    for (let i = 0, last = performance.now(); i < 200000; i++) {
      const now = performance.now();
      if (now > last) step = Math.min(step, now - last);
      last = now;
    }
    return { isolated: self.crossOriginIsolated, step };
  });
  await context.close();
  return clock;
}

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
    bench: 'typical', throttle: '1', native: '', rounds: '1', profile: '',
  });
  exitOnSignals();
  if (!['typical', 'late'].includes(opts.bench)) throw new Failure(`--bench is typical or late, not ${opts.bench}`);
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
    const clock = await clockStep(browser, url, size, dpr);
    console.log(`page clock: crossOriginIsolated ${clock.isolated}, finest performance.now() step ${(clock.step * 1000).toFixed(1)} us`);
    const flag = `--bench-${opts.bench}`, rate = Number(opts.throttle);
    const cpu = firstCpu();
    const pageWhat = `page ${flag}${rate > 1 ? ` throttled ${rate}x` : ''}`;
    const lines = { native: [], page: [] };
    for (let r = 0; r < Number(opts.rounds); r++) {
      if (opts.native) {
        lines.native.push(await runNative(opts.native, flag, cpu));
        console.log(`round ${r + 1} native${cpu !== null ? ` (cpu ${cpu})` : ''}: ${lines.native.at(-1)}`);
      }
      const t0 = Date.now();
      lines.page.push(await runPage(browser, url, size, dpr, flag, rate, r === 0 ? opts.profile : ''));
      console.log(`round ${r + 1} ${pageWhat}: ${lines.page.at(-1)}   (in ${((Date.now() - t0) / 1000).toFixed(0)} s)`);
    }
    // The median of each figure over the rounds, and the page's over native's.
    const medians = (ls) => Object.fromEntries(shown.map((k) => [k, median(ls.map((l) => figures(l)[k]))]));
    const pageM = medians(lines.page);
    const row = (m) => shown.map((k) => `${k}=${m[k].toFixed(3)}`).join(' ');
    if (lines.page.length > 1 || opts.native) console.log(`median ${pageWhat}: ${row(pageM)}`);
    if (opts.native) {
      const nativeM = medians(lines.native);
      console.log(`median native ${flag}: ${row(nativeM)}`);
      console.log(`ratio page/native ${flag}: ${shown.map((k) => `${k}=${(pageM[k] / nativeM[k]).toFixed(2)}`).join(' ')}`);
    }
  }
  await stopAll();
}

main().catch(async (e) => {
  console.error(`web bench: ${e instanceof Failure ? e.message : e.stack || e}`);
  await stopAll();
  process.exit(1);
});
