// The live panel in a real browser: corvane-host --serve driven through Debian's chromium.
//   node tests/browser/panel.test.mjs --host build/default/tools/corvane-host [--screenshot FILE.png]
// The browser is found on PATH (chromium, chromium-browser, google-chrome) or in CORVANE_CHROMIUM.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join } from 'node:path';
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
// Until `test` holds (true), or patience runs out (false).
async function until(test, limit = patience) {
  for (const end = Date.now() + limit; Date.now() < end;) {
    if (await test()) return true;
    await new Promise(r => setTimeout(r, 100));
  }
  return !!(await test());
}

// The page's audio, recorded: this test wraps the browser's AudioContext (the page is left
// as it is) and notes each context made, each file decoded (by its bytes), each sound
// started or stopped and the master level.
function recordAudio() {
  const calls = window.__audio = [];
  const id = bytes => {
    const b = new Uint8Array(bytes);
    let h = 0;
    for (const x of b) h = (Math.imul(h, 31) + x) >>> 0;
    return b.length + ':' + h;
  };
  const level = Object.getOwnPropertyDescriptor(AudioParam.prototype, 'value');
  window.AudioContext = class extends window.AudioContext {
    constructor(...a) { super(...a); calls.push(['new']); }
    suspend() { calls.push(['suspend']); return super.suspend(); }
    resume() { calls.push(['resume']); return super.resume(); }
    decodeAudioData(bytes, ...rest) {
      const which = id(bytes);
      return super.decodeAudioData(bytes, ...rest).then(b => { b.__id = which; calls.push(['decode', which]); return b; });
    }
    createBufferSource() {
      const n = super.createBufferSource();
      const start = n.start.bind(n), stop = n.stop.bind(n);
      n.start = (...a) => { calls.push(['start', n.buffer && n.buffer.__id, n.loop]); return start(...a); };
      n.stop = (...a) => { calls.push(['stop', n.buffer && n.buffer.__id]); return stop(...a); };
      return n;
    }
    createGain() {
      const g = super.createGain();
      Object.defineProperty(g.gain, 'value', {get() { return level.get.call(this); },
        set(v) { calls.push(['gain', v]); level.set.call(this, v); }});
      return g;
    }
  };
}
// The same id of a file of the host's sound pack, read from the disk.
function fileId(name) {
  const b = readFileSync(join(dirname(hostPath), '..', 'sounds', 'Aircraft', 'Mossgate', 'panel.CORVANE', name));
  let h = 0;
  for (const x of b) h = (Math.imul(h, 31) + x) >>> 0;
  return b.length + ':' + h;
}

