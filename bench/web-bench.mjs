// The browser build beside the desktop build, in the same run on this machine: download size, time from
// page load (process start on desktop) to the first frame and to the first frame of the menu, and the frame
// time of a 60 s autoplay fight (mean and p99), in headless Chromium (SwiftShader WebGL) and on desktop
// (bench_autoplay_frames: the same frames through SDL's OpenGL renderer offscreen).
//   node bench/web-bench.mjs [build-web] [build] [seconds=60]
// Needs NODE_PATH to name puppeteer-core's folder (make bench-web sets it) and xvfb-run for the desktop start.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { Game, launch, openGame, serve, sleep } from '../tests/web/harness.mjs';

const web = path.resolve(process.argv[2] || 'build-web');
const desktop = path.resolve(process.argv[3] || 'build');
const seconds = Number(process.argv[4] || 60);
const W = 1200, H = 540;

function stats(values) {
  const v = [...values].sort((a, b) => a - b);
  const mean = v.reduce((s, x) => s + x, 0) / Math.max(1, v.length);
  return { n: v.length, mean, p99: v[Math.min(v.length - 1, Math.floor(0.99 * v.length))] };
}
const mb = (bytes) => (bytes < 1e5 ? (bytes / 1e3).toFixed(1) + ' kB' : (bytes / 1e6).toFixed(2) + ' MB');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
function folderBytes(dir) {
  let total = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true }))
    total += e.isDirectory() ? folderBytes(path.join(dir, e.name)) : fs.statSync(path.join(dir, e.name)).size;
  return total;
}

// Download size.
console.log('== download size');
let webTotal = 0, webGzip = 0;
for (const f of ['index.html', 'ragfight.js', 'ragfight.wasm', 'ragfight.data']) {
  const bytes = fs.readFileSync(path.join(web, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  webTotal += bytes.length; webGzip += gz;
  console.log(`browser ${f.padEnd(14)} ${mb(bytes.length).padStart(10)}  (gzip ${mb(gz)})`);
}
console.log(`browser total          ${mb(webTotal).padStart(10)}  (gzip ${mb(webGzip)})`);
const exe = fs.statSync(path.join(desktop, 'ragfight')).size;
const stripped = path.join(os.tmpdir(), `ragfight-stripped-${process.pid}`);
execFileSync('strip', ['-o', stripped, path.join(desktop, 'ragfight')]);
const exeStripped = fs.statSync(stripped).size;
fs.rmSync(stripped);
const data = folderBytes(path.join(desktop, 'data'));
console.log(`desktop ragfight       ${mb(exe).padStart(10)}  (stripped ${mb(exeStripped)}; shared libraries not counted)`);
console.log(`desktop data/          ${mb(data).padStart(10)}`);

// Start-up: three fresh loads each.
console.log('== start-up (median of 3)');
const site = await serve(web);
const chromium = await launch();
const webFirst = [], webMenu = [];
try {
  for (let i = 0; i < 3; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: W, height: H, deviceScaleFactor: 1, hasTouch: true });
    await page.goto(`${site.base}/index.html`);
    // Polled every animation frame: the first frame whose controls show the menu (or its daily gift).
    const t = await page.evaluate(() => new Promise((resolve) => {
      function poll() {
        if (window.Module && Module._rf_hook_state && Module.rfFirstFrameAt !== undefined) {
          const s = JSON.parse(Module.UTF8ToString(Module._rf_hook_state()));
          if (s.controls.some((c) => c.interactable && /^(play|collect)$/i.test(c.name)))
            return resolve({ first: Module.rfFirstFrameAt, menu: performance.now() });
        }
        requestAnimationFrame(poll);
      }
      poll();
    }));
    webFirst.push(t.first); webMenu.push(t.menu);
    await context.close();
  }
  console.log(`browser page load to first frame ${median(webFirst).toFixed(0)} ms, to first menu frame ${median(webMenu).toFixed(0)} ms`);

  const deskFirst = [], deskMenu = [];
  for (let i = 0; i < 3; ++i) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ragfight-bench-'));
    const script = path.join(profile, 'menu.txt');
    fs.writeFileSync(script, 'wait 0.016\ndump\n'.repeat(600) + 'quit\n');
    const started = performance.now();
    const r = await new Promise((resolve) => {
      const child = spawn('xvfb-run', ['-a', '-s', `-screen 0 ${W}x${H}x24`, path.join(desktop, 'ragfight'),
        '--profile', profile, '--ui-script', script, '--size', `${W}x${H}`], { stdio: ['ignore', 'pipe', 'pipe'] });
      let out = '', menu = null, first = null;
      const take = (chunk) => {
        out += chunk;
        const m = /start-up to the first frame: ([0-9.]+) s/.exec(out);
        if (m && first === null) first = Number(m[1]) * 1000;
        if (menu === null && /"name":"(Play|Collect)"/i.test(out)) { menu = performance.now() - started; child.kill('SIGTERM'); }
      };
      child.stdout.on('data', take); child.stderr.on('data', take);
      child.on('exit', () => resolve({ first, menu, out }));
    });
    fs.rmSync(profile, { recursive: true, force: true });
    if (r.first === null || r.menu === null) { console.log('desktop start not measured:', r.out.slice(-400)); break; }
    deskFirst.push(r.first); deskMenu.push(r.menu);
  }
  if (deskFirst.length)
    console.log(`desktop process start to first frame ${median(deskFirst).toFixed(0)} ms, to first menu frame ${median(deskMenu).toFixed(0)} ms (under xvfb-run, its own start included)`);

  // Frame time of an autoplay fight.
  console.log(`== frame time, ${seconds} s autoplay fight at ${W}x${H}`);
  const game = await openGame(chromium.browser, `${site.base}/index.html?autoplay&seed=1`, W, H);
  await game.until('the fight', (s) => s.player && s);
  await game.frameTimes();
  await game.page.evaluate(() => {
    window.rfIntervals = [];
    let last = performance.now();
    (function tick(now) { window.rfIntervals.push(now - last); last = now; requestAnimationFrame(tick); })(last);
  });
  await sleep(seconds * 1000);
  const work = stats(await game.frameTimes());
  const intervals = stats(await game.page.evaluate(() => window.rfIntervals.slice(1)));
  const end = await game.state();
  console.log(`browser work per frame  ${work.n} frames, mean ms ${work.mean.toFixed(3)} p99 ms ${work.p99.toFixed(3)}`);
  console.log(`browser frame interval  mean ms ${intervals.mean.toFixed(3)} p99 ms ${intervals.p99.toFixed(3)} (the page's frame callback)`);
  console.log(`browser fight still on at the end: ${end.player ? 'yes' : 'no'} (scene ${end.scene})`);
} finally {
  await chromium.close();
  site.close();
}
const desk = execFileSync(path.join(desktop, 'bench', 'bench_autoplay_frames'), [String(seconds), String(W), String(H), '1']).toString().trim();
console.log(`desktop ${desk}`);
