// Serving the page and driving it in headless Chromium, for the page's test
// and its measurements.
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

const types = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

// The site folder on a free port of 127.0.0.1, as any static web server serves it.
export function serve(siteDir) {
    const root = path.resolve(siteDir);
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://localhost').pathname.replace(/\/$/, '/index.html');
        const file = path.join(root, path.normalize(name));
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()});
        });
    });
}

// Debian's chromium, headless, with a profile of its own that is removed on close.
export async function openBrowser() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hoofbeat-chromium-'));
    const args = ['--mute-audio'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args,
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return browser;
}

// Types a key script as a player does: a line feed is the Enter key.
export async function typeKeys(page, keys) {
    for (const key of keys) {
        if (key === '\n') await page.keyboard.press('Enter');
        else await page.keyboard.type(key);
    }
}

export async function waitFor(page, test, what, arg, timeoutMs = 60000) {
    try {
        await page.waitForFunction(test, {timeout: timeoutMs, polling: 50}, arg);
    } catch (error) {
        const state = await page.evaluate(() => ({
            state: window.hoofbeat.state,
            keysTyped: window.hoofbeat.keysTyped,
            waiting: window.hoofbeat.waiting,
            screen: window.hoofbeat.text.join('\n'),
        }));
        throw new Error(`timed out waiting for ${what}: ${JSON.stringify(state, null, 1)}`);
    }
}

// A finger's tap in the middle of an element, where it stands in the
// window (nothing is scrolled to it); false when the element at that point
// is not it, or not in it: the tap would land beside it.
export async function tap(page, element) {
    const box = await element.boundingBox();
    if (!box) throw new Error('tapped an element that is not shown');
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    const onIt = await element.evaluate((target, atX, atY) => {
        const hit = document.elementFromPoint(atX, atY);
        return hit !== null && target.contains(hit);
    }, x, y);
    await page.touchscreen.tap(x, y);
    return onIt;
}

// axe-core's accessibility rules on the page as it stands: one line per
// violation, naming the elements.
export async function axeViolations(page) {
    await page.addScriptTag({path: createRequire(import.meta.url).resolve('axe-core/axe.min.js')});
    return page.evaluate(async () => {
        const results = await window.axe.run(document, {resultTypes: ['violations']});
        return results.violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
    });
}

// A new tab at the page, started from its gate and played with these keys
// up to the game's next wait for a key.
export async function playToWait(browser, url, keys = '') {
    const page = await browser.newPage();
    await page.goto(url);
    await waitFor(page, () => window.hoofbeat.state === 'gate', 'the start gate');
    await page.click('#gate');
    await typeKeys(page, keys);
    await waitFor(page, (typed) => window.hoofbeat.keysTyped === typed && window.hoofbeat.waiting,
                  `the wait after ${JSON.stringify(keys)}`, keys.length, 120000);
    return page;
}
