// Makes docs/web-screenshot.png: the page in headless chromium after a
// depth-first path search from vertex 1 to vertex 10 on docs/sample.ini, as
// docs/screenshot.png shows the window.
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';

import { dialogClosed, dialogShown, launchBrowser, openPage, serveSite } from './harness.mjs';

const docs = fileURLToPath(new URL('../../../docs/', import.meta.url));
const server = await serveSite();
const browser = await launchBrowser();
try {
  const { page, context } = await openPage(browser, server.url);
  await page.setInputFiles('#open-file', { name: 'sample.ini', mimeType: 'text/plain',
                                           buffer: await readFile(docs + 'sample.ini') });
  await page.fill('#Edit2', '10');
  await page.click('#SpeedButton7');
  await dialogShown(page);
  await page.click('#dialog-ok');
  await dialogClosed(page);
  const form = await page.locator('#Form1').boundingBox();
  await page.screenshot({ path: docs + 'web-screenshot.png',
                          clip: { x: 0, y: 0, width: form.x + form.width + 16,
                                  height: form.y + form.height + 16 } });
  await context.close();
  console.log('wrote docs/web-screenshot.png');
} finally {
  await browser.close();
  server.close();
}
