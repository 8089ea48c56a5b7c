// The players' phones for party mode's whole-card test: each player's phone
// in headless Chromium in a phone's emulation, by touch alone, joins the
// game at its address, takes its player's name and makes that player's bets
// of every race at its bet form, as the plan says; the second phone drops
// and comes back once on the way. It ends when the game has ended, which
// the first phone says once the game no longer answers.
//
//   node party_phones.mjs ADDRESS PLAN_JSON
// PLAN_JSON: for each player, for each race, the bets [amount, horse, type].
import {KnownDevices} from 'puppeteer-core';

import {openBrowser, tap} from './page_driver.mjs';

const [address, planText] = process.argv.slice(2);
const plan = JSON.parse(planText);
const longestMs = 240000;

function fail(message) {
    console.error(`party_phones: ${message}`);
    process.exit(1);
}

async function until(page, test, what, arg) {
    try {
        await page.waitForFunction(test, {timeout: longestMs, polling: 50}, arg);
    } catch {
        const state = await page.evaluate(() => JSON.stringify(window.party && window.party.state));
        fail(`timed out waiting for ${what}: ${state}`);
    }
}

async function tapOn(page, selector) {
    await page.waitForSelector(selector, {visible: true, timeout: longestMs});
    await tap(page, await page.$(selector));
}

async function phoneOf(browser, player) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(KnownDevices['Pixel 5']);
    page.on('pageerror', (error) => fail(`phone ${player}: ${error.message}`));
    await page.goto(address);
    await tapOn(page, `button[data-player="${player}"]:not([disabled])`);
    await until(page, (p) => window.party.state && window.party.state.me === p, `phone ${player} to join`, player);
    return page;
}

async function play(browser, player) {
    let page = await phoneOf(browser, player);
    let dropped = false;
    for (;;) {
        await until(page, (p) => {
            const s = window.party.state;
            return s && (s.phase === 'ended' || s.phase === 'over' || (window.party.question === 'horse' && s.turn === p));
        }, `phone ${player}'s turn`, player);
        const state = await page.evaluate(() => window.party.state);
        if (state.phase === 'ended' || state.phase === 'over') {
            // The first phone stays until the game has ended, and says so.
            if (player === 1) {
                await until(page, () => (document.getElementById('lost') || {}).textContent === 'The game has ended.',
                            'phone 1 to say that the game has ended');
            }
            break;
        }
        const bets = plan[player - 1][state.race - 1] || [];
        if (player === 2 && state.race === 2 && !dropped) {
            // The phone drops at its form and is opened again: it is the same player.
            dropped = true;
            await page.reload();
            await until(page, (p) => window.party.question === 'horse' && window.party.state.me === p,
                        'the phone back at its form', player);
        }
        const made = state.bets.length;
        if (made < bets.length) {
            const [amount, horse, type] = bets[made];
            await tapOn(page, `button[data-horse="${horse}"]`);
            await tapOn(page, `button[data-kind="${type}"]`);
            await tapOn(page, `button[data-amount="${amount}"]`);
            await tapOn(page, '#place-bet');
            await until(page, (n) => window.party.state.bets.length === n, `bet ${made + 1} of phone ${player}`,
                        made + 1);
        } else {
            await tapOn(page, '#no-more-bets');
            await until(page, (p) => window.party.state.turn !== p, `phone ${player}'s form to end`, player);
        }
    }
    await page.close();
}

const browser = await openBrowser();
try {
    await Promise.all(plan.map((_, i) => play(browser, i + 1)));
} finally {
    await browser.close();
}
console.log('party_phones: every phone has played its card');
