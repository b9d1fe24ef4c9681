// The live panel in a real browser: corvane-host --serve driven through Debian's chromium.
//   node tests/browser/panel.test.mjs --host build/default/tools/corvane-host [--screenshot FILE.png]
// The browser is found on PATH (chromium, chromium-browser, google-chrome) or in CORVANE_CHROMIUM.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const option = name => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const hostPath = option('--host');
const screenshot = option('--screenshot');
if (!hostPath) {
  console.error('usage: panel.test.mjs --host PATH [--screenshot FILE.png]');
  process.exit(2);
}

function findBrowser() {
  if (process.env.CORVANE_CHROMIUM) return process.env.CORVANE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (set CORVANE_CHROMIUM)');
}

function startHost(output) {
  const child = spawn(hostPath, ['--serve', '0', '--output', output], {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('the host did not start serving')), 30000);
    child.stdout.on('data', d => {
      seen += d;
      const m = seen.match(/serving (http:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve({child, url: m[1]}); }
    });
    child.on('exit', code => reject(new Error('the host stopped: ' + code)));
  });
}

// How long a wait may take: a host built with the sanitizers on a busy machine is several
// times slower; each wait ends as soon as what it waits for shows.
const patience = 30000;

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'PASS ' : 'FAIL ') + what);
  if (!ok) ++failures;
}

