// The screen: the game's picture at the adapter's own size, scaled sharply
// into the canvas, with the cursor of a typed line blinking over it.
import {byId, say} from './elements.js';

const cursorBlinkMs = 1000 * 16 / 60;  // a colour adapter's cursor: 16 frames lit, 16 dark
// After this long without a key or a new screen the cursor stays lit, as
// desktop text fields do: blinking past five seconds distracts (WCAG
// 2.2.2), and each blink costs the browser a whole frame.
const cursorBlinksForMs = 5000;
const steadyCursor = matchMedia('(prefers-reduced-motion: reduce)');

const stage = byId('stage');
const monitor = byId('monitor');
const canvas = byId('screen');
const screen = canvas.getContext('2d');
const picture = document.createElement('canvas');
const pictureContext = picture.getContext('2d');
let pictureImage = null;
let ink = '#aaaaaa';
let cursor = null;  // {x, y, width, height} in picture pixels, while a line is typed
let cursorLit = true;
let blinking = null;  // the cursor's timer, while it blinks
let blinkEnds = 0;  // performance.now() at which it stops blinking

// The picture fills the largest 4:3 box the stage holds (page.css places
// the box, from the first paint on; the canvas's pixels follow its size here).
export function fitScreen() {
    const {width, height} = monitor.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(width * ratio));
    canvas.height = Math.max(1, Math.round(height * ratio));
    draw();
}

export function draw() {
    screen.imageSmoothingEnabled = false;
    screen.fillStyle = '#000';
    screen.fillRect(0, 0, canvas.width, canvas.height);
    if (!pictureImage) return;
    screen.drawImage(picture, 0, 0, canvas.width, canvas.height);
    if (cursor && cursorLit) {
        const sx = canvas.width / picture.width;
        const sy = canvas.height / picture.height;
        const left = Math.round(cursor.x * sx);
        const top = Math.round(cursor.y * sy);
        screen.fillStyle = ink;
        screen.fillRect(left, top, Math.round((cursor.x + cursor.width) * sx) - left,
                        Math.round((cursor.y + cursor.height) * sy) - top);
    }
}

// The game's picture, one byte a pixel (lit or dark), in its ink's colour.
export function showPicture(lit, width, height, inkRgb, cursorRect) {
    if (!pictureImage || picture.width !== width || picture.height !== height) {
        picture.width = width;
        picture.height = height;
        pictureImage = pictureContext.createImageData(width, height);
    }
    const pixels = new Uint32Array(pictureImage.data.buffer);
    // ImageData holds R, G, B, A bytes: as a little-endian word, 0xAABBGGRR.
    const on = (0xff000000 | ((inkRgb & 0xff) << 16) | (inkRgb & 0xff00) | ((inkRgb >> 16) & 0xff)) >>> 0;
    for (let i = 0; i < pixels.length; ++i) pixels[i] = lit[i] ? on : 0xff000000;
    pictureContext.putImageData(pictureImage, 0, 0);
    ink = '#' + inkRgb.toString(16).padStart(6, '0');
    setCursor(cursorRect);
}

function stopBlinking() {
    clearInterval(blinking);
    blinking = null;
    cursorLit = true;
}

function blink() {
    if (performance.now() >= blinkEnds) {
        stopBlinking();
    } else {
        cursorLit = !cursorLit;
    }
    draw();
}

// The cursor's timer runs only while there is a cursor to blink, and
// each new screen (a key's echo among them) blinks it again for a while.
export function setCursor(rect) {
    cursor = rect;
    if (!cursor || steadyCursor.matches) {
        if (blinking) stopBlinking();
        return;
    }
    blinkEnds = performance.now() + cursorBlinksForMs;
    if (!blinking) {
        cursorLit = true;
        blinking = setInterval(blink, cursorBlinkMs);
    }
}

export const cursorBlinks = () => blinking !== null;
export const cursorShows = () => cursor !== null && cursorLit;

export function toggleFullscreen() {
    if (document.fullscreenElement) {
        document.exitFullscreen();
    } else if (stage.requestFullscreen) {
        stage.requestFullscreen().catch(() => say('This browser refused full screen.'));
    }
}
