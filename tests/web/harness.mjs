// What the browser test and the browser benchmark share: a loopback server for the browser build, a
// headless Chromium (Debian's, driven by puppeteer-core), touches through the DevTools protocol, and the
// game's read-only hooks (the visible controls, the player's stickman, the coins, frame times).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

// puppeteer-core lives outside the checkout (scripts/install-web-deps.sh); NODE_PATH names it, which
// only require() reads.
const puppeteer = createRequire(import.meta.url)('puppeteer-core');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json',
};

/// Serves `root` on 127.0.0.1 at a free port; `routes` maps a path to a handler (req, res) first.
export async function serve(root, routes = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (routes[url.pathname]) return routes[url.pathname](req, res);
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(path.resolve(root))) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, base: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

export function chromiumPath() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (p && fs.existsSync(p)) return p;
  throw new Error('no chromium found (apt-get install chromium, or set CHROMIUM)');
}

/// A headless Chromium with its own profile folder (removed by close), WebGL through SwiftShader.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ragfight-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: 'new', userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  return {
    browser,
    close: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); },
  };
}

/// A page of the game: its console lines are kept (and echoed with RAGFIGHT_WEB_VERBOSE=1).
export async function openGame(browser, url, width, height, context = null) {
  const page = await (context || browser).newPage();
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (process.env.RAGFIGHT_WEB_VERBOSE) console.log('  [page]', m.text());
  });
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
  const touch = await page.target().createCDPSession();
  const game = new Game(page, touch, lines);
  await game.load(url);
  return game;
}

export class Game {
  constructor(page, cdp, lines) { this.page = page; this.cdp = cdp; this.lines = lines; this.fingers = new Map(); }

  async load(url) {
    this.loadStarted = Date.now();
    await this.page.goto(url);
    await this.page.waitForFunction('window.Module && Module.rfFirstFrameAt !== undefined', { timeout: 60000 });
  }

  async reload() {
    this.lines.length = 0;
    await this.page.reload();
    await this.page.waitForFunction('window.Module && Module.rfFirstFrameAt !== undefined', { timeout: 60000 });
  }

  /// The game's state: scene, frame, screen, coins, controls (rect [x, y, w, h], origin bottom-left), player.
  async state() {
    return JSON.parse(await this.page.evaluate(() => Module.UTF8ToString(Module._rf_hook_state())));
  }

  async frameTimes() {
    return JSON.parse(await this.page.evaluate(() => Module.UTF8ToString(Module._rf_hook_frame_times())));
  }

  /// The first interactable control whose label or name is `text` (any case), or null.
  static find(state, text) {
    const t = text.toLowerCase();
    return state.controls.find((c) => c.interactable && (c.label.toLowerCase() === t || c.name.toLowerCase() === t)) || null;
  }

  /// Waits until `test(state)` gives something true; returns it. Fails naming `what` and what was visible.
  async until(what, test, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let s;
    for (;;) {
      s = await this.state();
      const got = test(s);
      if (got) return got;
      if (Date.now() > end) {
        const seen = s.controls.filter((c) => c.interactable).map((c) => c.label || c.name).join(', ');
        throw new Error(`${what}: not within ${seconds} s (scene ${s.scene}; interactable: ${seen})`);
      }
      await sleep(100);
    }
  }

  /// The centre of a control in page pixels (the canvas fills the page at a pixel ratio of 1).
  static centre(state, control) {
    const [x, y, w, h] = control.rect;
    return { x: x + w / 2, y: state.screen[1] - (y + h / 2) };
  }

  async sendTouches(type) {
    const touchPoints = [...this.fingers.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' && touchPoints.length === 0 ? [] : touchPoints });
  }
  async down(id, x, y) { this.fingers.set(id, { x, y }); await this.sendTouches('touchStart'); }
  async move(id, x, y) { this.fingers.set(id, { x, y }); await this.sendTouches('touchMove'); }
  async up(id) {
    this.fingers.delete(id);
    await this.sendTouches(this.fingers.size ? 'touchMove' : 'touchEnd');
  }

  /// Taps the control labelled or named `text` once it is there.
  async tap(text, seconds = 20) {
    const control = await this.until(`a control "${text}"`, (s) => {
      const c = Game.find(s, text);
      return c && { c, s };
    }, seconds);
    const at = Game.centre(control.s, control.c);
    await this.down(90, at.x, at.y);
    await sleep(80);
    await this.up(90);
    await sleep(150);
  }
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }
