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
    changed.fill(0, 0, changed.length);
    drawBand(0, 0, picture.width, picture.height);
}

// The picture's pixels from x to right in the rows from top to bottom,
// drawn into the canvas: the canvas pixels whose centres they hold, so that
// a part drawn alone is just as the whole picture drawn would show it.
function drawBand(x, top, right, bottom) {
    screen.imageSmoothingEnabled = false;
    if (!pictureImage) {
        screen.fillStyle = '#000';
        screen.fillRect(0, 0, canvas.width, canvas.height);
        return;
    }
    const sx = canvas.width / picture.width;
    const sy = canvas.height / picture.height;
    const left = Math.round(x * sx);
    const leftEnd = Math.round(right * sx);
    const upper = Math.round(top * sy);
    const lower = Math.round(bottom * sy);
    if (leftEnd <= left || lower <= upper) return;
    screen.drawImage(picture, left / sx, upper / sy, (leftEnd - left) / sx, (lower - upper) / sy, left, upper,
                     leftEnd - left, lower - upper);
    if (cursor && cursorLit && cursor.x < right && cursor.x + cursor.width > x && cursor.y < bottom &&
        cursor.y + cursor.height > top) {
        const cursorLeft = Math.max(left, Math.round(cursor.x * sx));
        const cursorTop = Math.max(upper, Math.round(cursor.y * sy));
        screen.fillStyle = ink;
        screen.fillRect(cursorLeft, cursorTop, Math.min(leftEnd, Math.round((cursor.x + cursor.width) * sx)) - cursorLeft,
                        Math.min(lower, Math.round((cursor.y + cursor.height) * sy)) - cursorTop);
    }
}

// What changed since the canvas was last drawn, in bands of the picture's
// rows: the first and last column changed in each (none: right < left).
const bandRows = 8;
let changed = new Int32Array(0);  // left, right (exclusive) of each band
let frameAsked = false;

function change(x, y, width, height) {
    for (let band = Math.floor(y / bandRows); band * bandRows < y + height && band * 2 < changed.length; ++band) {
        if (changed[band * 2 + 1] <= changed[band * 2]) {
            changed[band * 2] = x;
            changed[band * 2 + 1] = x + width;
        } else {
            changed[band * 2] = Math.min(changed[band * 2], x);
            changed[band * 2 + 1] = Math.max(changed[band * 2 + 1], x + width);
        }
    }
    if (!frameAsked) {
        frameAsked = true;
        requestAnimationFrame(drawChanged);
    }
}

// Once a frame at most, whatever the game showed meanwhile.
function drawChanged() {
    frameAsked = false;
    for (let band = 0; band * 2 < changed.length; ++band) {
        const [left, right] = [changed[band * 2], changed[band * 2 + 1]];
        if (right <= left) continue;
        drawBand(left, band * bandRows, right, Math.min(picture.height, (band + 1) * bandRows));
        changed[band * 2] = changed[band * 2 + 1] = 0;
    }
}

// The whole picture again (the game has ended over it, say).
export function draw() {
    change(0, 0, picture.width, picture.height);
}

// The game's picture, one byte a pixel (lit or dark), in its ink's colour:
// only the pixels that changed since the last are worked out and drawn again.
export function showPicture(lit, width, height, inkRgb, cursorRect) {
    const on = (0xff000000 | ((inkRgb & 0xff) << 16) | (inkRgb & 0xff00) | ((inkRgb >> 16) & 0xff)) >>> 0;
    const whole = !pictureImage || picture.width !== width || picture.height !== height || ink !== colourOf(inkRgb);
    if (whole) {
        picture.width = width;
        picture.height = height;
        pictureImage = pictureContext.createImageData(width, height);
        shown = new Uint8Array(width * height).fill(2);  // no pixel is 2: all differ
        changed = new Int32Array(Math.ceil(height / bandRows) * 2);
    }
    const pixels = new Uint32Array(pictureImage.data.buffer);
    // ImageData holds R, G, B, A bytes: as a little-endian word, 0xAABBGGRR.
    for (let top = 0; top < height; top += bandRows) {
        let bandLeft = width;
        let bandRight = 0;
        for (let y = top; y < Math.min(height, top + bandRows); ++y) {
            const row = y * width;
            let left = 0;
            while (left < width && lit[row + left] === shown[row + left]) ++left;
            if (left === width) continue;
            let right = width;
            while (lit[row + right - 1] === shown[row + right - 1]) --right;
            for (let i = row + left; i < row + right; ++i) {
                shown[i] = lit[i];
                pixels[i] = lit[i] ? on : 0xff000000;
            }
            bandLeft = Math.min(bandLeft, left);
            bandRight = Math.max(bandRight, right);
        }
        if (bandRight <= bandLeft) continue;
        const rows = Math.min(height, top + bandRows) - top;
        pictureContext.putImageData(pictureImage, 0, 0, bandLeft, top, bandRight - bandLeft, rows);
        change(bandLeft, top, bandRight - bandLeft, rows);
    }
    ink = colourOf(inkRgb);
    setCursor(cursorRect);
}

const colourOf = (rgb) => '#' + rgb.toString(16).padStart(6, '0');
let shown = new Uint8Array(0);  // the picture as last drawn into `picture`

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
    if (cursor) change(cursor.x, cursor.y, cursor.width, cursor.height);
}

// The cursor's timer runs only while there is a cursor to blink, and
// each new screen (a key's echo among them) blinks it again for a while.
export function setCursor(rect) {
    const same = (a, b) => a === b || (a && b && a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height);
    if (!same(cursor, rect)) {
        for (const where of [cursor, rect]) if (where) change(where.x, where.y, where.width, where.height);
    }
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
