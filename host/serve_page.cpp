// The page `corvane-host --serve` hands out: every asset it serves is here, by path.
#include "host/serve.h"

namespace cvhost {

namespace {

constexpr const char* index_html = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="corvane-token" content="{{token}}">
<title>Corvane panel</title>
<link rel="stylesheet" href="/panel.css?token={{token}}">
</head>
<body>
<main id="stage"><div id="holder"><div id="screen"></div></div></main>
<aside>
  <section>
    <h2>View</h2>
    <div class="row">
      <button id="zoom-fit">Fit</button><button id="zoom-out">&minus;</button><button id="zoom-in">+</button>
      <button id="zoom-1">1:1</button><button id="zoom-2">2:1</button><span class="small" id="zoom">100 %</span>
    </div>
  </section>
  <section>
    <h2>Sound</h2>
    <div class="row"><button id="sound-on">Enable sound</button>
      <label class="inline"><input type="checkbox" id="mute"> mute</label>
      <input type="range" id="volume" min="0" max="100" value="80" title="master volume"></div>
    <div class="row small" id="sound-state">off: a click on the page turns it on</div>
  </section>
  <section>
    <h2>Pilot</h2>
    <div class="row"><div id="yoke" title="yoke: drag (up pushes the column), double-click centres"><div class="knob"></div></div>
      <div class="small">column <span id="column">0</span><br>wheel <span id="wheel">0</span><br>rudder <span id="rudder-value">0</span></div></div>
    <div class="row"><div id="rudder" title="rudder pedals: drag, double-click centres"><div class="knob"></div></div></div>
  </section>
  <section>
    <h2>Time</h2>
    <div class="row">
      <button data-speed="0">Pause</button><button data-speed="1">1x</button><button data-speed="2">2x</button>
      <button data-speed="4">4x</button><button data-speed="8">8x</button><button id="step">Step</button>
    </div>
    <div class="row small">frame <span id="frame">0</span> &middot; <span id="fps">0</span> pictures/s</div>
  </section>
  <section>
    <h2>Start</h2>
    <div class="row"><select id="start-state"><option value="cold-and-dark">cold and dark</option>
      <option value="ready-to-taxi">ready to taxi</option><option value="final-approach">final approach</option></select>
      <button id="start">Start</button></div>
  </section>
  <section>
    <h2>Windows</h2>
    <div id="windows"></div>
  </section>
  <section>
    <h2>Host</h2>
    <form id="host-form">
      <label><input type="checkbox" id="on_ground" checked> on ground</label>
      <label>altitude ft <input id="altitude_ft" type="number" value="0"></label>
      <label>airspeed kt <input id="indicated_airspeed_kt" type="number" value="0"></label>
      <label>outside air &deg;C <input id="outside_air_temp_c" type="number" value="15"></label>
      <label>title <input id="title" value="Boeing 737-200 Advanced JT8D-17"></label>
      <label>atmosphere hPa <input id="qnh" type="number" value="1013.25" step="0.01"></label>
      <button type="submit">Set</button>
    </form>
    <form id="line-form"><input id="line" placeholder="set on_ground 1"><button type="submit">Do</button></form>
  </section>
  <section>
    <h2>Watch</h2>
    <form id="watch-form"><input id="watch" placeholder="battery_switch dc_bus_1"><button type="submit">Watch</button></form>
    <div id="values" class="small"></div>
    <canvas id="plot" width="360" height="140"></canvas>
  </section>
  <section>
    <h2>Scenario</h2>
    <div class="row"><select id="scenario"></select><button id="fly">Fly</button></div>
    <div id="scenario-status" class="small"></div>
  </section>
  <section>
    <div class="row"><button id="save">Save picture</button></div>
  </section>
  <section class="grow">
    <h2>Log</h2>
    <pre id="log"></pre>
  </section>
</aside>
<div id="help" hidden>
  <h2>Keys</h2>
  <table>
    <tr><td>Shift+1 .. Shift+9</td><td>the windows, in the order of the panel's window titles</td></tr>
    <tr><td>G</td><td>landing gear up / down</td></tr>
    <tr><td>F5 F6 F7 F8</td><td>flaps up, retract a notch, extend a notch, fully down</td></tr>
    <tr><td>F1 F2 F3 F4</td><td>throttles cut, decrease, increase, full</td></tr>
    <tr><td>B</td><td>altimeter to the local pressure</td></tr>
    <tr><td>. (held)</td><td>wheel brakes</td></tr>
    <tr><td>Ctrl+.</td><td>parking brake</td></tr>
    <tr><td>/</td><td>spoilers out / in</td></tr>
    <tr><td>arrows, keypad 5</td><td>column forward / back, wheel left / right; centre them and the rudder</td></tr>
    <tr><td>keypad 0, keypad Enter</td><td>rudder left / right</td></tr>
    <tr><td>P</td><td>pause</td></tr>
    <tr><td>R then + or &minus;</td><td>time rate up or down</td></tr>
    <tr><td>Ctrl+wheel</td><td>zoom</td></tr>
    <tr><td>?</td><td>this list</td></tr>
  </table>
</div>
<div id="tip" hidden></div>
<script src="/panel.js?token={{token}}"></script>
</body>
</html>
)html";

constexpr const char* panel_css =
    R"css(body { margin: 0; display: flex; background: #1b1c1f; color: #ddd; font: 13px sans-serif; height: 100vh; }
#stage { flex: 1; min-width: 0; overflow: auto; }
#holder { position: relative; overflow: hidden; }
#screen { position: absolute; left: 0; top: 0; transform-origin: 0 0; }
#stage .window { position: absolute; box-shadow: 0 0 0 1px #000, 0 4px 16px #000a; }
#stage .window.main { box-shadow: none; }
#stage .window[hidden] { display: none; }
#stage img { display: block; user-select: none; -webkit-user-drag: none; }
#stage .frame { height: 18px; display: flex; align-items: center; background: #2c3e5a; color: #eee; font: 12px sans-serif;
  padding-left: 6px; cursor: move; user-select: none; }
