// What the page lets in: its own scripts and WebAssembly only, no connection
// beyond its origin, no plugins, no framing by other sites, and every text
// from outside shown as text.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import {
  dialogClosed, dialogShown, launchBrowser, openBytes, openPage, serveSite, siteDir,
} from './harness.mjs';

let server;
let other;
let browser;

before(async () => {
  server = await serveSite();
  // A second origin: another port.
  other = await serveSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  other?.close();
});

// Every policy violation the page reports, from before its own scripts run.
function recordViolations() {
  window.violations = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    window.violations.push(event.effectiveDirective);
  });
}

test('the page runs under a policy that refuses inline script, other origins and plugins',
     async () => {
  const view = await openPage(browser, server.url, {}, recordViolations);
  const { page } = view;
  const alerts = [];
  page.on('dialog', (box) => { alerts.push(box.message()); box.dismiss(); });
  assert.deepEqual(await page.evaluate(() => window.violations), [], 'the page itself needs none');

  const tried = await page.evaluate(async (otherUrl) => {
    const outcome = {};
    const script = document.createElement('script');
    try {
      script.textContent = 'window.inlineRan = true;';
      document.body.append(script);
    } catch (error) {
      outcome.scriptRefused = error.name;
    }
    const handler = document.createElement('img');
    try {
      handler.setAttribute('onerror', 'window.handlerRan = true');
    } catch (error) {
      outcome.handlerRefused = error.name;
    }
    handler.setAttribute('src', 'data:,not an image');
    handler.setAttribute('style', 'outline: 9px solid red');
    document.body.append(handler);
    try {
      document.createElement('div').innerHTML = '<b>markup</b>';
    } catch (error) {
      outcome.markupRefused = error.name;
    }
    try {
      await fetch(`${otherUrl}blank`);
    } catch (error) {
      outcome.fetchRefused = error.name;
    }
    const plugin = document.createElement('object');
    try {
      plugin.data = '/plugin.swf';
    } catch (error) {
      outcome.pluginRefused = error.name;
    }
    await new Promise((done) => setTimeout(done, 100));
    outcome.inlineRan = window.inlineRan === true;
    outcome.handlerRan = window.handlerRan === true;
    outcome.styled = getComputedStyle(handler).outlineWidth === '9px';
    return outcome;
  }, other.url);
  assert.deepEqual(tried, { scriptRefused: 'TypeError', handlerRefused: 'TypeError',
                            markupRefused: 'TypeError', pluginRefused: 'TypeError',
                            fetchRefused: 'TypeError',
                            inlineRan: false, handlerRan: false, styled: false });
  const violated = new Set(await page.evaluate(() => window.violations));
  // The trusted-types check comes first, so no script gets as far as script-src.
  for (const directive of ['require-trusted-types-for', 'connect-src', 'style-src-attr']) {
    assert.ok(violated.has(directive), `${directive} in ${[...violated]}`);
  }
  assert.deepEqual(alerts, []);

  // What the meta tag says, directive by directive; framing is the server's
  // to forbid, since a meta tag cannot.
  const policy = await page.evaluate(() => document.querySelector(
    'meta[http-equiv="Content-Security-Policy"]')?.content);
  const directives = Object.fromEntries((policy ?? '').split(';').map((part) => {
    const [name, ...values] = part.trim().split(/\s+/);
    return [name, values.join(' ')];
  }));
  assert.deepEqual(directives, {
    'default-src': "'none'",
    'script-src': "'self' 'wasm-unsafe-eval'",
    'style-src': "'self'",
    'img-src': 'data:',
    'connect-src': "'self'",
    'object-src': "'none'",
    'base-uri': "'none'",
    'form-action': "'none'",
    'require-trusted-types-for': "'script'",
    'trusted-types': "'none'",
  });
  await view.context.close();
});

test('a file name, a stored graph and a link\'s fragment with markup reach the page as text',
     async () => {
  const markup = '<img src=x onerror=alert(1)>';
  const stored = `; ${markup}<script>alert(2)</script>\n[Top.X]\nvalue1=60\n[Top.Y]\nvalue1=60\n`;
  const view = await openPage(browser, `${server.url}#${markup}`,
                              { 'grafwalk/default.ini': stored }, recordViolations);
  const { page } = view;
  const alerts = [];
  page.on('dialog', (box) => { alerts.push(box.message()); box.dismiss(); });

  // The fragment holds no graph, and says so as text.
  assert.deepEqual(await dialogShown(page), {
    caption: 'grafwalk', text: 'The link holds no graph; the graph stays as it was',
    buttons: ['dialog-ok'] });
  await page.click('#dialog-ok');
  await dialogClosed(page);

  const name = `${markup}.ini`;
  await openBytes(page, Buffer.alloc((1 << 20) + 1, ';'), name);
  assert.deepEqual(await dialogShown(page), { caption: 'grafwalk', text: `Unable to read ${name}`,
                                              buttons: ['dialog-ok'] });
  assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('img, script:not([src])')
                                                .length, window.violations]), [0, []]);
  assert.deepEqual(alerts, []);
  assert.deepEqual(view.errors, []);
  await view.context.close();
});

// scripts/web.sh --serve: the site with the header a meta tag cannot carry.
async function serveWithHeaders() {
  const script = join(fileURLToPath(new URL('.', import.meta.url)),
                      '../../../scripts/serve-site.py');
  const child = spawn('python3', [script, siteDir, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const [line] = await once(createInterface({ input: child.stdout }), 'line');
  return { url: line.match(/http:\/\/\S+\//)[0], close: () => child.kill() };
}

test('served as scripts/web.sh serves it, no other site may frame the page', async () => {
  const served = await serveWithHeaders();
  try {
    const response = await fetch(served.url);
    assert.equal(response.headers.get('content-security-policy'), "frame-ancestors 'none'");
    const wasm = await fetch(`${served.url}grafwalk.wasm`);
    assert.equal(wasm.headers.get('content-type'), 'application/wasm');

    const view = await openPage(browser, served.url);
    const { page } = view;
    await page.goto(`${server.url}blank`);
    await page.evaluate((url) => new Promise((done) => {
      const frame = document.createElement('iframe');
      frame.addEventListener('load', done);
      frame.src = url;
      document.body.append(frame);
    }), served.url);
    const framed = page.frames().filter((frame) => frame !== page.mainFrame());
    assert.equal(framed.length, 1);
    assert.notEqual(framed[0].url(), served.url, 'the frame shows the page');
    assert.equal(await framed[0].$('html[data-ready="true"]').catch(() => null), null);
    await view.context.close();
  } finally {
    served.close();
  }
});
