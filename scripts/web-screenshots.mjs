// Screenshots of the browser build in headless Chromium: the menu and a fight, at a landscape phone's shape
// (2400x1080) and at 4:3 (1600x1200).
//   NODE_PATH=<puppeteer-core's folder> node scripts/web-screenshots.mjs build-web OUTDIR
import fs from 'node:fs';
import path from 'node:path';
import { launch, openGame, serve, sleep } from '../tests/web/harness.mjs';

const web = path.resolve(process.argv[2] || 'build-web');
const out = path.resolve(process.argv[3] || 'screenshots');
fs.mkdirSync(out, { recursive: true });
const site = await serve(web);
const chromium = await launch();
try {
  for (const [w, h] of [[2400, 1080], [1600, 1200]]) {
    // A fresh profile each: the daily gift shows over the menu as on a first start.
    const context = await chromium.browser.createBrowserContext();
    const game = await openGame(chromium.browser, `${site.base}/index.html`, w, h, context);
    await game.until('the daily gift', (s) => s.controls.some((c) => c.interactable && /^collect$/i.test(c.name)));
    await sleep(1000);
    const shots = [path.join(out, `web-gift-${w}x${h}.png`), path.join(out, `web-menu-${w}x${h}.png`),
                   path.join(out, `web-fight-${w}x${h}.png`)];
    await game.page.screenshot({ path: shots[0] });
    await game.tap('Collect');
    await sleep(1500);  // the demo fight behind the menu under way
    await game.page.screenshot({ path: shots[1] });
    await game.tap('Play');
    await game.tap('Start');
    await game.until('the fight', (s) => s.player && s.player.canControl, 30);
    // The left thumb down and dragged, so the floating stick shows where it landed.
    await game.down(1, w * 0.2, h * 0.7);
    // Towards the middle of the map: the player starts near an edge.
    const toward = (await game.state()).player.position[2] > 0 ? 1 : -1;
    for (let i = 1; i <= 5; ++i) { await game.move(1, w * 0.2 + toward * 16 * i, h * 0.7 - 6 * i); await sleep(40); }
    await sleep(700);
    await game.page.screenshot({ path: shots[2] });
    await game.up(1);
    await context.close();
    console.log(`${w}x${h}: ${shots.join(' ')}`);
  }
} finally {
  await chromium.close();
  site.close();
}