#stage .frame span { flex: 1; white-space: nowrap; overflow: hidden; }
#stage .frame button { height: 16px; width: 20px; padding: 0; margin-right: 1px; line-height: 12px; cursor: default; }
aside { flex: none; width: 300px; padding: 6px 10px; display: flex; flex-direction: column; overflow: auto; box-sizing: border-box; }
h2 { font-size: 12px; text-transform: uppercase; color: #9ab; margin: 8px 0 4px; }
.row { display: flex; flex-wrap: wrap; gap: 4px; align-items: center; }
.small { font-size: 12px; color: #aaa; }
label { display: flex; justify-content: space-between; align-items: center; margin: 2px 0; max-width: 360px; }
label input[type=number], label input:not([type]) { width: 180px; }
label:has(input[type=checkbox]) { justify-content: flex-start; gap: 4px; }
form { margin: 2px 0; }
button.on { background: #4a7; color: #fff; }
#windows label { display: inline-flex; margin-right: 8px; }
.grow { flex: 1; display: flex; flex-direction: column; min-height: 120px; }
#log { flex: 1; overflow: auto; background: #111; padding: 4px; margin: 0; font: 11px monospace; white-space: pre-wrap; }
#log .pass { color: #7d7; } #log .fail { color: #f77; }
#plot { background: #111; margin-top: 4px; }
#help { position: fixed; left: 50%; top: 50%; transform: translate(-50%, -50%); z-index: 100000; background: #222c;
  border: 1px solid #567; padding: 10px 16px; box-shadow: 0 8px 32px #000; }
#help[hidden] { display: none; }
#plot { max-width: 100%; }
#tip { position: fixed; z-index: 100001; pointer-events: none; background: #ffffe1; color: #000; border: 1px solid #000;
  font: 12px sans-serif; padding: 1px 4px; white-space: pre; }
#tip[hidden] { display: none; }
#stage .outline { position: absolute; box-sizing: border-box; border: 1px solid #ff0; background: #ff02;
  pointer-events: none; }
#help td { padding: 2px 10px 2px 0; }
label.inline { display: inline-flex; gap: 3px; margin: 0; }
#volume { width: 90px; }
#yoke, #rudder { position: relative; background: #111; border: 1px solid #456; touch-action: none; cursor: grab; }
#yoke { width: 96px; height: 96px; }
#rudder { width: 96px; height: 14px; }
#yoke::before, #yoke::after, #rudder::before { content: ""; position: absolute; background: #345; }
#yoke::before { left: 50%; top: 0; bottom: 0; width: 1px; }
#yoke::after, #rudder::before { top: 50%; left: 0; right: 0; height: 1px; }
#rudder::before { left: 50%; right: auto; top: 0; bottom: 0; width: 1px; height: auto; }
#yoke .knob, #rudder .knob { position: absolute; width: 12px; height: 12px; margin: -6px 0 0 -6px; border-radius: 6px;
  background: #fc6; left: 50%; top: 50%; pointer-events: none; }
#help td:first-child { color: #fc6; white-space: nowrap; }
)css";

constexpr const char* panel_js = R"js('use strict';
const cursors = {0: 'default', 1: 'n-resize', 2: 's-resize', 3: 'w-resize', 4: 'e-resize', 5: 'pointer', 6: 'crosshair', 7: 'grab'};
let layout = null;
const images = [];
let held = null;
let pictures = 0;
const history = [];  // [frame, values]
const keep = 18 * 180;

