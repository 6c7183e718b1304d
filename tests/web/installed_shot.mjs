// Takes docs/web-installed.png: the page as an installed app, in the standalone display
// mode (Chromium opens it with --app=URL, as an installed app's window; the page checks
// the mode through its media query), at a phone's size with the level in play.
//   node tests/web/installed_shot.mjs [--out docs/web-installed.png]
// Uses the same built page, server and browser as browser.mjs.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  Failure, chromiumPath, defaultPaths, loadPlaywright, parseArgs, sourceDir, startServer, sweep, waitForLine,
} from './browser.mjs';

const opts = parseArgs(process.argv.slice(2), { ...defaultPaths, out: path.join(sourceDir, 'docs/web-installed.png') });
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gobble-app-'));
let server = null, context = null;
try {
  const pw = loadPlaywright(opts.nodeModules);
  const started = await startServer(opts.serve, opts.app);
  server = started.proc;
  context = await pw.chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true,
    // A phone's size through the window, not emulation: emulating a device ends the app mode.
    args: [`--app=${started.url}index.html`, '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=360,640', '--force-device-scale-factor=2', '--touch-events=enabled'],
    viewport: null,
  });
  const page = context.pages()[0] || await context.waitForEvent('page');
  const log = [];
  page.on('console', (m) => log.push({ type: m.type(), text: m.text(), at: Date.now() }));
  await page.reload();  // the first lines went by before the listener
  if (!await page.evaluate(() => matchMedia('(display-mode: standalone)').matches)) {
    throw new Failure('the app window is not in the standalone display mode');
  }
  await waitForLine(log, /^gobble: level 1 ready$/, { timeoutMs: 90000, what: 'level 1 ready' });
  const cdp = await context.newCDPSession(page);
  await sweep(cdp, page, { done: () => log.some((l) => /^gobble: swallowed 3$/.test(l.text)), deadline: Date.now() + 20000 });
  await page.screenshot({ path: opts.out });
  console.log(`installed page (standalone display mode): ${opts.out}`);
} catch (e) {
  console.error(`installed_shot: FAIL: ${e instanceof Failure ? e.message : e.stack || e}`);
  process.exitCode = 1;
} finally {
  if (context) await context.close().catch(() => {});
  if (server) server.kill('SIGTERM');
  fs.rmSync(profile, { recursive: true, force: true });
}
