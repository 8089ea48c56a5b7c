// A player's phone in party mode, for the README: joins the game at its
// address as the given player, by touch, and takes the page at that
// player's bet form.
//   node tools/party-phone-screenshot.mjs ADDRESS PLAYER PNG
import {openBrowser, tap} from '../tests/web/page_driver.mjs';

const [address, player, png] = process.argv.slice(2);
const browser = await openBrowser();
try {
    const page = await browser.newPage();
    // A phone of today's size, by touch.
    await page.setViewport({width: 393, height: 851, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    await page.goto(address);
    const join = `button[data-player="${player}"]`;
    await page.waitForSelector(join, {visible: true, timeout: 120000});
    await tap(page, await page.$(join));
    await page.waitForFunction(() => window.party.question === 'horse', {timeout: 120000, polling: 100});
    await page.screenshot({path: png});
} finally {
    await browser.close();
}
