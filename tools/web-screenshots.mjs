// Takes the README's pictures of the web page in headless Chromium: the
// first question, and a race on the colour adapter.
//   node tools/web-screenshots.mjs SITE_DIR DOCS_DIR
import path from 'node:path';

import {openBrowser, serve, typeKeys, waitFor} from '../tests/web/page_driver.mjs';

const [siteDir, docsDir] = process.argv.slice(2).map((name) => path.resolve(name));
const server = await serve(siteDir);
const browser = await openBrowser();
try {
    const page = await browser.newPage();
    await page.setViewport({width: 960, height: 760});
    // A little faster than real time, to reach the race sooner.
    await page.goto(`${server.url}?time=3600&speed=4`);
    await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate');
    await page.click('#gate');
    await waitFor(page, () => window.hoofbeat.waiting, 'the first question');
    await page.screenshot({path: path.join(docsDir, 'web-startup-question.png')});

    const keys = 'yc  1\n1\nann\nv n5\n1\nw\n\n';  // up to "HIT ANY KEY TO BEGIN RACE !"
    await typeKeys(page, keys);
    await waitFor(page, (typed) => window.hoofbeat.waiting && window.hoofbeat.keysTyped === typed,
                  'the race\'s start', keys.length, 120000);
    await typeKeys(page, ' ');
    await waitFor(page, () => window.hoofbeat.mode === 'graphics', 'the race');
    await new Promise((resolve) => setTimeout(resolve, 5000));
    await page.screenshot({path: path.join(docsDir, 'web-race.png')});
} finally {
    await browser.close();
    server.close();
}
