// Plays a one-race card on the web page in headless Chromium, beside
// hoofbeat-sim playing the same keys at the same time of day, and checks
// that the page ends on the same screen, that every note of the speaker
// reached WebAudio, that its live region reads the same transcript, and that
// the game's files are the same and survive a reload. Then the same card on
// a phone, by touch alone; the start gate over an unfinished game; two tabs;
// the cursor's blink; a new version of the site replacing the one kept.
//
//   node play_test.mjs SITE_DIR HOOFBEAT_SIM
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {axeViolations, openBrowser, playToWait, serve, tap, typeKeys, waitFor} from './page_driver.mjs';

if (process.argv.length !== 4) {
    console.error('usage: node play_test.mjs SITE_DIR HOOFBEAT_SIM');
    process.exit(2);
}
const [siteDir, simProgram] = process.argv.slice(2).map((name) => path.resolve(name));

const timeOfDay = '3600';
const date = '12-24-2026';
// The page's clock runs this many times faster than real time, so that the
// card takes seconds; the game's outcome depends on its keys and seed alone.
const speed = 10;
const ticksPerSecond = 18.2065;
// A new champion file, the colour display, one race, one player "ann", the
// racing form printed once, no printed record of bets, $5 to win on horse 7
// and $3 to place on horse 1 (at this time of day they come first and
// second), the race, the results, the champion bettors, the farewell.
const keys = 'yc  1\n1\nann\np n n5\n7\nw\n3\n1\np\n\n  y  ';

let failures = 0;
function check(name, test) {
    try {
        test();
        console.log(`ok   ${name}`);
    } catch (error) {
        failures += 1;
        console.log(`FAIL ${name}\n${error.message}`);
    }
}

// hoofbeat-sim in a scratch folder: its trace and the files it left.
function runSim(keyScript) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'hoofbeat-web-sim-'));
    fs.writeFileSync(path.join(folder, 'hoofbeat'), '');
    fs.writeFileSync(path.join(folder, 'keys'), keyScript);
    let trace;
    try {
        trace = execFileSync(simProgram, ['--time', timeOfDay, '--date', date, '--keys', 'keys',
                                          '--transcript', 'transcript.txt'], {cwd: folder});
    } catch (error) {
        trace = error.stdout;  // status 3: it waits for a key that did not come
    }
    const events = trace.toString('latin1').trim().split('\n').map((line) => JSON.parse(line));
    const file = (name) => {
        const where = path.join(folder, name);
        return fs.existsSync(where) ? Array.from(fs.readFileSync(where)) : null;
    };
    const files = {'horses.dat': file('horses.dat'), 'players.dat': file('players.dat')};
    const transcript = fs.readFileSync(path.join(folder, 'transcript.txt'), 'utf8');
    fs.rmSync(folder, {recursive: true});
    return {events, files, transcript};
}

// Every note the speaker sounds, [hz, seconds], in the order the game queued them.
function soundingNotes(events) {
    const notes = [];
    for (const event of events) {
        if (event.ev === 'play') {
            for (const [hz, sound] of event.notes) if (hz > 0 && sound > 0) notes.push([hz, sound]);
        } else if (event.ev === 'tone' && event.hz > 0 && event.ticks > 0) {
            notes.push([event.hz, event.ticks / ticksPerSecond]);
        } else if (event.ev === 'beep') {
            notes.push([800, 0.25]);
        }
    }
    return notes;
}

// The pages of a trace's printouts: the printer's lines up to each form feed.
function printedPages(events) {
    const pages = [];
    let page = [];
    for (const event of events) {
        if (event.ev === 'printer') page.push(event.text);
        if (event.ev === 'formfeed') {
            pages.push(page);
            page = [];
        }
    }
    return pages;
}

// printer.txt as the printer lines of a trace leave it.
function printerFile(events) {
    let text = '';
    for (const event of events) {
        if (event.ev === 'printer') text += event.text + '\r\n';
        if (event.ev === 'formfeed') text += '\f\r\n';
    }
    return Array.from(Buffer.from(text, 'latin1'));
}

// The screen of the game's wait for its key number `index` (from 0).
function lastScreenOf(events, index) {
    return events.filter((event) => event.ev === 'input')[index].screen;
}

// The touch targets in sight and the smallest of them, as "WxH id".
function smallestTarget() {
    let smallest = null;
    for (const element of document.querySelectorAll('button, .button, input:not([type=file])')) {
        const box = element.getBoundingClientRect();
        if (box.width === 0 || getComputedStyle(element).visibility !== 'visible') continue;
        if (!smallest || Math.min(box.width, box.height) < Math.min(smallest.width, smallest.height)) {
            smallest = {width: box.width, height: box.height, id: element.id || element.textContent};
        }
    }
    return smallest;
}

// Layout shifts since the page's first tap started the game.
function shiftsSinceStart() {
    return window.shifts.filter((shift) => shift.startTime > window.hoofbeat.timings.start)
        .map((shift) => shift.value);
}

// The whole card on a phone, the page in its touch layout, played with taps
// on its keys and letters typed into its answer field as a phone's keyboard
// types them, with no keyboard event at all. Every tap must land on its
// target where it stands, with nothing scrolled; and every touch target is
// at least 44 CSS pixels each way. In the first layout the page is then
// started again with no network.
async function playOnPhone(browser, url, pageErrors, [name, width, height, leastScreenWidth], offline) {
    const context = await browser.createBrowserContext();
    try {
        const phone = await context.newPage();
        phone.on('pageerror', (error) => pageErrors.push(error.message));
        await phone.setViewport({width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
        await phone.evaluateOnNewDocument(() => {
            window.keyEvents = 0;
            for (const type of ['keydown', 'keypress', 'keyup']) {
                window.addEventListener(type, () => (window.keyEvents += 1), true);
            }
            window.shifts = [];
            new PerformanceObserver((list) => window.shifts.push(...list.getEntries()))
                .observe({type: 'layout-shift', buffered: true});
        });
        await phone.goto(url);
        await waitFor(phone, () => window.hoofbeat.state === 'gate', `the start gate ${name}`);
        const gateViolations = await axeViolations(phone);
        const smallest = [await phone.evaluate(smallestTarget)];
        const missed = [];  // taps beside their target, or with the page scrolled
        const tapOn = async (element, what) => {
            const scrolled = await phone.evaluate(() => document.scrollingElement.scrollTop +
                                                        document.getElementById('answer').scrollTop);
            if (scrolled !== 0) missed.push(`${what}: the page scrolled by ${scrolled} px`);
            if (!(await tap(phone, element))) missed.push(`${what}: landed beside it`);
        };
        await tapOn(await phone.$('#gate-start'), 'the start gate');
        const untapped = [];  // single-key questions that offered no tap target for their key
        let violations = null;
        let layout = null;
        for (let i = 0; i < keys.length; ++i) {
            await waitFor(phone, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting,
                          `the wait for key ${i + 1} ${name}`, i);
            smallest.push(await phone.evaluate(smallestTarget));
            if (i === keys.length - 1) {
                layout = await phone.evaluate(() => ({
                    text: window.hoofbeat.text,
                    screenWidth: document.getElementById('screen').getBoundingClientRect().width,
                    question: document.getElementById('question').textContent,
                    questionFont: parseFloat(getComputedStyle(document.getElementById('question')).fontSize),
                    pageWidth: document.documentElement.scrollWidth,
                }));
            }
            const key = keys[i] === '\n' ? '\r' : keys[i];
            const offered = await phone.$$('#keys button');
            let target = null;
            for (const button of offered) {
                if ((await button.evaluate((element) => element.dataset.key)) === key) target = button;
            }
            const lineEntry = await phone.evaluate(() => window.hoofbeat.lineEntry);
            if (target) {
                await tapOn(target, `key ${i + 1} (${JSON.stringify(key)})`);
            } else {
                if (!lineEntry) untapped.push(JSON.stringify(key));
                if (!(await phone.evaluate(() => document.activeElement.id === 'typing'))) {
                    await tapOn(await phone.$('#typing'), `the answer field for key ${i + 1}`);
                }
                await phone.keyboard.sendCharacter(key);
            }
            if (violations === null && lineEntry) violations = await axeViolations(phone);
        }
        await waitFor(phone, () => window.hoofbeat.state === 'ended', `the game to end ${name}`);
        const played = await phone.evaluate(() => ({
            'horses.dat': window.hoofbeat.readFile('horses.dat'),
            'players.dat': window.hoofbeat.readFile('players.dat'),
            'printer.txt': window.hoofbeat.readFile('printer.txt'),
            keyEvents: window.keyEvents,
        }));
        // The footer's controls, behind its menu on a small screen.
        const menu = await phone.$('#menu');
        if (await menu.evaluate((element) => !element.hidden)) await tapOn(menu, 'the menu');
        smallest.push(await phone.evaluate(smallestTarget));
        await tapOn(await phone.$('#printer-clear'), 'the printer\'s Clear');
        const shifts = await phone.evaluate(shiftsSinceStart);
        check(`a whole card played by touch alone ${name} ends as hoofbeat-sim's, every tap on its target`, () => {
            assert.deepEqual(missed, []);
            assert.deepEqual(layout.text, lastScreen.screen);
            assert.deepEqual(untapped, [], 'questions of one key with no tap target for it');
            assert.equal(played.keyEvents, 0);
            assert.deepEqual(played['horses.dat'], whole.files['horses.dat']);
            assert.deepEqual(played['players.dat'], whole.files['players.dat']);
            assert.deepEqual(played['printer.txt'], printerFile(whole.events));
        });
        const least = smallest.reduce((a, b) => (Math.min(b.width, b.height) < Math.min(a.width, a.height) ? b : a));
        console.log(`     smallest touch target ${name}: ${least.width.toFixed(0)}x${least.height.toFixed(0)} (${least.id})`);
        check(`every touch target ${name} is at least 44x44 CSS pixels, and nothing shifts once the game starts`, () => {
            assert.ok(least.width >= 44 && least.height >= 44, JSON.stringify(least));
            assert.deepEqual(shifts, []);
        });
        check(`${name} the screen is at least ${leastScreenWidth} px wide and the question is shown large`, () => {
            assert.ok(layout.screenWidth >= leastScreenWidth && layout.screenWidth <= width, `${layout.screenWidth} px`);
            assert.equal(layout.pageWidth, width);
            assert.equal(layout.question, 'HIT ANY KEY TO EXIT THE GAME !');
            assert.ok(layout.questionFont >= 16, `question in ${layout.questionFont} px`);
        });
        check(`axe-core finds no violation ${name} at the gate and during play`, () => {
            assert.deepEqual(gateViolations, []);
            assert.deepEqual(violations, []);
        });
        if (!offline) return;

        // Kept by the service worker, the page starts again with no network.
        await phone.evaluate(() => navigator.serviceWorker.ready);
        await waitFor(phone, () => navigator.serviceWorker.controller !== null, 'the service worker to take the page');
        await phone.setOfflineMode(true);
        await phone.reload();
        await waitFor(phone, () => window.hoofbeat.state === 'gate', 'the start gate with no network');
        const kept = await phone.evaluate(() => window.hoofbeat.readFile('players.dat'));
        await phone.setOfflineMode(false);
        check('with no network the page starts from what the browser kept, with its files', () => {
            assert.deepEqual(kept, whole.files['players.dat']);
        });
    } finally {
        await context.close();
    }
}

// A game cut short in the middle of a typed answer and resumed on a phone:
// the answer field shows what the game holds of the line, and what the
// phone's keyboard does to the field is done to the game's line.
async function resumeMidAnswer(browser, url, pageErrors) {
    const context = await browser.createBrowserContext();
    try {
        const phone = await context.newPage();
        phone.on('pageerror', (error) => pageErrors.push(error.message));
        await phone.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
        await phone.goto(url);
        await waitFor(phone, () => window.hoofbeat.state === 'gate', 'the start gate before a typed answer');
        await tap(phone, await phone.$('#gate'));
        const typed = 'yc  12';  // "12" typed at the number of races
        await waitFor(phone, () => window.hoofbeat.waiting, 'the first question');
        await tap(phone, await phone.$('#typing'));
        for (const key of typed) {
            await phone.keyboard.sendCharacter(key);
            await waitFor(phone, () => window.hoofbeat.waiting, `the game to take ${JSON.stringify(key)}`);
        }
        await waitFor(phone, (count) => window.hoofbeat.keysTyped === count && window.hoofbeat.waiting &&
                                        !window.hoofbeat.saving, 'the typed answer to be saved', typed.length);
        await phone.reload();
        await waitFor(phone, () => window.hoofbeat.state === 'gate', 'the gate over the typed answer');
        await tap(phone, await phone.$('#resume'));
        const line = (count) => waitFor(phone, (n) => window.hoofbeat.keysTyped === n && window.hoofbeat.waiting,
                                        `the game to take ${count} keys after the resume`, count)
            .then(() => phone.evaluate(() => ({
                field: document.getElementById('typing').value,
                game: window.hoofbeat.typedLine,
                // The question's row on the screen, after its "(1 - 10)".
                row: ((row) => row.slice(row.lastIndexOf(')') + 1).trim())(
                    window.hoofbeat.text.find((text) => text.includes('HOW MANY RACES'))),
            })));
        // As a phone's keyboard edits the field: no key events, the field's text changed.
        const edit = (text) => phone.evaluate((value) => {
            const field = document.getElementById('typing');
            field.value = value;
            field.dispatchEvent(new Event('input'));
        }, text);
        const resumed = await line(0);
        await edit('1');
        const shortened = await line(1);
        await edit('3');
        const replaced = await line(3);
        check('after a resume mid-answer the field shows the game\'s line, and editing it edits the game\'s', () => {
            assert.deepEqual(resumed, {field: '12', game: '12', row: '12'});
            assert.deepEqual(shortened, {field: '1', game: '1', row: '1'});
            assert.deepEqual(replaced, {field: '3', game: '3', row: '3'});
        });
        await tap(phone, await phone.$('#keys button:last-child'));  // Enter
        const next = await waitFor(phone, () => window.hoofbeat.waiting &&
                                                window.hoofbeat.text.some((row) => row.includes('PLAYERS')),
                                   'the next question', undefined, 10000).then(() => phone.evaluate(() => window.hoofbeat.transcript),
                                                             (error) => error.message);
        check('the game takes the answer as the field showed it', () => {
            assert.match(next, /RACING CARD \? \(1 to 10\) 3\n/);
        });
    } finally {
        await context.close();
    }
}

// At a typed answer the cursor blinks for some seconds after the last key or
// screen, then rests lit with no timer running; a key makes it blink again.
async function cursorBlink(browser, url) {
    const context = await browser.createBrowserContext();
    try {
        const toLine = 'yc  ';  // up to the number of races, a typed answer
        const page = await playToWait(context, url, toLine);
        const blinks = () => page.evaluate(() => window.hoofbeat.cursorBlinks);
        const atFirst = await blinks();
        const rested = await waitFor(page, () => !window.hoofbeat.cursorBlinks, 'the cursor to rest', undefined, 10000)
            .then(() => page.evaluate(() => window.hoofbeat.cursorLit), () => false);
        await typeKeys(page, '1');
        await waitFor(page, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting,
                      'the echo of a digit', toLine.length + 1);
        const afterKey = await blinks();
        check('the cursor blinks after a key, then rests lit without a timer', () => {
            assert.deepEqual({atFirst, rested, afterKey}, {atFirst: true, rested: true, afterKey: true});
        });
    } finally {
        await context.close();
    }
}

// Chosen at the start gate, the browser's own voice says what the live
// region reads, piece by piece as it comes; each key typed cuts it short
// before its echo, F2 says the last line again and F3 the question in full,
// and the choice is kept for the next visit. Clicking the choice starts no game.
async function spokenAloud(browser, url) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.evaluateOnNewDocument(() => {
            window.spoken = [];
            speechSynthesis.speak = (utterance) => window.spoken.push(utterance.text);
            speechSynthesis.cancel = () => window.spoken.push('(cut)');
        });
        await page.goto(url);
        await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate');
        await page.click('#speak');
        const stillAtGate = await page.evaluate(() => window.hoofbeat.state);
        await page.click('#gate');
        // Up to the number of races, then a digit typed once that question has been said.
        const keys = 'yc  1';
        for (const upTo of [keys.length - 1, keys.length]) {
            await typeKeys(page, upTo < keys.length ? keys.slice(0, upTo) : keys.slice(-1));
            await waitFor(page, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting,
                          'the wait for the number of races', upTo, 120000);
        }
        await page.keyboard.press('F2');
        const heard = await page.evaluate(() => ({spoken: window.spoken.slice(), told: window.hoofbeat.transcript,
                                                  keysTyped: window.hoofbeat.keysTyped}));
        // Up to the second bet's amount, asked briefly: F2 says that again, F3 the question in full.
        const toSecondBet = '\n1\nann\nv n2\n3\nw\n';
        await typeKeys(page, toSecondBet);
        await waitFor(page, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting,
                      'the wait for the second bet', keys.length + toSecondBet.length, 120000);
        await page.keyboard.press('F2');
        await page.keyboard.press('F3');
        const repeated = await page.evaluate(() => ({spoken: window.spoken.slice(-4),
                                                     keysTyped: window.hoofbeat.keysTyped}));
        await page.reload();
        await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate again');
        const kept = await page.$eval('#speak', (box) => box.checked);
        check('the browser\'s voice says the transcript as it comes when chosen at the gate, cut short by keys', () => {
            assert.equal(stillAtGate, 'gate');
            const said = heard.spoken.slice(0, -2).filter((text) => text !== '(cut)');
            assert.equal(said.join('').replace(/\s+/g, ''), heard.told.replace(/\s+/g, ''));
            assert.equal(heard.spoken.filter((text) => text === '(cut)').length, keys.length + 1);
            // The last digit: its cut, then its echo; F2: a cut, then the line.
            assert.deepEqual(heard.spoken.slice(-4),
                             ['(cut)', '1', '(cut)', 'HOW MANY RACES DO YOU WANT ON THE RACING CARD ? (1 to 10) 1']);
            assert.equal(heard.keysTyped, keys.length, 'F2 reached the game');
            assert.deepEqual(repeated.spoken, ['(cut)', 'dollar?', '(cut)', 'dollar amount:']);
            assert.equal(repeated.keysTyped, keys.length + toSecondBet.length, 'F2 or F3 reached the game');
            assert.equal(kept, true);
        });
    } finally {
        await context.close();
    }
}