// This run's token: the server takes commands only with it.
const token = document.querySelector('meta[name="corvane-token"]').content;
function post(path, fields) {
  return fetch(path, {method: 'POST', headers: {'X-Corvane-Token': token}, body: new URLSearchParams(fields)});
}
function setting(line) { return post('/setting', {line}); }
function quoted(text) { return '"' + text.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"'; }

// Where a window sits: the host lays the windows out on the screen as the simulator does; a
// popup's frame sits above its picture, and the whole window stays on the screen.
const frame_height = 18;
const moved = JSON.parse(sessionStorage.getItem('corvane-windows') || '{}');
function place(div, w, x, y) {
  const top = w.frame ? frame_height : 0;
  x = Math.max(0, Math.min(x, layout.screen.w - w.w));
  y = Math.max(top, Math.min(y, layout.screen.h - w.h));
  div.style.left = x + 'px';
  div.style.top = (y - top) + 'px';
  return {x, y};
}

// The stage: the screen scaled to fit what the browser shows of it, times the user's zoom.
let zoom = 1, scale = 1;
function fit() {
  const stage = document.getElementById('stage'), screen = document.getElementById('screen');
  const holder = document.getElementById('holder');
  const fits = Math.min(stage.clientWidth / layout.screen.w, stage.clientHeight / layout.screen.h);
  scale = Math.max(0.1, fits * zoom);
  screen.style.transform = 'scale(' + scale + ')';
  holder.style.width = Math.floor(layout.screen.w * scale) + 'px';
  holder.style.height = Math.floor(layout.screen.h * scale) + 'px';
  document.getElementById('zoom').textContent = Math.round(scale * 100) + ' %';
  // Past 1:1 on the screen's own pixels the 2x pictures, drawn for a screen twice as large.
  const device = scale * (window.devicePixelRatio || 1);
  if ((device > 1.01 ? 2 : 1) !== picture_scale) connect(device > 1.01 ? 2 : 1);
  // Sharp where each picture pixel covers whole screen pixels; smooth between.
  const ratio = device / picture_scale;
  screen.style.imageRendering = ratio >= 0.99 && Math.abs(ratio - Math.round(ratio)) < 0.01 ? 'pixelated' : 'auto';
}
function zoom_to(z) { zoom = Math.max(0.25, Math.min(z, 8)); fit(); }
function zoom_scale(s) {
  const stage = document.getElementById('stage');
  zoom_to(s / Math.min(stage.clientWidth / layout.screen.w, stage.clientHeight / layout.screen.h));
}

let front = 10;
function raise(div) { if (!div.classList.contains('main')) div.style.zIndex = String(++front); }

// A popup dragged by its frame, in screen pixels; where it is dropped is kept for the session.
function draggable(div, bar, w) {
  bar.addEventListener('mousedown', e => {
    if (e.button !== 0 || e.target.tagName === 'BUTTON') return;
    e.preventDefault();
    raise(div);
    const x0 = e.clientX, y0 = e.clientY;
    const left = div.offsetLeft, top = div.offsetTop + frame_height;
    const move = m => {
      const at = place(div, w, Math.round(left + (m.clientX - x0) / scale), Math.round(top + (m.clientY - y0) / scale));
      moved[w.title] = at;
    };
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
      sessionStorage.setItem('corvane-windows', JSON.stringify(moved));
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  });
}

// A point of the page as a pixel of the window's 1x picture, whatever scale the pictures have.
function pixel(window, img, e) {
  const r = img.getBoundingClientRect(), w = layout.windows[window];
  return {x: Math.floor((e.clientX - r.left) * w.w / r.width), y: Math.floor((e.clientY - r.top) * w.h / r.height)};
}

// The gauge and mouse area under a window pixel, the last placed on top.
function under(window, p) {
  for (let i = layout.gauges.length - 1; i >= 0; --i) {
    const g = layout.gauges[i];
    if (g.window !== window || p.x < g.x || p.y < g.y || p.x >= g.x + g.w || p.y >= g.y + g.h) continue;
    const gx = (p.x - g.x) * g.sx, gy = (p.y - g.y) * g.sy;
    const area = g.areas.find(a => gx >= a[0] && gy >= a[1] && gx < a[0] + a[2] && gy < a[1] + a[3]);
    return {gauge: g, area};
  }
  return null;
}

// The simulator's default keys, as the events it would raise.
const keys = {g: 'gear', F5: 'flaps_up', F6: 'flaps_retract', F7: 'flaps_extend', F8: 'flaps_down',
  F1: 'throttle_cut', F2: 'throttle_decrease', F3: 'throttle_increase', F4: 'throttle_full', b: 'baro',
  '/': 'spoilers', ArrowUp: 'column_forward', ArrowDown: 'column_back', ArrowLeft: 'wheel_left',
  ArrowRight: 'wheel_right'};
const speeds = [1, 2, 4, 8];
let speed_now = 1, speed_before = 1, rate_armed = 0;
function sim_key(key, state) { return post('/key', {key, state}); }
function on_key(e) {
  // Typing into the side's fields is theirs; a checkbox or slider clicked keeps the keys
  // the simulator's (the slider keeps its arrows).
  const t = e.target;
  const own = t && t.tagName === 'INPUT' && (t.type === 'checkbox' || t.type === 'range');
  if (t && (t.tagName === 'INPUT' || t.tagName === 'SELECT' || t.tagName === 'TEXTAREA') && !own) return;
  if (own && t.type === 'range' && e.key.startsWith('Arrow')) return;
  const help = document.getElementById('help');
  const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  let done = true;
  if (k === 'Alt') {
    outline(e.type === 'keydown');
    done = true;
  } else if (e.type === 'keyup') {
    if (k === '.' && !e.ctrlKey) sim_key('brakes', 'up'); else done = false;
  } else if (k === '?') {
    help.hidden = !help.hidden;
  } else if (k === 'Escape' && !help.hidden) {
    help.hidden = true;
  } else if (e.shiftKey && !e.ctrlKey && !e.altKey && /^Digit[1-9]$/.test(e.code)) {
    if (!e.repeat) sim_key('panel_' + e.code.slice(5), 'down');
  } else if (k === '.') {
    if (!e.repeat) sim_key(e.ctrlKey ? 'parking_brake' : 'brakes', 'down');
  } else if (e.code === 'Numpad5') {
    sim_key('centre', 'down');
  } else if (e.code === 'Numpad0' || e.code === 'NumpadEnter') {
    sim_key(e.code === 'Numpad0' ? 'rudder_left' : 'rudder_right', 'down');
  } else if (k === 'p' && !e.ctrlKey) {
    if (speed_now) { speed_before = speed_now; post('/speed', {value: 0}); } else post('/speed', {value: speed_before});
  } else if (k === 'r' && !e.ctrlKey) {
    rate_armed = Date.now();
  } else if ((k === '+' || k === '=' || k === '-') && Date.now() - rate_armed < 3000) {
    const i = Math.max(0, speeds.indexOf(speed_now || speed_before));
    const next = speeds[Math.max(0, Math.min(speeds.length - 1, i + (k === '-' ? -1 : 1)))];
    post('/speed', {value: next});
    rate_armed = Date.now();
  } else if (keys[k] && !e.ctrlKey && !e.altKey && !(k.startsWith('F') && e.repeat)) {
    sim_key(keys[k], 'down');
  } else {
    done = false;
  }
  if (done) e.preventDefault();
}

// A mouse area's tooltip, shown once the pointer rests on it, as the simulator shows it.
let tip_timer = 0, tip_text = '';
function tip_at(e, text) {
  const tip = document.getElementById('tip');
  if (text !== tip_text) {
    tip_text = text;
    tip.hidden = true;
    clearTimeout(tip_timer);
    if (text) tip_timer = setTimeout(() => { tip.textContent = text; tip.hidden = false; }, 500);
  }
  if (e) {
    tip.style.left = (e.clientX + 12) + 'px';
    tip.style.top = (e.clientY + 18) + 'px';
  }
}

// With Alt held, every clickable area of the open windows outlined.
let outlined = false;
function outline(on) {
  if (on === outlined) return;
  outlined = on;
  document.querySelectorAll('#stage .outline').forEach(o => o.remove());
  if (!on) return;
  for (const g of layout.gauges) {
    const div = document.getElementById('win-' + g.window), img = images[g.window];
    for (const a of g.areas) {
      const o = document.createElement('div');
      o.className = 'outline';
      o.style.left = (g.x + a[0] / g.sx) + 'px';
      o.style.top = (img.offsetTop + g.y + a[1] / g.sy) + 'px';
      o.style.width = (a[2] / g.sx) + 'px';
      o.style.height = (a[3] / g.sy) + 'px';
      div.appendChild(o);
    }
  }
}

function mouse(window, action, p, right) {
  return post('/mouse', {window, action, x: p.x, y: p.y, button: right ? 'right' : 'left'});
}

function build() {
  const stage = document.getElementById('screen');
  const size = layout.screen;
  stage.style.width = size.w + 'px';
  stage.style.height = size.h + 'px';
  const boxes = document.getElementById('windows');
  layout.windows.forEach((w, i) => {
    const div = document.createElement('div');
    div.className = 'window' + (i === 0 ? ' main' : '');
    div.id = 'win-' + i;
    div.dataset.title = w.title;
    div.hidden = true;
    w.frame = i > 0;
    if (w.frame) {
      const bar = document.createElement('div');
      bar.className = 'frame';
      const name = document.createElement('span');
      name.textContent = w.title;
      const close = document.createElement('button');
      close.className = 'close';
      close.title = 'Close';
      close.textContent = '\u00d7';
      close.addEventListener('click', () => setting('window ' + quoted(w.title) + ' closed'));
      bar.append(name, close);
      div.appendChild(bar);
      draggable(div, bar, w);
    }
    const img = document.createElement('img');
    img.alt = w.title;
    img.draggable = false;
    img.style.width = w.w + 'px';
    img.style.height = w.h + 'px';
    div.appendChild(img);
    stage.appendChild(div);
    images.push(img);
    const at = moved[w.title] || w;
    place(div, w, at.x, at.y);
    div.addEventListener('mousedown', () => raise(div), true);
    img.addEventListener('contextmenu', e => e.preventDefault());
    img.addEventListener('mousedown', e => {
      e.preventDefault();
      const p = pixel(i, img, e);
      held = {window: i, img, right: e.button === 2, pending: null};
      mouse(i, 'down', p, held.right);
    });
    img.addEventListener('mousemove', e => {
      const p = pixel(i, img, e);
      if (held && held.window === i) {
        // One drag a frame at most; the last point wins.
        if (!held.pending) requestAnimationFrame(() => { if (held) { mouse(i, 'move', held.pending, held.right); held.pending = null; } });
        held.pending = p;
        return;
      }
      const hit = under(i, p);
      img.style.cursor = hit && hit.area ? (cursors[hit.area[4]] || 'default') : 'default';
      // An area's own tooltip, else its gauge's, which covers the whole gauge.
      tip_at(e, hit ? (hit.area && hit.area[6]) || hit.gauge.tooltip : '');
    });
    img.addEventListener('mouseleave', () => tip_at(null, ''));
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = 'open-' + i;
    box.addEventListener('change', () => setting('window ' + quoted(w.title) + (box.checked ? ' open' : ' closed')));
    label.append(box, ' ' + w.title);
    boxes.appendChild(label);
  });
  window.addEventListener('mouseup', e => {
    if (!held) return;
    const h = held;
    held = null;
    mouse(h.window, 'up', pixel(h.window, h.img, e), h.right);
  });
  const pick = document.getElementById('scenario');
  for (const name of layout.scenarios) {
    const o = document.createElement('option');
    o.textContent = name;
    pick.appendChild(o);
  }
}

function show_state(s) {
  document.getElementById('frame').textContent = s.frame;
  s.open.forEach((open, i) => {
    const div = document.getElementById('win-' + i);
    if (div.hidden && open) raise(div);
    div.hidden = !open;
    const box = document.getElementById('open-' + i);
    if (document.activeElement !== box) box.checked = !!open;
  });
  document.querySelectorAll('[data-speed]').forEach(b => b.classList.toggle('on', Number(b.dataset.speed) === s.speed));
  speed_now = s.speed;
  sound_pause(s.speed === 0);
  if (s.pilot && !pilot.dragging && !pilot.pending) {
    [pilot.column, pilot.wheel, pilot.rudder] = s.pilot;
    pilot_show(pilot.column, pilot.wheel, pilot.rudder);
  }
  const sc = s.scenario;
  const status = document.getElementById('scenario-status');
  if (sc.name) {
    status.textContent = sc.running ? sc.name + ': flying' :
      sc.name + ': ' + (sc.status === 0 ? 'passed' : sc.status === 2 ? 'could not be read' : 'failed') +
      ' (' + sc.passed + ' passed, ' + sc.failed + ' failed)';
    status.dataset.status = sc.running ? 'running' : sc.status === 0 ? 'passed' : 'failed';
  }
  document.getElementById('values').textContent = s.watch.map(w => w[0] + ' = ' + w[1]).join('   ');
  if (s.watch.length) {
    history.push([s.frame, s.watch.map(w => w[1])]);
    if (history.length > keep) history.shift();
    plot(s.watch.map(w => w[0]));
  }
}

const colours = ['#7cf', '#fc6', '#7d7', '#f77', '#c9f', '#fff', '#9cc', '#f9c'];
function plot(names) {
  const c = document.getElementById('plot'), g = c.getContext('2d');
  g.clearRect(0, 0, c.width, c.height);
  if (history.length < 2) return;
  const f0 = history[0][0], f1 = history[history.length - 1][0];
  names.forEach((name, k) => {
    let lo = Infinity, hi = -Infinity;
    for (const [, v] of history) if (v[k] !== null && v[k] !== undefined) { lo = Math.min(lo, v[k]); hi = Math.max(hi, v[k]); }
    if (!isFinite(lo)) return;
    if (hi === lo) { hi += 1; lo -= 1; }
    g.strokeStyle = colours[k % colours.length];
    g.beginPath();
    history.forEach(([f, v], i) => {
      const x = (f - f0) / Math.max(1, f1 - f0) * (c.width - 2) + 1;
      const y = c.height - 12 - (v[k] - lo) / (hi - lo) * (c.height - 24);
      if (i === 0) g.moveTo(x, y); else g.lineTo(x, y);
    });
    g.stroke();
    g.fillStyle = g.strokeStyle;
    g.fillText(name + ' ' + lo.toPrecision(4) + '..' + hi.toPrecision(4), 4, 10 + 11 * k);
  });
}

function add_log(lines) {
  const log = document.getElementById('log');
  for (const line of lines) {
    const span = document.createElement('span');
    span.textContent = line + '\n';
    if (/\bPASS\b/.test(line)) span.className = 'pass';
    if (/\bFAIL\b|FAULT/.test(line)) span.className = 'fail';
    log.appendChild(span);
  }
  while (log.childNodes.length > 1000) log.removeChild(log.firstChild);
  log.scrollTop = log.scrollHeight;
}

// The frame stream, of the pictures at 1x or 2x; a new one replaces the last.
let picture_scale = 0, stream = null;
function connect(wanted) {
  if (stream) stream.close();
  picture_scale = wanted;
  const events = stream = new EventSource('/events?token=' + token + (wanted > 1 ? '&scale=2' : ''));
  // Each window's picture is kept in a canvas: a whole picture replaces it, a patch (the
  // rectangle that changed) is drawn into it, in the order they came.
  const canvases = [], queues = [];
  const decoded = png => new Promise(resolve => {
    const i = new Image();
    i.onload = () => resolve(i);
    i.onerror = () => resolve(null);
    i.src = 'data:image/png;base64,' + png;
  });
  const apply = (m, whole) => {
    const img = images[m.w];
    if (!img) return;
    queues[m.w] = (queues[m.w] || Promise.resolve()).then(async () => {
      const picture = await decoded(m.png);
      if (!picture || events !== stream) return;
      const c = canvases[m.w] || (canvases[m.w] = document.createElement('canvas'));
      if (whole) {
        c.width = picture.width;
        c.height = picture.height;
      }
      c.getContext('2d').drawImage(picture, whole ? 0 : m.x, whole ? 0 : m.y);
      img.src = whole ? picture.src : c.toDataURL('image/png');
      img.dataset.version = m.v;
      ++pictures;
    });
  };
  events.addEventListener('window', e => apply(JSON.parse(e.data), true));
  events.addEventListener('patch', e => apply(JSON.parse(e.data), false));
  events.addEventListener('state', e => show_state(JSON.parse(e.data)));
  events.addEventListener('log', e => add_log(JSON.parse(e.data)));
  events.addEventListener('sounds', e => { if (events === stream) sounds_now(JSON.parse(e.data)); });
  events.addEventListener('sound', e => { if (events === stream) JSON.parse(e.data).forEach(sound_event); });
}

// The cockpit's sounds: what the module asks the sound library for, as the host's stand-in
// records it, played from the sound pack's files. Browsers let a page play sound only after
// a click on it: the first click anywhere (or the button) turns it on.
const sound = {ctx: null, master: null, buffers: new Map(), voices: new Map(), loaded: new Set(), looping: new Map(),
  paused: false};
const sound_settings = JSON.parse(localStorage.getItem('corvane-sound') || '{"volume":80,"mute":false,"off":false}');
function sound_url(file) { return '/sound/' + file.split('/').map(encodeURIComponent).join('/') + '?token=' + token; }
function sound_buffer(file) {
  let b = sound.buffers.get(file);
  if (!b) {
    b = fetch(sound_url(file)).then(r => r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status)))
      .then(bytes => sound.ctx.decodeAudioData(bytes)).catch(() => null);
    sound.buffers.set(file, b);
  }
  return b;
}
function sound_stop(h) {
  const v = sound.voices.get(h);
  if (!v) return;
  sound.voices.delete(h);
  v.stopped = true;
  if (v.node) v.node.stop();
}
function sound_play(h, file, loop) {
  if (!sound.ctx) return;
  sound_stop(h);
  const voice = {node: null, stopped: false, file, loop};
  sound.voices.set(h, voice);
  sound_buffer(file).then(buffer => {
    if (!buffer || voice.stopped) return;
    const node = sound.ctx.createBufferSource();
    node.buffer = buffer;
    node.loop = loop;
    node.connect(sound.master);
    node.onended = () => { if (sound.voices.get(h) === voice) sound.voices.delete(h); };
    node.start();
    voice.node = node;
  });
}
function sound_event(e) {
  const [what, h, file, loop] = e;
  if (what === 'load') {
    sound.loaded.add(file);
    if (sound.ctx) sound_buffer(file);
  } else if (what === 'play') {
    if (loop) sound.looping.set(h, file); else sound.looping.delete(h);
    sound_play(h, file, !!loop);
  } else if (what === 'stop') {
    sound.looping.delete(h);
    sound_stop(h);
  } else if (what === 'reset') {
    sound.looping.clear();
    [...sound.voices.keys()].forEach(sound_stop);
  }
}
// A new stream says what is loaded and which loops play: loops go on or start, others stop.
function sounds_now(now) {
  now.loaded.forEach(f => sound.loaded.add(f));
  sound.looping = new Map(now.looping);
  for (const [h, v] of [...sound.voices]) if (v.loop && sound.looping.get(h) !== v.file) sound_stop(h);
  sound_start_loops();
}
function sound_start_loops() {
  if (!sound.ctx) return;
  for (const [h, file] of sound.looping) {
    const v = sound.voices.get(h);
    if (!v || v.file !== file || !v.loop) sound_play(h, file, true);
  }
}
function sound_level() {
  if (sound.master) sound.master.gain.value = sound_settings.mute ? 0 : sound_settings.volume / 100;
  localStorage.setItem('corvane-sound', JSON.stringify(sound_settings));
  document.getElementById('mute').checked = sound_settings.mute;
  document.getElementById('volume').value = sound_settings.volume;
  document.getElementById('sound-on').textContent = sound.ctx ? 'Sound off' : 'Enable sound';
  document.getElementById('sound-state').textContent = !sound.ctx ?
    (sound_settings.off ? 'off' : 'off: a click on the page turns it on') :
    sound_settings.mute ? 'muted' : 'on, ' + sound_settings.volume + ' %';
}
function sound_enable(on) {
  if (on && !sound.ctx) {
    sound.ctx = new AudioContext();
    sound.master = sound.ctx.createGain();
    sound.master.connect(sound.ctx.destination);
    sound.loaded.forEach(sound_buffer);
    sound_start_loops();
    if (sound.paused) sound.ctx.suspend();
  } else if (!on && sound.ctx) {
    [...sound.voices.keys()].forEach(sound_stop);
    sound.ctx.close();
    sound.ctx = null;
    sound.master = null;
    sound.buffers.clear();
  }
  sound_settings.off = !on;
  sound_level();
}
// Paused, the cockpit falls silent where it is; it goes on with the time.
function sound_pause(paused) {
  if (paused === sound.paused) return;
  sound.paused = paused;
  if (sound.ctx) paused ? sound.ctx.suspend() : sound.ctx.resume();
}