const output = mkdtempSync(join(tmpdir(), 'corvane-browser-'));
const {child, url} = await startHost(output);
const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const browser = await chromium.launch({executablePath: findBrowser(), headless: true, args: flags});
try {
  const page = await browser.newPage({viewport: {width: 1280, height: 720}});
  await page.addInitScript(recordAudio);
  await page.goto(url);
  const main = page.locator('#win-0 img');
  await page.waitForFunction(() => document.querySelector('#win-0 img')?.dataset.version, null, {timeout: patience * 2});
  check(await page.locator('#win-0').isVisible() && await main.evaluate(i => i.naturalWidth) === 1024,
    'the page shows the main panel');

  // A click at a pixel of a gauge's own, through the page's picture of its window.
  const clickGauge = async (name, gx, gy) => {
    const g = await page.evaluate(n => layout.gauges.find(g => g.name === n), name);
    const img = page.locator('#win-' + g.window + ' img');
    await img.waitFor({state: 'visible', timeout: patience});
    const b = await img.boundingBox(), w = await page.evaluate(i => layout.windows[i], g.window);
    await page.mouse.click(b.x + (g.x + (gx + 0.5) / g.sx) * b.width / w.w, b.y + (g.y + (gy + 0.5) / g.sy) * b.height / w.h);
  };
  const audio = () => page.evaluate(() => window.__audio);

  // Sound: on with the button (the click browsers ask for); a switch's click is heard from
  // the sound pack's file; mute and the master volume set the level.
  {
    await page.click('#sound-on');
    check((await audio()).filter(c => c[0] === 'new').length === 1, 'the sound button made the page an AudioContext');
    const click = fileId('Vel732_toggle_light.wav');
    const started = async () => (await audio()).filter(c => c[0] === 'start' && c[1] === click).length;
    await clickGauge('dimmer', 20, 10);  // the lights test
    check(await until(async () => await started() >= 1),
      "a switch click reaches the page's audio: the switch's sound file played");
    // DIM, then back: a click while the last one sounds would not start it again.
    await clickGauge('dimmer', 20, 50);
    const twice = await until(async () => await started() >= 2);
    await clickGauge('dimmer', 20, 50);
    check(twice && await until(async () => await started() >= 3), 'each click of the switch plays its sound again');
    await page.click('#mute');
    await page.click('#mute');
    const slider = await page.locator('#volume').boundingBox();
    await page.mouse.click(slider.x + slider.width * 0.4, slider.y + slider.height / 2);
    const volume = Number(await page.locator('#volume').inputValue());
    const levels = (await audio()).filter(c => c[0] === 'gain').map(c => c[1]);
    check(levels.includes(0) && volume > 20 && volume < 60 && Math.abs(levels[levels.length - 1] - volume / 100) < 1e-6,
      'mute silences the master level and the volume slider sets it: ' + JSON.stringify(levels));
    // Paused, the cockpit falls silent where it is; it goes on with the time.
    const said = async what => (await audio()).some(c => c[0] === what);
    await page.click('[data-speed="0"]');
    const paused = await until(() => said('suspend'));
    await page.click('[data-speed="1"]');
    check(paused && await until(() => said('resume')), 'pause suspends the page\'s audio, 1x resumes it');
  }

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
    const at = await img.boundingBox(), w = await page.evaluate(i => layout.windows[i], spot.window);
    await page.mouse.move(at.x + spot.x * at.width / w.w, at.y + spot.y * at.height / w.h);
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

  // Past 1:1 the page reads the pictures drawn at 2x: at 1920 x 1080 the main panel shows
  // at 1.4 times its size, from the 2x picture, in the same place.
  check(await until(() => main.evaluate(i => i.naturalWidth === 2048)) &&
    Math.abs((await main.boundingBox()).width - box.width) < 1,
    'at 1920 x 1080 the main panel is drawn from its 2x picture, at the same size on the page');

  // A popup dragged by its frame stays where it is dropped, and a click on it reaches the
  // window pixel under the pointer (2x pictures, 1x pixels).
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

  // At 1280 x 720, 2:1 shows the 2x pictures pixel for pixel; Fit goes back to 1x.
  await page.setViewportSize({width: 1280, height: 720});
  await page.click('#zoom-2');
  check(await until(() => main.evaluate(i => i.naturalWidth === 2048 && i.getBoundingClientRect().width === 2048 &&
    getComputedStyle(i).imageRendering === 'pixelated')), 'at 2:1 the main panel is its 2x picture, pixel for pixel');
  await page.click('#zoom-fit');
  check(await until(() => main.evaluate(i => i.naturalWidth === 1024)), 'fitted to 1280 x 720 again, the 1x pictures');

  // From cold and dark to both engines at idle by clicks on the page alone, at 8x time:
  // the window icons, battery, APU, its generators and bleed, each engine's start switch and
  // start lever.
  {
    const watched = () => page.evaluate(async () => Object.fromEntries((await (await fetch('/state')).json()).watch));
    const reaches = (name, least, limit = patience * 2) => until(async () => (await watched())[name] >= least, limit);
    await page.evaluate(() => post('/watch', {names: 'engine_1_n2_pct engine_2_n2_pct apu_rpm gear_handle gear_extension'}));
    await page.click('[data-speed="8"]');
    box = await main.boundingBox();
    s = box.width / 1024;
    // Each window opened by its icon on the glareshield and closed by its frame's button, so
    // that no window covers another's switch.
    const icon = {Overhead: [904, 166], Lights: [944, 198], 'Throttle Quadrant': [904, 198]};
    const inWindow = async (title, act) => {
      const index = await windowIndex(title);
      const [x, y] = icon[title];
      await page.mouse.click(box.x + (x + 9) * s, box.y + (y + 9) * s);
      await page.locator('#win-' + index).waitFor({state: 'visible', timeout: patience});
      await act();
      await page.locator('#win-' + index + ' .frame button.close').click();
      await page.locator('#win-' + index).waitFor({state: 'hidden', timeout: patience});
    };
    await inWindow('Lights', () => clickGauge('lights', 430, 100));  // APU start
    check(await reaches('apu_rpm', 100), 'the APU started from its switch');
    await inWindow('Overhead', async () => {
      await clickGauge('ovhd_gen', 62, 166);  // the APU's generators on both buses, its bleed open
      await clickGauge('ovhd_gen', 113, 166);
      await clickGauge('ovhd_pneu', 81, 226);
    });
    for (const [engine, switchX, leverX] of [[2, 600, 290], [1, 490, 239]]) {
      await inWindow('Lights', () => clickGauge('lights', switchX, 50));  // GRD: the starter turns it
      const turning = await reaches(`engine_${engine}_n2_pct`, 20);
      await inWindow('Throttle Quadrant', () => clickGauge('throttles', leverX, 420));  // start lever to IDLE
      check(turning && await reaches(`engine_${engine}_n2_pct`, 58.5),
        `engine ${engine} started by clicks on the page, at idle N2: ${(await watched())[`engine_${engine}_n2_pct`]}`);
    }
    await page.click('[data-speed="1"]');

    // G: the simulator's gear lever. On the ground the lever goes up and the gear stays down
    // and locked; G again puts the lever down.
    check((await watched()).gear_handle === 16383, 'at the gate the gear lever is down');
    await page.keyboard.press('g');
    check(await until(async () => (await watched()).gear_handle === 0) && (await watched()).gear_extension === 16383,
      'G raised the gear lever, the gear stays down on the ground');
    await page.keyboard.press('g');
    check(await until(async () => (await watched()).gear_handle === 16383), 'G again put the lever down');
  }

  await page.selectOption('#scenario', 'pictures.scn');
  await page.click('#fly');
  await page.locator('#scenario-status[data-status="passed"], #scenario-status[data-status="failed"]')
    .waitFor({timeout: patience * 4});
  check(await page.locator('#scenario-status').getAttribute('data-status') === 'passed',
    'a scenario flown from the page passed: ' + await page.locator('#scenario-status').textContent());
  check(await page.locator('#log', {hasText: 'PASS  expect text test 2 "CG  25.3"'}).count() === 1,
    'its expectations show in the log');

  if (screenshot) {
    await page.evaluate(() => { document.querySelector('aside').scrollTop = 0; });
    await page.waitForTimeout(500);
    await page.screenshot({path: screenshot});
  }

  // The yoke and rudder beside the panel fly the aircraft as the arrow keys do: on final
  // approach, the wheel to the right banks it right, left pedal skids the ball right.
  {
    await page.selectOption('#start-state', 'final-approach');
    await page.click('#start');
    await page.evaluate(() => post('/watch', {names: 'bank_attitude_deg inclinometer_ball'}));
    const watched = () => page.evaluate(async () => Object.fromEntries((await (await fetch('/state')).json()).watch));
    await page.locator('#rudder').scrollIntoViewIfNeeded();
    const yoke = await page.locator('#yoke').boundingBox(), pedals = await page.locator('#rudder').boundingBox();
    await until(async () => (await watched()).bank_attitude_deg !== undefined);
    const level = (await watched()).bank_attitude_deg;
    await page.mouse.move(yoke.x + yoke.width / 2, yoke.y + yoke.height / 2);
    await page.mouse.down();
    await page.mouse.move(yoke.x + yoke.width * 0.9, yoke.y + yoke.height / 2, {steps: 4});
    await page.mouse.up();
    const banked = await until(async () => Math.abs((await watched()).bank_attitude_deg - level) > 10);
    const bank = (await watched()).bank_attitude_deg;
    await page.mouse.dblclick(yoke.x + yoke.width / 2, yoke.y + yoke.height / 2);
    const pilot = async () => (await page.evaluate(async () => (await (await fetch('/state')).json()).pilot));
    check(banked && await until(async () => (await pilot())[1] === 0),
      `the on-page yoke banked the aircraft (${level} to ${bank} degrees), a double-click centred it`);
    await page.mouse.move(pedals.x + pedals.width / 2, pedals.y + pedals.height / 2);
    await page.mouse.down();
    await page.mouse.move(pedals.x + pedals.width * 0.1, pedals.y + pedals.height / 2, {steps: 4});
    await page.mouse.up();
    check(await until(async () => Math.abs((await watched()).inclinometer_ball) > 0.3),
      'left rudder from the page moved the ball: ' + (await watched()).inclinometer_ball);
    await page.keyboard.press('Numpad5');
    check(await until(async () => (await pilot()).every(v => v === 0)), 'keypad 5 centred yoke and rudder');
  }
} finally {
  await browser.close();
  child.kill('SIGTERM');
  const code = await new Promise(r => child.exitCode !== null ? r(child.exitCode) : child.on('exit', c => r(c)));
  check(code === 0, 'the host stopped cleanly');
  rmSync(output, {recursive: true, force: true});
}
process.exit(failures ? 1 : 0);
