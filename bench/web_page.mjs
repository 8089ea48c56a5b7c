// Times the web page in headless Chromium on this machine: page load to the
// start gate and from the start to the game's first screen (fresh profile
// each run), and how late the game's waits end on its clock in real time,
// over the start-up up to the first line entry.
//
//   node bench/web_page.mjs SITE_DIR [RUNS]
import path from 'node:path';

import {openBrowser, playToWait, serve, waitFor} from '../tests/web/page_driver.mjs';

const siteDir = path.resolve(process.argv[2] || 'build/web/site');
const runs = Number(process.argv[3] || 7);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const ms = (seconds) => (seconds * 1000).toFixed(1);

const server = await serve(siteDir);
try {
    const toGate = [];
    const toScreen = [];
    for (let run = 0; run < runs; ++run) {
        const browser = await openBrowser();
        const page = await browser.newPage();
        await page.goto(server.url);
        await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate');
        await page.click('#gate');
        await waitFor(page, () => window.hoofbeat.timings.firstScreen !== undefined, 'the first screen');
        const timings = await page.evaluate(() => window.hoofbeat.timings);
        toGate.push(timings.ready);
        toScreen.push(timings.firstScreen - timings.start);
        await browser.close();
    }
    console.log(`page load to the start gate: median ${median(toGate).toFixed(0)} ms ` +
                `(min ${Math.min(...toGate).toFixed(0)}, max ${Math.max(...toGate).toFixed(0)}, ${runs} runs)`);
    console.log(`start to the game's first screen: median ${median(toScreen).toFixed(1)} ms ` +
                `(min ${Math.min(...toScreen).toFixed(1)}, max ${Math.max(...toScreen).toFixed(1)})`);

    // Real time: the opening tune, the two questions, the welcome and the title.
    const browser = await openBrowser();
    const page = await playToWait(browser, server.url, 'nc  ');
    const {pauses, notes} = await page.evaluate(() => window.hoofbeat);
    await browser.close();
    const late = pauses.map(([, lateness]) => lateness);
    const share = pauses.map(([asked, lateness]) => lateness / asked);
    console.log(`waits of the game up to the first line entry: ${pauses.length}, ` +
                `asked ${ms(Math.min(...pauses.map(([a]) => a)))} to ${ms(Math.max(...pauses.map(([a]) => a)))} ms`);
    console.log(`  late by: median ${ms(median(late))} ms, 90th percentile ${ms(quantile(late, 0.9))} ms, ` +
                `max ${ms(Math.max(...late))} ms; median share of the length asked ${(median(share) * 100).toFixed(2)} %`);
    console.log(`  notes scheduled on WebAudio meanwhile: ${notes.length}`);
} finally {
    server.close();
}
