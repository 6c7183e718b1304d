// Takes docs/web-installed.png: the page as an installed app on a phone, in the standalone
// display mode (emulated through the DevTools protocol; the page's media queries and its
// portrait lock see it), with the level on screen and the version line.
//   node tests/web/installed_shot.mjs [--out docs/web-installed.png]
// Uses the same built page, server and browser as browser.mjs.
import path from 'node:path';
import {
  Failure, defaultPaths, launchBrowser, loadPlaywright, parseArgs, phonePage, sourceDir,
  startServer, stopAll, sweep, waitForLine,
} from './browser.mjs';

const opts = parseArgs(process.argv.slice(2), { ...defaultPaths, out: path.join(sourceDir, 'docs/web-installed.png') });
try {
  const pw = loadPlaywright(opts.nodeModules);
  const { url } = await startServer(opts.serve, opts.app);
  const browser = await launchBrowser(pw);
  const { context, page, log } = await phonePage(browser);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'display-mode', value: 'standalone' }] });
  await page.goto(url + 'index.html');
  if (!await page.evaluate(() => matchMedia('(display-mode: standalone)').matches)) {
    throw new Failure('the browser does not emulate the standalone display mode');
  }
  await waitForLine(log, /^gobble: level 1 ready$/, { timeoutMs: 90000, what: 'level 1 ready' });
  const mark = log.length;
  await sweep(cdp, page, { done: () => log.slice(mark).some((l) => /^gobble: swallowed 3$/.test(l.text)),
                           deadline: Date.now() + 60000 });
  await page.screenshot({ path: opts.out });
  console.log(`installed page: ${opts.out}`);
} catch (e) {
  console.error(`installed_shot: FAIL: ${e instanceof Failure ? e.message : e.stack || e}`);
  process.exitCode = 1;
} finally {
  await stopAll();
}