const output = mkdtempSync(join(tmpdir(), 'corvane-browser-'));
const {child, url} = await startHost(output);
const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const browser = await chromium.launch({executablePath: findBrowser(), headless: true, args: flags});
try {
  const page = await browser.newPage({viewport: {width: 1280, height: 720}});
  await page.goto(url);
  const main = page.locator('#win-0 img');
  await page.waitForFunction(() => document.querySelector('#win-0 img')?.dataset.version, null, {timeout: patience * 2});
  check(await page.locator('#win-0').isVisible() && await main.evaluate(i => i.naturalWidth) === 1024,
    'the page shows the main panel');

  // The information panel: the test gauge at (8, 621), 199 x 97 on the main panel, which the
  // page scales to fit the browser.
  let box = await main.boundingBox();
  let s = box.width / 1024;
  check(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1280.5 && box.y + box.height <= 720.5 && box.height >= 719,
    'the main panel fills the height of a 1280 x 720 page');
  const region = {x: box.x + 8 * s, y: box.y + 621 * s, width: 199 * s, height: 97 * s};
  const before = await page.screenshot({clip: region});
  await page.mouse.click(box.x + 100 * s, box.y + 670 * s);
  await page.locator('#log', {hasText: 'test[0] static shown'}).waitFor({timeout: patience});
  check(true, "the host's log says the information panel opened");
  let after = await page.screenshot({clip: region});
  for (const until = Date.now() + patience; before.equals(after) && Date.now() < until;) {
    await page.waitForTimeout(100);
    after = await page.screenshot({clip: region});
  }
  check(!before.equals(after), 'the picture changed where the information panel opens');
  check(await main.evaluate(i => getComputedStyle(i).cursor) === 'pointer', "the cursor is the area's hand");
  // A tooltip shows over the first area that has one of its own, and a gauge's tooltip
  // over a point of the gauge outside its areas (the radar's, the only gauge tooltip).
  const tipped = await page.evaluate(() => {
    const inside = (a, x, y) => x >= a[0] && y >= a[1] && x < a[0] + a[2] && y < a[1] + a[3];
    const at = (g, x, y, text) => ({window: g.window, x: g.x + x / g.sx, y: g.y + y / g.sy, text});
    let area = null, gauge = null;
    for (const g of layout.gauges) {
      const a = g.areas.find(a => a[6]);
      if (!area && a) area = at(g, a[0] + a[2] / 2, a[1] + a[3] / 2, a[6]);
      if (gauge || !g.tooltip) continue;
      for (let y = 2; y < g.h * g.sy && !gauge; y += 4) {
        for (let x = 2; x < g.w * g.sx && !gauge; x += 4) {
          if (!g.areas.some(a => inside(a, x, y))) gauge = at(g, x, y, g.tooltip);
        }
      }
    }
    return [area, gauge];
  });
  for (const [what, spot] of [['a mouse area shows its tooltip', tipped[0]],
    ["a gauge outside its areas shows the gauge's tooltip", tipped[1]]]) {
    if (!spot) {
      console.log('SKIP no tooltip record for: ' + what);
      continue;
    }
    const title = await page.evaluate(i => layout.windows[i].title, spot.window);
    if (spot.window > 0) await page.evaluate(t => setting('window ' + quoted(t) + ' open'), title);
    const img = page.locator('#win-' + spot.window + ' img');
    await img.waitFor({state: 'visible', timeout: patience});
    await page.waitForFunction(i => document.querySelector('#win-' + i + ' img')?.dataset.version, spot.window,
      {timeout: patience});
    const at = await img.boundingBox();
    await page.mouse.move(at.x + spot.x * at.width / await img.evaluate(i => i.naturalWidth || 1),
      at.y + spot.y * at.height / await img.evaluate(i => i.naturalHeight || 1));
    await page.waitForFunction(t => !document.getElementById('tip').hidden &&
      document.getElementById('tip').textContent === t, spot.text, {timeout: patience}).catch(() => {});
    check(await page.locator('#tip').textContent() === spot.text, 'hovering ' + what + ': ' +
      JSON.stringify(spot.text));
    await page.mouse.move(0, 0);
    if (spot.window > 0) await page.evaluate(t => setting('window ' + quoted(t) + ' closed'), title);
  }
  await page.keyboard.down('Alt');
  const outlines = await page.locator('#win-0 .outline').count();
  await page.keyboard.up('Alt');
  check(outlines > 0 && await page.locator('#stage .outline').count() === 0,
    'Alt outlines the clickable areas while it is held (' + outlines + ' on the main panel)');

  // Every window icon of the glareshield opens its window, wholly on the page, at both sizes.
  const windowIndex = t => page.evaluate(t => [...document.querySelectorAll('#stage .window')]
    .findIndex(d => d.dataset.title === t), t);
  const toggles = [['Overhead', 904, 166], ['Radios', 944, 166], ['Radios 2', 984, 166],
    ['Throttle Quadrant', 904, 198], ['Lights', 944, 198], ['Clock', 984, 198], ['GPS', 904, 230]];
  for (const [vw, vh] of [[1280, 720], [1920, 1080]]) {
    await page.setViewportSize({width: vw, height: vh});
    await page.waitForFunction(w => document.querySelector('#win-0 img').getBoundingClientRect().height >
      (w > 1300 ? 800 : 0), vw);
    box = await main.boundingBox();
    s = box.width / 1024;
    const stage = await page.locator('#holder').boundingBox();
    for (const [title, x, y] of toggles) {
      const index = await windowIndex(title);
      await page.mouse.click(box.x + (x + 9) * s, box.y + (y + 9) * s);
      const win = page.locator('#win-' + index);
      await win.waitFor({state: 'visible', timeout: patience});
      await page.waitForFunction(i => document.querySelector('#win-' + i + ' img')?.dataset.version, index,
        {timeout: patience});
      const b = await win.boundingBox();
      check(index > 0 && await page.locator('#open-' + index).isChecked() && b.x >= stage.x && b.y >= stage.y &&
        b.x + b.width <= stage.x + stage.width + 0.5 && b.y + b.height <= stage.y + stage.height + 0.5 &&
        b.x + b.width <= vw && b.y + b.height <= vh,
        `its icon opened the ${title} window, wholly on the ${vw} x ${vh} page`);
      // The window may cover the icons: closed again by its frame's button, or its box in the list.
      if (vw === 1280) await win.locator('.frame button.close').click();
      else await page.locator('#open-' + index).uncheck();
      await win.waitFor({state: 'hidden', timeout: patience});
    }
  }

  // A popup dragged by its frame stays where it is dropped, and a click on it reaches the
  // window pixel under the pointer.
  {
    const index = await windowIndex('Radios');
    await page.mouse.click(box.x + 953 * s, box.y + 175 * s);
    const win = page.locator('#win-' + index);
    await win.waitFor({state: 'visible', timeout: patience});
    const bar = await win.locator('.frame').boundingBox();
    const from = await win.locator('img').boundingBox();
    await page.mouse.move(bar.x + 40, bar.y + bar.height / 2);
    await page.mouse.down();
    await page.mouse.move(bar.x - 260, bar.y + bar.height / 2 + 8, {steps: 5});
    await page.mouse.up();
    await page.waitForTimeout(200);
    const to = await win.locator('img').boundingBox();
    check(Math.abs(to.x - (from.x - 300)) < 2 && Math.abs(to.y - (from.y + 8)) < 2,
      'a dragged popup stays where it was dropped');
    const asked = page.waitForRequest(r => r.url().endsWith('/mouse') && r.method() === 'POST');
    await page.mouse.click(to.x + 50 * s, to.y + 40 * s);
    const sent = new URLSearchParams((await asked).postData());
    check(sent.get('window') === String(index) && Math.abs(Number(sent.get('x')) - 50) <= 1 &&
      Math.abs(Number(sent.get('y')) - 40) <= 1, 'a click on the moved popup lands on its pixel (50, 40)');
    await page.reload();
    await page.waitForFunction(i => !document.querySelector('#win-' + i).hidden, index, {timeout: patience});
    const kept = await win.locator('img').boundingBox();
    check(Math.abs(kept.x - to.x) < 2 && Math.abs(kept.y - to.y) < 2, 'its place is kept for the session');
    await win.locator('.frame button.close').click();
    await win.waitFor({state: 'hidden', timeout: patience});
  }

  // Keys raise what the simulator's would: Shift+2 the second window of the window titles, F7
  // a notch of flap; '?' lists them.
  {
    const second = page.locator('#win-1');
    await page.keyboard.press('Shift+Digit2');
    await second.waitFor({state: 'visible', timeout: patience});
    check(true, 'Shift+2 opened ' + await second.getAttribute('data-title'));
    await page.keyboard.press('Shift+Digit2');
    await second.waitFor({state: 'hidden', timeout: patience});
    await page.evaluate(() => post('/watch', {names: 'trailing_edge_flaps'}));
    const flaps = () => page.evaluate(async () => (await (await fetch('/state')).json()).watch[0]?.[1]);
    for (const until = Date.now() + patience; await flaps() !== 0 && Date.now() < until;) await page.waitForTimeout(100);
    await page.keyboard.press('F7');
    for (const until = Date.now() + patience; !(await flaps() > 0) && Date.now() < until;) await page.waitForTimeout(100);
    check(await flaps() > 0, 'F7 lowered the flaps a notch');
    await page.keyboard.press('F5');
    await page.keyboard.press('?');
    check(await page.locator('#help', {hasText: 'parking brake'}).isVisible(), "'?' shows the keys");
    await page.keyboard.press('?');
  }

  // Another origin cannot drive it: a page served from another port posts a form across
  // and fetches, both to pause the panel; it keeps flying at 1x.
  const target = new URL('/speed', url).href;
  const evil = createServer((req, res) => {
    res.setHeader('Content-Type', 'text/html');
    res.end(`<form method="post" action="${target}"><input name="value" value="0"></form>
      <script>fetch(${JSON.stringify(target)}, {method: 'POST', mode: 'no-cors', body: new URLSearchParams({value: '0'})})
        .catch(() => {}).finally(() => document.forms[0].submit());</script>`);
  });
  await new Promise(r => evil.listen(0, '127.0.0.1', r));
  const stranger = await browser.newPage();
  await stranger.goto(`http://127.0.0.1:${evil.address().port}/`);
  await stranger.waitForURL(target, {timeout: patience}).catch(() => {});
  // The page's own command after both: once the loop has carried it out it has seen
  // whatever of theirs it took.
  await page.evaluate(() => post('/watch', {names: 'on_ground'}));
  const now = () => page.evaluate(async () => (await fetch('/state')).json());
  let state = await now();
  for (const until = Date.now() + patience; state.watch.length !== 1 && Date.now() < until;) {
    await page.waitForTimeout(100);
    state = await now();
  }
  check(state.speed === 1, 'a page of another origin could not pause the panel');
  await stranger.close();
  evil.close();

  // The setting line says why it refuses a line; the start state is picked on the page.
  await page.fill('#line', 'wait 10s');
  await page.press('#line', 'Enter');
  await page.locator('#log', {hasText: 'refused: wait 10s'}).waitFor({timeout: patience});
  check(await page.locator('#log', {hasText: 'time rate'}).count() === 1, 'the setting line says why it refuses a line');
  await page.selectOption('#start-state', 'cold-and-dark');
  await page.click('#start');
  await page.evaluate(() => post('/watch', {names: 'battery_switch'}));
  const battery = () => page.evaluate(async () => (await (await fetch('/state')).json()).watch[0]?.[1]);
  for (const until = Date.now() + patience; await battery() !== 0 && Date.now() < until;) await page.waitForTimeout(100);
  check(await battery() === 0, 'the page started the aircraft cold and dark');

  await page.selectOption('#scenario', 'pictures.scn');
  await page.click('#fly');
  await page.locator('#scenario-status[data-status="passed"], #scenario-status[data-status="failed"]')
    .waitFor({timeout: patience * 4});
  check(await page.locator('#scenario-status').getAttribute('data-status') === 'passed',
    'a scenario flown from the page passed: ' + await page.locator('#scenario-status').textContent());
  check(await page.locator('#log', {hasText: 'PASS  expect text test 2 "CG  25.3"'}).count() === 1,
    'its expectations show in the log');
  if (screenshot) {
    await page.waitForTimeout(500);
    await page.screenshot({path: screenshot});
  }
} finally {
  await browser.close();
  child.kill('SIGTERM');
  const code = await new Promise(r => child.exitCode !== null ? r(child.exitCode) : child.on('exit', c => r(c)));
  check(code === 0, 'the host stopped cleanly');
  rmSync(output, {recursive: true, force: true});
}
process.exit(failures ? 1 : 0);