// Two tabs of one browser share the game's files: the second says the game
// is open in the first, and takes over once the first has closed.
async function twoTabs(browser, url) {
    const context = await browser.createBrowserContext();
    try {
        const first = await context.newPage();
        await first.goto(url);
        await waitFor(first, () => window.hoofbeat.state === 'gate', 'the first tab\'s gate');
        const second = await context.newPage();
        await second.goto(url);
        await waitFor(second, () => window.hoofbeat.state === 'elsewhere', 'the second tab to wait');
        const said = await second.$eval('#elsewhere', (element) => element.innerText);
        const loaded = await second.evaluate(() => typeof window.Module.callMain);
        await first.close();
        await waitFor(second, () => window.hoofbeat.state === 'gate', 'the second tab to take over');
        check('a second tab says the game is open in another and takes over when that one closes', () => {
            assert.match(said, /^HOOFBEAT is open in another tab of this browser\./);
            assert.equal(loaded, 'undefined', 'the second tab loaded the game beside the first');
        });
    } finally {
        await context.close();
    }
}

const waiting = runSim(keys.slice(0, -1));  // ends waiting for the last key
const whole = runSim(keys);
const lastScreen = waiting.events.at(-1);
assert.equal(lastScreen.ev, 'end');
assert.equal(lastScreen.status, 3);
assert.equal(whole.events.at(-1).status, 0);