// The pilot's yoke and rudder pedals, as the arrow keys move them: each -1 .. 1. Dragged,
// they stay where they are let go; a double-click centres them.
const pilot = {column: 0, wheel: 0, rudder: 0, dragging: false, pending: false};
function pilot_send() {
  if (pilot.pending) return;
  pilot.pending = true;
  requestAnimationFrame(() => {
    pilot.pending = false;
    post('/controls', {column: pilot.column.toFixed(3), wheel: pilot.wheel.toFixed(3), rudder: pilot.rudder.toFixed(3)});
  });
}
function pilot_show(column, wheel, rudder) {
  const yoke = document.querySelector('#yoke .knob'), pedals = document.querySelector('#rudder .knob');
  yoke.style.left = (50 + wheel * 50) + '%';
  yoke.style.top = (50 - column * 50) + '%';
  pedals.style.left = (50 + rudder * 50) + '%';
  document.getElementById('column').textContent = column.toFixed(2);
  document.getElementById('wheel').textContent = wheel.toFixed(2);
  document.getElementById('rudder-value').textContent = rudder.toFixed(2);
}
function pilot_pad(id, move) {
  const pad = document.getElementById(id);
  const at = e => {
    const r = pad.getBoundingClientRect();
    const clamp = v => Math.max(-1, Math.min(1, v));
    move(clamp(((e.clientX - r.left) / r.width) * 2 - 1), clamp(1 - ((e.clientY - r.top) / r.height) * 2));
    pilot_show(pilot.column, pilot.wheel, pilot.rudder);
    pilot_send();
  };
  pad.addEventListener('pointerdown', e => {
    e.preventDefault();
    pad.setPointerCapture(e.pointerId);
    pilot.dragging = true;
    at(e);
  });
  pad.addEventListener('pointermove', e => { if (pad.hasPointerCapture(e.pointerId)) at(e); });
  pad.addEventListener('pointerup', e => { pad.releasePointerCapture(e.pointerId); pilot.dragging = false; });
  pad.addEventListener('dblclick', () => {
    move(0, 0);
    pilot_show(pilot.column, pilot.wheel, pilot.rudder);
    pilot_send();
  });
}

