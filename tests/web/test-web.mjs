// The browser build in headless Chromium, played with touch events only (no mouse): the menu, a tap on
// PLAY then Start, the floating stick under the left thumb, JUMP and ATTACK under the right one at the same
// time, a coin reward that survives a reload, and a save the browser refuses reported as a full disk.
// Prints one line per case and `N passed, N failed` last; exits 1 when any failed.
// The start-up's requests go through the browser's fetch to a configuration and a bundle on the same
// loopback server, with the desktop's checks: the bundle's size and sha256, and the size cap of an answer.
//   node tests/web/test-web.mjs build-web [build]   (build: the desktop build, for its sample bundle)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { Game, launch, openGame, serve, sleep } from './harness.mjs';

const root = path.resolve(process.argv[2] || 'build-web');
const sample = fs.readFileSync(path.join(path.resolve(process.argv[3] || 'build'), 'data', 'bundles', 'sample.bundle'));
const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    const detail = await body();
    results.push(true);
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)${detail ? ': ' + detail : ''}`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(condition, message) { if (!condition) throw new Error(message); }

// A configuration listing the sample bundle, with its real size and sha256 or a wrong one, and one too large.
function config(base, sha) {
  return JSON.stringify({
    admob: { appId: 'web-test', openApp: 'sim-open', banner: 'sim-banner', interstitial: 'sim-interstitial', rewarded: 'sim-rewarded' },
    listAssetBundle: [{ name: 'sample', linkToAssetBundleOnServer: `${base}/net/sample.bundle`, version: 1,
                        fileSize: sample.length, sha256: sha, type: 'Scene', platform: 'web' }],
  });
}
const goodSha = crypto.createHash('sha256').update(sample).digest('hex');
const json = (res, text) => { res.writeHead(200, { 'Content-Type': 'application/json' }); res.end(text); };
let site = null;
const routes = {
  '/net/config.json': (req, res) => json(res, config(site.base, goodSha)),
  '/net/bad-sha.json': (req, res) => json(res, config(site.base, goodSha.replace(/^./, (c) => (c === '0' ? '1' : '0')))),
  '/net/huge.json': (req, res) => json(res, JSON.stringify({ padding: 'x'.repeat(300 * 1024) })),
  '/blank.html': (req, res) => { res.writeHead(200, { 'Content-Type': 'text/html' }); res.end('<!doctype html><title>blank</title>'); },
  '/net/sample.bundle': (req, res) => { res.writeHead(200, { 'Content-Type': 'application/octet-stream' }); res.end(sample); },
};
site = await serve(root, routes);
const chromium = await launch();
// Each phase needs the one before; a failure skips what depends on it, counted as failed.
let game = null, menuReady = false, inFight = false;
const W = 1200, H = 540;

try {
  await check('the page loads and the menu appears', async () => {
    game = await openGame(chromium.browser, `${site.base}/index.html`, W, H);
    // Touches only: a mouse event reaching the game's canvas would mean the browser turned a touch into one.
    await game.page.evaluate(() => {
      window.rfMouseEvents = 0;
      for (const t of ['mousedown', 'mouseup', 'click']) Module.canvas.addEventListener(t, () => ++window.rfMouseEvents, true);
    });
    const s = await game.until('the main menu or its daily gift', (s) => s.scene === 'gameplay' &&
      (Game.find(s, 'Play') || Game.find(s, 'Collect')) && s);
    expect(s.screen[0] === W && s.screen[1] === H, `the game draws at ${s.screen}, not the page's ${W}x${H}`);
    menuReady = true;
  });

  await check('a coin reward (the daily gift) is paid on a tap, and the sound starts with that first touch', async () => {
    expect(menuReady, 'no menu');
    const audio = () => game.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const before = (await game.state()).coins;
    // Headless Chromium lets any page play, so the suspended sound a phone's browser starts with is made here.
    await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
    const silent = await audio();
    expect(silent === 'suspended', `the sound is '${silent}' before the touch`);
    await game.tap('Collect');
    const after = await game.until('coins paid', (s) => s.coins > before && s);
    expect(after.coins - before === 100, `the first day's gift paid ${after.coins - before} coins, not 100`);
    const end = Date.now() + 3000;
    while ((await audio()) !== 'running' && Date.now() < end) await sleep(100);
    const playing = await audio();
    expect(playing === 'running', `the sound is '${playing}' after the first touch`);
  });

  await check('the game follows the window through a rotation and back', async () => {
    expect(menuReady, 'no menu');
    await game.page.setViewport({ width: H, height: W, deviceScaleFactor: 1, hasTouch: true });
    const portrait = await game.until('the menu on a portrait screen', (s) => s.screen[0] === H && s.screen[1] === W &&
      Game.find(s, 'Play') && s, 5);
    const size = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    expect(size[0] === H && size[1] === W, `the canvas is ${size} after the rotation`);
    const [x, y, w, h] = Game.find(portrait, 'Play').rect;
    expect(x >= 0 && y >= 0 && x + w <= H && y + h <= W, `PLAY at ${[x, y, w, h]} is off the portrait screen`);
    await game.page.setViewport({ width: W, height: H, deviceScaleFactor: 1, hasTouch: true });
    await game.until('the landscape screen again', (s) => s.screen[0] === W && s.screen[1] === H, 5);
    return `${H}x${W} and back to ${W}x${H}`;
  });

  await check('a touch on the full-screen button takes the page full screen', async () => {
    expect(menuReady, 'no menu');
    const at = await game.page.evaluate(() => {
      const b = document.getElementById('fullscreen').getBoundingClientRect();
      return [b.x + b.width / 2, b.y + b.height / 2];
    });
    await game.down(7, at[0], at[1]);
    await sleep(50);
    await game.up(7);
    const end = Date.now() + 3000;
    while (!(await game.page.evaluate(() => !!document.fullscreenElement)) && Date.now() < end) await sleep(100);
    const [full, button] = await game.page.evaluate(() => [!!document.fullscreenElement,
      getComputedStyle(document.getElementById('fullscreen')).display]);
    expect(full, 'the page is not full screen after the touch');
    expect(button === 'none', 'the button still shows in full screen');
    const s = await game.until('the game still drawing the whole window', (t) => t.screen[0] === W && t.screen[1] === H && t, 5);
    await game.page.evaluate(() => document.exitFullscreen());
    return `full screen, game at ${s.screen.join('x')}`;
  });

  await check('PLAY then Start reaches the fight', async () => {
    expect(menuReady, 'no menu');
    await game.tap('Play');
    await game.tap('Start');
    await game.until('the player may act after the count-down', (s) => s.player && s.player.canControl, 30);
    inFight = true;
  });

  await check('a drag on the left moves the player with the floating stick', async () => {
    expect(inFight, 'no fight');
    const s0 = await game.until('a standing player', (s) => s.player && s.player.position && s);
    const z0 = s0.player.position[2];
    // The stick appears where the thumb lands, low on the left; dragging right asks for screen right (-z).
    const x = W * 0.18, y = H * 0.7;
    await game.down(1, x, y);
    for (let i = 1; i <= 6; ++i) { await game.move(1, x + 20 * i, y); await sleep(30); }
    const held = await game.until('the stick pointing right', (s) => s.player && s.player.stick[0] > 0.5 && s, 5);
    await sleep(1500);
    const s1 = await game.state();
    await game.up(1);
    const dz = s1.player.position[2] - z0;
    expect(dz < -0.5, `the stickman moved ${dz.toFixed(2)} along z (stick ${held.player.stick}); wanted at least 0.5 to screen right`);
    return `moved ${dz.toFixed(2)} along z with the stick at ${held.player.stick.map((v) => v.toFixed(2))}`;
  });

  await check('JUMP and ATTACK fire under the right thumb while the left one holds the stick', async () => {
    expect(inFight, 'no fight');
    const s = await game.state();
    const jump = Game.find(s, 'Jump') || s.controls.find((c) => c.interactable && /jump/i.test(c.name));
    const attack = Game.find(s, 'Attack') || s.controls.find((c) => c.interactable && /attack/i.test(c.name));
    expect(jump && attack, 'no JUMP or ATTACK control on screen: ' + s.controls.filter((c) => c.interactable).map((c) => c.name).join(', '));
    await sleep(800);  // the last jump long enough ago to tell a new one
    // Left thumb on the stick, held through both presses: several fingers at once.
    await game.down(1, W * 0.18, H * 0.7);
    await game.move(1, W * 0.18 - 60, H * 0.7);
    const j = Game.centre(s, jump);
    const beforeJump = (await game.state()).player.sinceJumped;
    await game.down(2, j.x, j.y);
    const jumped = await game.until('a jump', (t) => t.player.sinceJumped < beforeJump && t.player.sinceJumped < 0.5 && t, 3);
    await game.up(2);
    const a = Game.centre(s, attack);
    const ammoBefore = jumped.player.ammo;
    await game.down(3, a.x, a.y);
    const attacked = await game.until('an attack while ATTACK is held', (t) => t.player.holdAttack &&
      (t.player.sincePunch < 0.3 || (t.player.hasWeapon && t.player.ammo < ammoBefore)) && t, 3);
    await game.up(3);
    const stick = attacked.player.stick[0];
    await game.up(1);
    const released = await game.until('ATTACK released', (t) => !t.player.holdAttack && t, 3);
    expect(stick < -0.3, `the stick let go while the right thumb pressed (stick ${stick})`);
    expect(released, 'attack held after the finger lifted');
    const mouse = await game.page.evaluate(() => window.rfMouseEvents);
    expect(mouse === 0, `${mouse} mouse events reached the game's canvas`);
    return `jumped (${jumped.player.sinceJumped.toFixed(2)} s ago), attacked (punch ${attacked.player.sincePunch.toFixed(2)} s ago, ` +
      `weapon ${attacked.player.hasWeapon}), stick ${stick.toFixed(2)} held meanwhile`;
  });

  await check('the coins survive a reload of the page', async () => {
    expect(menuReady, 'no menu');
    const coins = (await game.state()).coins;
    expect(coins >= 100, `only ${coins} coins before the reload`);
    await game.reload();
    const s = await game.until('the menu after the reload', (t) => t.scene === 'gameplay' && Game.find(t, 'Play') && t);
    expect(s.coins === coins, `${s.coins} coins after the reload, ${coins} before`);
    expect(!Game.find(s, 'Collect'), 'the daily gift is offered again after the reload');
    return `${s.coins} coins before and after`;
  });

  await check('two people on one phone: VERSUS opened by a finger seats both screen halves, and each half walks only its own stickman', async () => {
    expect(menuReady, 'no menu');
    await game.tap('Versus');
    const seats = await game.until('the seat screen', (s) => Game.find(s, 'FIGHT!') && s, 5);
    const halves = ['Touch left', 'Touch right'].filter((t) => seats.controls.some((c) => c.label.includes(t)));
    expect(halves.length === 2, `the seats opened by a finger show ${halves.join(', ') || 'no touch half'}`);
    // The two computers go, so nobody else walks into the people.
    for (let i = 0; i < 3; ++i) await game.tap('Seat3');
    for (let i = 0; i < 3; ++i) await game.tap('Seat4');
    await game.tap('FIGHT!');
    const fight = await game.until('both people able to act', (s) => s.versus && s.versus.inRound &&
      s.versus.seats[0].canControl && s.versus.seats[1].canControl && s, 30);
    expect(fight.versus.seats[2].kind === 'off' && fight.versus.seats[3].kind === 'off',
      `seats 3 and 4 are ${fight.versus.seats[2].kind} and ${fight.versus.seats[3].kind}`);
    const walked = [];
    // Each person's thumb low on their own side; each drags towards the other, away from the map's edges
    // (they start far apart). The screen's right is the world's -z.
    for (const [seat, x] of [[0, W * 0.12], [1, W * 0.88]]) {
      const now = (await game.state()).versus;
      expect(now.inRound, `the round ended before seat ${seat + 1}'s walk`);
      const before = now.seats;
      const dx = before[1 - seat].position[2] < before[seat].position[2] ? 1 : -1;
      await game.down(1, x, H * 0.75);
      for (let i = 1; i <= 6; ++i) { await game.move(1, x + 15 * i * dx, H * 0.75); await sleep(30); }
      await game.until(`seat ${seat + 1}'s stick held`, (s) => Math.abs(s.versus.seats[seat].move) > 0.5 && s, 5);
      // While the thumb holds, the other seat's stick reads nothing and its stickman takes no running step
      // (it may still slide from its own walk).
      let ownRan = false;
      for (let i = 0; i < 5; ++i) {
        await sleep(100);
        const o = (await game.state()).versus.seats;
        ownRan = ownRan || o[seat].running;
        expect(o[1 - seat].move === 0 && !o[1 - seat].running,
          `seat ${seat + 1}'s thumb reached seat ${2 - seat} (its stick ${o[1 - seat].move}, running ${o[1 - seat].running})`);
      }
      const after = (await game.state()).versus.seats;
      await game.up(1);
      const own = after[seat].position[2] - before[seat].position[2];
      expect(ownRan, `seat ${seat + 1}'s stickman took no running step`);
      expect(own * dx < -0.5, `seat ${seat + 1} moved ${own.toFixed(2)} along z; wanted at least 0.5 towards seat ${2 - seat}`);
      walked.push(`P${seat + 1} ${own.toFixed(2)}`);
      await game.until(`seat ${seat + 1} stopping`, (s) => !s.versus.seats[seat].running && s, 5);
    }
    return `moved along z: ${walked.join(', ')}`;
  });

  await check('a simulated rewarded advert doubles the gift; the shop and the missions open and close on taps', async () => {
    const context = await chromium.browser.createBrowserContext();
    const g = await openGame(chromium.browser, `${site.base}/index.html?seed=4`, W, H, context);
    await g.until('the daily gift', (s) => Game.find(s, 'Collect') && s);
    const end = Date.now() + 15000;  // the simulated service answers after its latency
    while (!g.lines.some((l) => /Rewarded ad loaded/.test(l)) && Date.now() < end) await sleep(100);
    await g.tap('x2 (VIDEO)');
    await g.until('the advert', (s) => s.controls.some((c) => /^Advertisement$/.test(c.label)) && s, 5);
    const paid = await g.until('the doubled gift after the advert', (s) => s.coins === 200 && Game.find(s, 'Shop') && s, 15);
    await g.tap('Shop');
    await g.tap('Outfits');
    await g.tap('Plain');
    await g.until('the outfit worn', (s) => s.controls.some((c) => /equip/i.test(c.label)) && s, 5);
    await g.tap('Back');
    await g.tap('Missions');
    const missions = await g.until('three missions', (s) => s.controls.filter((c) => /^Row\d$/.test(c.name)).length === 3 && s, 5);
    await g.tap('Back');
    await g.until('the menu again', (s) => Game.find(s, 'Play') && s, 5);
    await g.reload();
    const again = await g.until('the menu after the reload', (s) => Game.find(s, 'Play') && s);
    expect(again.coins === paid.coins, `${again.coins} coins after the reload, ${paid.coins} before`);
    await context.close();
    return `${paid.coins} coins; missions: ${missions.controls.filter((c) => /^Row\d$/.test(c.name)).map((c) => c.label).join('; ')}`;
  });

  // Each start-up case in a fresh profile, so nothing is cached from the one before.
  async function startWith(query) {
    const context = await chromium.browser.createBrowserContext();
    const g = await openGame(chromium.browser, `${site.base}/index.html?${query}`, W, H, context);
    await g.until('the menu', (s) => s.scene === 'gameplay' && (Game.find(s, 'Play') || Game.find(s, 'Collect')), 30);
    return { g, context };
  }
  const waitLine = async (g, re, seconds = 10) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const line = g.lines.find((l) => re.test(l));
      if (line) return line;
      await sleep(100);
    }
    throw new Error(`no line like ${re}; last lines: ${g.lines.slice(-6).join(' | ')}`);
  };

  await check('the start-up fetches its configuration and a bundle through the browser, checked by size and sha256', async () => {
    const { g, context } = await startWith(`config-url=${encodeURIComponent(site.base + '/net/config.json')}`);
    await waitLine(g, /configuration: 1 bundles/);
    const loaded = await waitLine(g, /bundle 'sample' version 1 loaded/);
    await context.close();
    return loaded;
  });

  await check('a bundle whose sha256 differs is refused, and the game starts without it', async () => {
    const { g, context } = await startWith(`config-url=${encodeURIComponent(site.base + '/net/bad-sha.json')}`);
    const refused = await waitLine(g, /sha256|SHA-256|checksum/i);
    expect(!g.lines.some((l) => /bundle 'sample' version 1 loaded/.test(l)), 'the bundle with the wrong sha256 was loaded');
    await context.close();
    return refused;
  });

  await check('a configuration address on another site, given in a link, is ignored', async () => {
    const elsewhere = site.base.replace('127.0.0.1', 'localhost') + '/net/config.json';
    const { g, context } = await startWith(`config-url=${encodeURIComponent(elsewhere)}`);
    const line = await waitLine(g, /is not on this page's own site/);
    await sleep(500);
    expect(!g.lines.some((l) => /configuration: 1 bundles/.test(l)), 'the configuration from the other site was read');
    await context.close();
    return line;
  });

  await check('an answer over the size cap is refused and the game goes on offline', async () => {
    const { g, context } = await startWith(`config-url=${encodeURIComponent(site.base + '/net/huge.json')}`);
    const line = await waitLine(g, /larger than 262144 bytes/);
    await context.close();
    return line;
  });

  await check('a purchase the page was closed in the middle of lands whole at the next start', async () => {
    const context = await chromium.browser.createBrowserContext();
    // As a page killed between the journal and the last of its entries leaves it: coins paid, item not yet.
    // Written from a page of the same site without the game, so no game is there to finish it first.
    const blank = await context.newPage();
    await blank.goto(`${site.base}/blank.html`);
    await blank.evaluate(() => {
      localStorage.setItem('ragfight/UserCoin', 'i:50');
      localStorage.setItem('ragfight.transaction', JSON.stringify({ set: { UserCoin: 'i:50', HealPowerUps: 'i:2' }, remove: [] }));
    });
    await blank.close();
    const g = await openGame(chromium.browser, `${site.base}/index.html?seed=5`, W, H, context);
    const line = await waitLine(g, /completing a change of 2 values/);
    const stored = await g.page.evaluate(() => [localStorage.getItem('ragfight/HealPowerUps'), localStorage.getItem('ragfight.transaction')]);
    const s = await g.state();
    expect(s.coins === 50, `${s.coins} coins after the completed change`);
    expect(stored[0] === 'i:2' && stored[1] === null, `stored after the start: item ${stored[0]}, journal ${stored[1]}`);
    await context.close();
    return line;
  });

  await check('a save the browser refuses is reported as a full disk, and the coins still show', async () => {
    // A fresh origin profile whose storage is filled to its quota before the game starts.
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${site.base}/index.html?seed=2`);
    await page.evaluate(() => {
      localStorage.clear();
      const chunk = 'x'.repeat(256 * 1024);
      try { for (let i = 0; i < 1000; ++i) localStorage.setItem('filler' + i, chunk); } catch (e) {}
      try { for (let i = 0; i < 100000; ++i) localStorage.setItem('f' + i, 'x'.repeat(64)); } catch (e) {}
    });
    await page.close();
    const full = await openGame(chromium.browser, `${site.base}/index.html?seed=2`, W, H, context);
    await full.until('the daily gift', (s) => Game.find(s, 'Collect') && s);
    await full.tap('Collect');
    const s = await full.until('coins shown', (t) => t.coins === 100 && t);
    expect(s.coins === 100, 'the gift was not shown as paid');
    await sleep(300);
    const line = full.lines.find((l) => /preferences: cannot save .*full/.test(l));
    expect(line, 'no line reporting the full storage; lines: ' + full.lines.filter((l) => /error|warn/i.test(l)).join(' | '));
    await context.close();
    return line;
  });
} finally {
  await chromium.close();
  site.close();
}
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