const server = await serve(siteDir);
const browser = await openBrowser();
try {
    const page = await browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    const url = `${server.url}?time=${timeOfDay}&date=${date}&speed=${speed}`;
    await page.goto(url);
    await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate');
    await page.click('#gate');

    await typeKeys(page, keys.slice(0, -1));
    await waitFor(page, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting,
                  'the game to wait for the last key', keys.length - 1);
    const shown = await page.evaluate(() => ({text: window.hoofbeat.text, mode: window.hoofbeat.mode}));
    check('the page waits on the same screen as hoofbeat-sim', () => {
        assert.equal(shown.mode, 'text');
        assert.deepEqual(shown.text, lastScreen.screen);
    });
    const desktopViolations = await axeViolations(page);
    check('axe-core finds no violation on the desktop page during play', () => assert.deepEqual(desktopViolations, []));

    await typeKeys(page, keys.slice(-1));
    await waitFor(page, () => window.hoofbeat.state === 'ended', 'the game to end');
    const endedShown = await page.$eval('#ended', (element) => !element.hidden && document.activeElement.id);
    check('the end shows as the page\'s own state, its Play again taking Enter', () => {
        assert.equal(endedShown, 'again');
    });

    // The racing form printed during the card, as its pages for the print dialog.
    const printoutNames = () => page.$$eval('#printouts option', (options) => options.map((option) => option.text));
    const kept = await printoutNames();
    await page.click('#printout-open');
    await waitFor(page, () => !document.getElementById('printout-view').hidden, 'the printout\'s pages');
    const sheets = await page.$$eval('#sheets .sheet', (shown) => shown.map((sheet) => ({
        lines: sheet.querySelector('pre').textContent,
        footer: sheet.querySelector('.sheet-footer').textContent,
    })));
    const pagesViolations = await axeViolations(page);
    await page.emulateMediaType('print');
    const onPaper = await page.evaluate(() => Object.fromEntries(['play', 'help', 'printout-bar', 'sheets'].map(
        (id) => [id, getComputedStyle(document.getElementById(id)).display !== 'none'])));
    await page.emulateMediaType(null);
    await page.keyboard.press('Escape');
    const closed = await page.$eval('#printout-view', (view) => view.hidden);
    check('the printed racing form opens as its pages, which alone go on paper, and Escape closes them', () => {
        assert.equal(kept.length, 1);
        assert.match(kept[0], /^\d{4}-\d\d-\d\d \d\d\.\d\d racing form$/);
        const pages = printedPages(whole.events);
        assert.ok(pages.length > 0 && pages[0].length > 10, 'hoofbeat-sim printed no racing form');
        assert.equal(sheets.length, pages.length);
        sheets.forEach((sheet, i) => {
            assert.equal(sheet.lines, pages[i].join('\n'), `page ${i + 1}`);
            assert.equal(sheet.footer, `HOOFBEAT racing form   page ${i + 1} of ${pages.length}`);
        });
        assert.deepEqual(pagesViolations, []);
        assert.deepEqual(onPaper, {'play': false, 'help': false, 'printout-bar': false, 'sheets': true});
        assert.ok(closed);
    });

    const reader = await page.evaluate(() => ({
        told: window.hoofbeat.transcript,
        lines: Array.from(document.querySelectorAll('#reader > div'), (line) => line.textContent),
        live: document.getElementById('reader').getAttribute('aria-live'),
        canvasHidden: document.getElementById('screen').getAttribute('aria-hidden'),
    }));
    check('a polite live region reads the transcript that hoofbeat-sim writes; the canvas is hidden from it', () => {
        assert.equal(reader.live, 'polite');
        assert.equal(reader.canvasHidden, 'true');
        assert.ok(whole.transcript.includes('Race over: '), 'no race call in the transcript');
        // The race is called at the pace of its steps, not of the page's clock
        // (which runs late by the browser's turns): the call is the same too.
        assert.equal(reader.told, whole.transcript);
        assert.equal((reader.told.match(/^Into the stretch, /gm) || []).length, 1);
        assert.deepEqual(reader.lines, reader.told.trimEnd().split('\n').slice(-reader.lines.length));
        assert.ok(reader.lines.length > 50, `only ${reader.lines.length} lines in the live region`);
    });

    const notes = await page.evaluate(() => window.hoofbeat.notes);
    const expected = soundingNotes(whole.events);
    check('every note of the speaker reached WebAudio, in order, at its pitch and length', () => {
        assert.ok(expected.length > 100, `only ${expected.length} notes in the trace`);
        assert.equal(notes.length, expected.length);
        notes.forEach(([hz, start, end], i) => {
            // The trace gives a pitch to nine digits.
            assert.ok(Math.abs(hz / expected[i][0] - 1) < 1e-8, `note ${i + 1} is ${hz} Hz, not ${expected[i][0]}`);
            const seconds = (end - start) * speed;
            assert.ok(Math.abs(seconds - expected[i][1]) < 0.001, `note ${i + 1} sounds ${seconds} s`);
        });
    });

    const readFiles = () => page.evaluate(() => ({
        'horses.dat': window.hoofbeat.readFile('horses.dat'),
        'players.dat': window.hoofbeat.readFile('players.dat'),
        'printer.txt': window.hoofbeat.readFile('printer.txt'),
    }));
    const expectedFiles = {...whole.files, 'printer.txt': printerFile(whole.events)};
    const played = await readFiles();
    check('the page wrote the same files as hoofbeat-sim', () => {
        for (const name of Object.keys(expectedFiles)) {
            assert.ok(expectedFiles[name] && expectedFiles[name].length > 0, `hoofbeat-sim wrote no ${name}`);
            assert.deepEqual(played[name], expectedFiles[name], name);
        }
    });

    await page.reload();
    await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate after the reload');
    const reloaded = await readFiles();
    const keptAfterReload = await printoutNames();
    check('the files survive a reload, the printout among them', () => {
        for (const name of Object.keys(expectedFiles)) assert.deepEqual(reloaded[name], expectedFiles[name], name);
        assert.deepEqual(keptAfterReload, kept);
    });

    // The file controls under the screen, at the start gate.
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'hoofbeat-web-files-'));
    try {
        const downloads = path.join(scratch, 'downloads');
        for (const folder of [downloads, path.join(scratch, 'good'), path.join(scratch, 'bad')]) fs.mkdirSync(folder);
        const devtools = await browser.target().createCDPSession();
        await devtools.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
        await page.click('#printer-download');
        const downloaded = path.join(downloads, 'printer.txt');
        for (let tries = 0; tries < 100 && !fs.existsSync(downloaded); ++tries) {
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
        check('printer.txt downloads as the game printed it', () => {
            assert.deepEqual(Array.from(fs.readFileSync(downloaded)), expectedFiles['printer.txt']);
        });

        const champions = Array.from({length: 13 * 40}, (_, i) => i % 251);
        // As a browser names a second download of players.dat.
        fs.writeFileSync(path.join(scratch, 'good', 'players (1).dat'), Buffer.from(champions));
        fs.writeFileSync(path.join(scratch, 'bad', 'players.dat'), Buffer.from(champions.slice(0, 45)));
        fs.writeFileSync(path.join(scratch, 'bad', 'notes.txt'), 'not a data file');
        const upload = await page.$('#upload');
        const message = () => page.$eval('#message', (element) => element.textContent);
        const refused = [];
        for (const name of ['players.dat', 'notes.txt']) {
            await upload.uploadFile(path.join(scratch, 'bad', name));
            await waitFor(page, () => document.getElementById('message').textContent.includes('nothing was changed'),
                          `the refusal of ${name}`);
            refused.push(await message());
            await page.$eval('#message', (element) => (element.textContent = ''));
        }
        const afterRefusals = await readFiles();
        await upload.uploadFile(path.join(scratch, 'good', 'players (1).dat'));
        await waitFor(page, () => document.getElementById('message').textContent === 'Loaded players.dat.',
                      'the upload of players.dat');
        await page.click('#printer-clear');
        await waitFor(page, () => !window.hoofbeat.saving, 'the files to be saved');
        await page.reload();
        await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate after the upload');
        const uploaded = await readFiles();
        check('a data file of the wrong size or name is refused and changes nothing', () => {
            assert.deepEqual(refused, [
                'players.dat is not a HOOFBEAT data file (wrong size); nothing was changed.',
                'notes.txt is not horses.dat or players.dat; nothing was changed.',
            ]);
            assert.deepEqual(afterRefusals, played);
        });
        check('an uploaded players.dat and a cleared printer.txt survive a reload', () => {
            assert.deepEqual(uploaded['players.dat'], champions);
            assert.equal(uploaded['printer.txt'], null);
            assert.deepEqual(uploaded['horses.dat'], expectedFiles['horses.dat']);
        });
    } finally {
        fs.rmSync(scratch, {recursive: true, force: true});
    }
    // A card cut short by a reload, taken up again with the page's Resume
    // control, in a browser profile of its own so that its files start empty.
    const resumeContext = await browser.createBrowserContext();
    try {
        const resumePage = await resumeContext.newPage();
        resumePage.on('pageerror', (error) => pageErrors.push(error.message));
        await resumePage.goto(url);
        await waitFor(resumePage, () => window.hoofbeat.state === 'gate', 'a fresh start gate');
        const noResumeAtFirst = await resumePage.$eval('#gate-unfinished', (element) => element.hidden);
        await resumePage.click('#gate');
        const cut = keys.indexOf('w\n');  // before the bets are placed
        await typeKeys(resumePage, keys.slice(0, cut));
        await waitFor(resumePage, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting &&
                                             !window.hoofbeat.saving, 'the journal to be saved mid-card', cut);
        await resumePage.reload();
        await waitFor(resumePage, () => window.hoofbeat.state === 'gate', 'the start gate after the cut');
        const resumeShown = await resumePage.$eval('#gate-unfinished', (element) => !element.hidden);
        // Over an unfinished game no key but Enter starts anything: not a
        // letter, a digit, Escape or a click beside the choices.
        for (const key of ['x', '5', 'Escape', 'Tab', 'Shift+Tab']) {
            if (key.includes('+')) {
                await resumePage.keyboard.down('Shift');
                await resumePage.keyboard.press('Tab');
                await resumePage.keyboard.up('Shift');
            } else {
                await resumePage.keyboard.press(key);
            }
        }
        const focused = await resumePage.evaluate(() => document.activeElement.id);
        await resumePage.mouse.click(5, 5);
        const gateHeld = await resumePage.evaluate((focus) => ({
            state: window.hoofbeat.state,
            focused: focus,
            said: document.getElementById('message').textContent,
        }), focused);
        await resumePage.keyboard.press('Enter');
        await waitFor(resumePage, () => window.hoofbeat.waiting, 'the resumed game to wait for a key');
        check('over an unfinished game the gate waits for its Enter, which resumes it', () => {
            assert.deepEqual(gateHeld, {
                state: 'gate',
                focused: 'resume',
                said: 'Press Enter to resume the unfinished game, or choose New game.',
            });
        });
        await typeKeys(resumePage, keys.slice(cut, -1));
        await waitFor(resumePage, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting,
                      'the resumed game to wait for the last key', keys.length - 1 - cut);
        const resumedText = await resumePage.evaluate(() => window.hoofbeat.text);
        await typeKeys(resumePage, keys.slice(-1));
        await waitFor(resumePage, () => window.hoofbeat.state === 'ended', 'the resumed game to end');
        const resumedFiles = await resumePage.evaluate(() => ({
            'horses.dat': window.hoofbeat.readFile('horses.dat'),
            'players.dat': window.hoofbeat.readFile('players.dat'),
        }));
        await resumePage.reload();
        await waitFor(resumePage, () => window.hoofbeat.state === 'gate', 'the start gate after the resumed game');
        const resumeAfterEnd = await resumePage.$eval('#gate-unfinished', (element) => !element.hidden);
        check('a card cut short by a reload resumes from its journal and ends as hoofbeat-sim\'s uninterrupted one', () => {
            assert.ok(noResumeAtFirst, 'Resume offered with no journal');
            assert.ok(resumeShown, 'no Resume after the cut');
            assert.deepEqual(resumedText, lastScreen.screen);
            for (const name of Object.keys(resumedFiles)) assert.deepEqual(resumedFiles[name], whole.files[name], name);
            assert.ok(!resumeAfterEnd, 'Resume still offered after the game ended');
        });

        // A damaged journal: Resume ends in the page's failure state with the
        // one-line report, and the files stay as they were.
        await resumePage.evaluate(() => Module.FS.writeFile('/hoofbeat/journal.hbj', 'not a journal\n'));
        await waitFor(resumePage, () => !window.hoofbeat.saving, 'the damaged journal to be saved');
        await resumePage.reload();
        await waitFor(resumePage, () => window.hoofbeat.state === 'gate', 'the start gate with a damaged journal');
        await resumePage.click('#resume');
        await waitFor(resumePage, () => window.hoofbeat.state === 'failed', 'the damaged journal to be refused');
        const refusal = await resumePage.$eval('#failure', (element) => element.textContent);
        const afterRefusal = await resumePage.evaluate(() => ({
            'horses.dat': window.hoofbeat.readFile('horses.dat'),
            'players.dat': window.hoofbeat.readFile('players.dat'),
        }));
        check('a damaged journal is refused with a one-line report and changes no file', () => {
            assert.match(refusal, /^hoofbeat: cannot resume \S*journal\.hbj: [^\n]+$/);
            assert.deepEqual(afterRefusal, resumedFiles);
        });

        // New game, chosen over the unfinished one, keeps that one aside.
        await resumePage.reload();
        await waitFor(resumePage, () => window.hoofbeat.state === 'gate', 'the start gate before a new game');
        await resumePage.click('#new-game');
        await waitFor(resumePage, () => window.hoofbeat.waiting, 'the new game\'s first question');
        const question = await resumePage.evaluate(() => window.hoofbeat.text[15]);
        await typeKeys(resumePage, keys[0]);
        await waitFor(resumePage, () => window.hoofbeat.keysTyped === 1 && window.hoofbeat.waiting &&
                                        !window.hoofbeat.saving, 'the new game\'s second question');
        const newGame = await resumePage.evaluate((first) => ({
            state: window.hoofbeat.state,
            question: first,
            kept: String.fromCharCode(...(window.hoofbeat.readFile('journal.hbj.1') || [])),
        }), question);
        check('New game starts a new game and keeps the unfinished journal aside', () => {
            assert.equal(newGame.state, 'running');
            assert.equal(newGame.question, lastScreenOf(waiting.events, 0)[15]);
            assert.equal(newGame.kept, 'not a journal\n');
        });
    } finally {
        await resumeContext.close();
    }

    // Phones upright, the smallest of them, and one whose keyboard has shrunk
    // the part in sight: there the screen gives the answer its room. Each with
    // the least width of the screen.
    const phones = [['on a 390x844 phone', 390, 844, 390], ['on a 320x568 phone', 320, 568, 320],
                    ['above a phone\'s keyboard (390x500 in sight)', 390, 500, 240]];
    for (const [i, phone] of phones.entries()) await playOnPhone(browser, url, pageErrors, phone, i === 0);
    await resumeMidAnswer(browser, url, pageErrors);
    await twoTabs(browser, url);
    await spokenAloud(browser, url);
    await cursorBlink(browser, url);

    check('the page raised no errors', () => assert.deepEqual(pageErrors, []));

    // A host that lost hoofbeat.wasm: the page says so instead of loading forever.
    const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'hoofbeat-web-site-'));
    const brokenServer = await serve(broken);
    try {
        for (const name of fs.readdirSync(siteDir)) {
            if (name !== 'hoofbeat.wasm') fs.copyFileSync(path.join(siteDir, name), path.join(broken, name));
        }
        const brokenPage = await browser.newPage();
        await brokenPage.goto(brokenServer.url);
        await waitFor(brokenPage, () => window.hoofbeat.state === 'failed', 'the page to fail');
        const said = await brokenPage.$eval('#failure', (element) => element.textContent);
        check('a page without its wasm file says that it failed and why', () => assert.match(said, /wasm/));
    } finally {
        brokenServer.close();
        fs.rmSync(broken, {recursive: true, force: true});
    }

    // A new version of the site, put up while the page is open: the page offers
    // it, and its Reload brings it in and drops the old version's files.
    const updated = fs.mkdtempSync(path.join(os.tmpdir(), 'hoofbeat-web-site-'));
    const updatedServer = await serve(updated);
    const context = await browser.createBrowserContext();
    try {
        fs.cpSync(siteDir, updated, {recursive: true});
        const open = await context.newPage();
        await open.goto(updatedServer.url);
        await waitFor(open, () => navigator.serviceWorker.controller !== null, 'the service worker to take the page');
        const worker = path.join(updated, 'sw.js');
        fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const version = '[^']*'/, "const version = 'next'"));
        const index = path.join(updated, 'index.html');
        fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="site" content="next">\n<title>'));
        await open.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
        await waitFor(open, () => !document.getElementById('update').hidden, 'the new version to be offered');
        // The reload is the page's own navigation: a wait begun before it can be lost with the old document.
        await Promise.all([open.waitForNavigation(), open.click('#reload')]);
        await waitFor(open, () => document.querySelector('meta[name=site]') !== null && window.hoofbeat.state === 'gate',
                      'the new version\'s gate');
        const kept = await open.evaluate(() => caches.keys());
        check('a new version of the page is offered, and its Reload takes it and drops the old files', () => {
            assert.deepEqual(kept, ['hoofbeat-next']);
        });
    } finally {
        await context.close();
        updatedServer.close();
        fs.rmSync(updated, {recursive: true, force: true});
    }

    // Where the game cannot run at all, the page says why and what to do.
    const cannot = [
        ['opened from a file', pathToFileURL(path.join(siteDir, 'index.html')).href, null,
         /opened from a file.*bash scripts\/web\.sh/],
        ['in a browser without WebAssembly', url, () => delete window.WebAssembly, /cannot run WebAssembly/],
    ];
    for (const [where, address, before, reason] of cannot) {
        const context = await browser.createBrowserContext();
        try {
            const cannotPage = await context.newPage();
            if (before) await cannotPage.evaluateOnNewDocument(before);
            await cannotPage.goto(address);
            await waitFor(cannotPage, () => window.hoofbeat.state === 'failed', `the page ${where} to give up`);
            const said = await cannotPage.$eval('#failed', (element) => element.innerText);
            check(`a page ${where} says that it cannot start, why and what to do`, () => {
                assert.match(said, /^The game cannot start here:/);
                assert.match(said.replace(/\s+/g, ' '), reason);
            });
        } finally {
            await context.close();
        }
    }
} finally {
    await browser.close();
    server.close();
}
process.exit(failures === 0 ? 0 : 1);