// The screen as the page shows it, at the pictures' own scale (2x when zoomed past 1:1).
function save() {
  const c = document.createElement('canvas'), k = picture_scale || 1;
  c.width = layout.screen.w * k;
  c.height = layout.screen.h * k;
  const g = c.getContext('2d');
  images.forEach(img => {
    if (img.parentNode.hidden || !img.complete || !img.naturalWidth) return;
    g.drawImage(img, (img.parentNode.offsetLeft + img.offsetLeft) * k, (img.parentNode.offsetTop + img.offsetTop) * k,
      img.offsetWidth * k, img.offsetHeight * k);
  });
  const a = document.createElement('a');
  a.download = 'corvane-panel-' + document.getElementById('frame').textContent + '.png';
  a.href = c.toDataURL('image/png');
  a.click();
}

async function main() {
  layout = await (await fetch('/layout?token=' + token)).json();
  build();
  fit();
  if (!stream) connect(1);
  window.addEventListener('resize', fit);
  window.addEventListener('keydown', on_key);
  window.addEventListener('keyup', on_key);
  window.addEventListener('blur', () => outline(false));
  document.getElementById('zoom-fit').addEventListener('click', () => zoom_to(1));
  document.getElementById('zoom-in').addEventListener('click', () => zoom_to(zoom * 1.25));
  document.getElementById('zoom-out').addEventListener('click', () => zoom_to(zoom / 1.25));
  document.getElementById('zoom-1').addEventListener('click', () => zoom_scale(1));
  document.getElementById('zoom-2').addEventListener('click', () => zoom_scale(2));
  document.getElementById('stage').addEventListener('wheel', e => {
    if (!e.ctrlKey) return;
    e.preventDefault();
    zoom_to(zoom * (e.deltaY < 0 ? 1.1 : 1 / 1.1));
  }, {passive: false});
  document.getElementById('sound-on').addEventListener('click', e => { e.stopPropagation(); sound_enable(!sound.ctx); });
  document.getElementById('mute').addEventListener('change', e => { sound_settings.mute = e.target.checked; sound_level(); });
  document.getElementById('volume').addEventListener('input', e => { sound_settings.volume = Number(e.target.value); sound_level(); });
  window.addEventListener('pointerdown', e => {
    if (!sound.ctx && !sound_settings.off && e.target.id !== 'sound-on') sound_enable(true);
  }, true);
  sound_level();
  pilot_pad('yoke', (x, y) => { pilot.wheel = x; pilot.column = y; });
  pilot_pad('rudder', x => { pilot.rudder = x; });
  document.querySelectorAll('[data-speed]').forEach(b => b.addEventListener('click', () => post('/speed', {value: b.dataset.speed})));
  document.getElementById('step').addEventListener('click', () => post('/speed', {value: 'step'}));
  document.getElementById('host-form').addEventListener('submit', e => {
    e.preventDefault();
    const v = id => document.getElementById(id).value;
    setting('set on_ground ' + (document.getElementById('on_ground').checked ? 1 : 0));
    for (const name of ['altitude_ft', 'indicated_airspeed_kt', 'outside_air_temp_c']) if (v(name) !== '') setting('set ' + name + ' ' + Number(v(name)));
    setting('title ' + quoted(v('title')));
    if (v('qnh') !== '') setting('atmosphere ' + Number(v('qnh')));
  });
  document.getElementById('line-form').addEventListener('submit', e => {
    e.preventDefault();
    const line = document.getElementById('line').value;
    setting(line).then(async r => { if (!r.ok) add_log(['refused: ' + line + ': ' + (await r.text()).trim()]); });
  });
  document.getElementById('watch-form').addEventListener('submit', e => {
    e.preventDefault();
    history.length = 0;
    post('/watch', {names: document.getElementById('watch').value});
  });
  document.getElementById('start').addEventListener('click', () => setting('start ' + document.getElementById('start-state').value));
  document.getElementById('fly').addEventListener('click', () => post('/scenario', {name: document.getElementById('scenario').value}));
  document.getElementById('save').addEventListener('click', save);
  setInterval(() => { document.getElementById('fps').textContent = pictures; pictures = 0; }, 1000);
}
main();
)js";

}  // namespace

const std::vector<served_asset>& served_assets() {
  static const std::vector<served_asset> assets = {
      {"/", "text/html; charset=utf-8", index_html},
      {"/panel.css", "text/css", panel_css},
      {"/panel.js", "text/javascript", panel_js},
  };
  return assets;
}

}  // namespace cvhost
