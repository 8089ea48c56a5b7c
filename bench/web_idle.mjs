// The page's cost at rest: the CPU time used by headless Chromium while the
// game waits at a question, against the same browser showing a blank page,
// both measured side by side over the same seconds; at a typed answer once
// its cursor has stopped blinking, and again during the blink. A browser's time is its
// process and all the processes under it (renderer, GPU, audio, ...), from
// /proc. Then a race on a phone (390x844, three device pixels a CSS pixel,
// touch), in real time, against the blank page over the same seconds. Also
// the layout shift of the page's load, in a desktop window and on a phone,
// as Chromium counts it.
//
//   node bench/web_idle.mjs SITE_DIR [ROUNDS] [SECONDS]
import fs from 'node:fs';
import path from 'node:path';

import {openBrowser, playToWait, serve, typeKeys, waitFor} from '../tests/web/page_driver.mjs';

const siteDir = path.resolve(process.argv[2] || 'build/web/site');
const rounds = Number(process.argv[3] || 5);
const seconds = Number(process.argv[4] || 10);
const ticksPerSecond = 100;  // USER_HZ, as /proc/PID/stat counts
// One race, one player, the racing form printed,
// a bet, up to the key that starts the race.
const toRace = 'nc  1\n1\nann\np n n5\n7\nw\n\n';
// The race of this time of day, a mile: half a minute on the graphics screen.
const raceTime = 3600;
const raceSeconds = 15;  // of it, from its third second
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// CPU ticks used so far by a process and everything it started.
function treeTicks(root) {
    const children = new Map();
    const ticks = new Map();
    for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
        } catch {
            continue;  // ended meanwhile
        }
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const pid = Number(name);
        const parent = Number(fields[1]);
        ticks.set(pid, Number(fields[11]) + Number(fields[12]));  // utime, stime
        if (!children.has(parent)) children.set(parent, []);
        children.get(parent).push(pid);
    }
    let total = 0;
    const pending = [root];
    while (pending.length > 0) {
        const pid = pending.pop();
        total += ticks.get(pid) || 0;
        pending.push(...(children.get(pid) || []));
    }
    return total;
}

// The layout shift of a page's load, up to its start gate.
async function loadShift(browser, url, viewport) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.setViewport(viewport);
        await page.goto(url);
        await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate');
        await new Promise((resolve) => setTimeout(resolve, 500));
        return await page.evaluate(() => new Promise((resolve) => {
            new PerformanceObserver((list) => {
                resolve(list.getEntries().filter((entry) => !entry.hadRecentInput)
                            .reduce((sum, entry) => sum + entry.value, 0));
            }).observe({type: 'layout-shift', buffered: true});
            setTimeout(() => resolve(0), 200);  // no entries: no shift
        }));
    } finally {
        await context.close();
    }
}

const server = await serve(siteDir);
const browsers = [];
try {
    const open = async () => {
        const browser = await openBrowser();
        browsers.push(browser);
        return browser;
    };
    const blank = await open();
    await (await blank.newPage()).goto('about:blank');

    // The game at its first question, a single key; and at a line entry, with its cursor.
    await playToWait(await open(), server.url);
    const line = await playToWait(await open(), server.url, 'nc  ');
    await new Promise((resolve) => setTimeout(resolve, 2000));  // the last notes end, the output rests
    await waitFor(line, () => !window.hoofbeat.cursorBlinks, 'the cursor to rest');

    const pids = browsers.map((browser) => browser.process().pid);
    // Each browser's share of a core over the same seconds, once after each `before()`.
    const measure = async (count, length, before = async () => {}) => {
        const shares = browsers.map(() => []);
        for (let round = 0; round < count; ++round) {
            await before();
            const start = pids.map(treeTicks);
            await new Promise((resolve) => setTimeout(resolve, length * 1000));
            const end = pids.map(treeTicks);
            pids.forEach((_, i) => shares[i].push((end[i] - start[i]) / ticksPerSecond / length));
        }
        return shares.map(median);
    };
    const percent = (share) => `${(share * 100).toFixed(2)} % of a core`;
    const times = (share, blankShare) => (blankShare > 0 ? `${(share / blankShare).toFixed(2)} times the blank page`
                                                         : 'the blank page: under a tick');

    const [blankShare, keyShare, lineShare] = await measure(rounds, seconds);
    console.log(`at rest, median of ${rounds} rounds of ${seconds} s, side by side:`);
    console.log(`  blank page:                    ${percent(blankShare)}`);
    console.log(`  the game at a one-key question: ${percent(keyShare)} (${times(keyShare, blankShare)})`);
    console.log(`  the game at a line entry:       ${percent(lineShare)} (${times(lineShare, blankShare)})`);

    // A digit typed and taken back: the cursor blinks again for its first seconds.
    const blinkSeconds = 4;
    const [, , blinkShare] = await measure(rounds, blinkSeconds, async () => {
        await line.keyboard.type('1');
        await line.keyboard.press('Backspace');
        await waitFor(line, () => window.hoofbeat.cursorBlinks && window.hoofbeat.waiting, 'the blink');
    });
    console.log(`while the cursor blinks, median of ${rounds} rounds of ${blinkSeconds} s:`);
    console.log(`  the game at a line entry:       ${percent(blinkShare)} (${times(blinkShare, blankShare)} at rest)`);

    const desktop = await loadShift(blank, server.url, {width: 1280, height: 800});
    const phoneShift = await loadShift(blank, server.url, phone);
    console.log(`layout shift of the load: desktop 1280x800 ${desktop.toFixed(3)}, phone ${phoneShift.toFixed(3)}`);

    // Races on phones, one a browser: all played up to the race together,
    // then each race run alone and measured beside the blank page over the
    // same seconds, the others waiting at rest.
    for (const browser of browsers.splice(1)) await browser.close();
    const racers = [];
    for (let round = 0; round < rounds; ++round) racers.push(open());
    const racing = await Promise.all((await Promise.all(racers)).map(async (browser) => {
        const page = await browser.newPage();
        await page.setViewport(phone);
        await page.goto(`${server.url}?time=${raceTime}`);
        await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate');
        await page.click('#gate');
        await typeKeys(page, toRace);
        await waitFor(page, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting &&
                                       window.hoofbeat.text.some((row) => row.includes('BEGIN RACE')),
                      'the wait before the race', toRace.length, 180000);
        return page;
    }));
    const blankRace = [];
    const raceShares = [];
    for (const [i, page] of racing.entries()) {
        await page.keyboard.press('Space');
        await new Promise((resolve) => setTimeout(resolve, 3000));
        // The page's own browser: the browsers were listed as each opened, not in the races' order.
        const measured = [browsers[0], page.browser()].map((browser) => browser.process().pid);
        const start = measured.map(treeTicks);
        await new Promise((resolve) => setTimeout(resolve, raceSeconds * 1000));
        const end = measured.map(treeTicks);
        if ((await page.evaluate(() => window.hoofbeat.mode)) !== 'graphics') throw new Error('the race ended early');
        blankRace.push((end[0] - start[0]) / ticksPerSecond / raceSeconds);
        raceShares.push((end[1] - start[1]) / ticksPerSecond / raceSeconds);
    }
    console.log(`a race on a 390x844 phone, ${raceSeconds} s of it in real time, median of ${rounds} races:`);
    console.log(`  blank page:                    ${percent(median(blankRace))}`);
    console.log(`  the race:                      ${percent(median(raceShares))} ` +
                `(${times(median(raceShares), median(blankRace))}; ${raceShares.map(percent).join(', ')})`);
} finally {
    for (const browser of browsers) await browser.close();
    server.close();
}
