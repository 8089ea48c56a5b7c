// The page around the game, and its own states: loading, the start gate,
// elsewhere (another tab plays), running, ended, failed. The game itself
// runs in hoofbeat.wasm and calls the functions of `page` below; the
// screen, the keys, the sound and the files are modules of their own.
import {byId, say} from './elements.js';
import {hooks} from './hooks.js';
import {enterKey, gameKey, listenToControls, nextKey, offerKeys} from './input.js';
import {keepForOffline} from './offline.js';
import {closePages, listenToPrintouts, listPrintouts, pagesOpen, printoutKept} from './printouts.js';
import {readAloud} from './reader.js';
import {offerSpeech, repeatLine, repeatQuestion, speak, startSpeech} from './speech.js';
import {draw, fitScreen, setCursor, showPicture, toggleFullscreen} from './screen.js';
import {audioRunning, audioTime, note, sampleRate, startAudio} from './sound.js';
import {clearPrinter, download, enterFolder, mountFiles, printerFile, unfinishedJournal, upload, watchWrites,
        whenOnlyTab, whenSaved} from './storage.js';

const datePattern = /^(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}$/;
const readableCharWidth = 7;  // CSS pixels; below it the question is shown large too
// A touch screen narrower or lower than this (CSS pixels) keeps its footer's controls behind a menu.
const compactWidth = 600;
const compactHeight = 700;

const params = new URLSearchParams(location.search);
const touchQuery = matchMedia('(any-pointer: coarse)');
let state = 'loading';
// A message to itself gives the browser one turn, without a timer's delay.
const turns = new MessageChannel();
let turnTakers = [];
turns.port1.onmessage = () => {
    const taking = turnTakers;
    turnTakers = [];
    for (const take of taking) take();
};

function setState(next) {
    state = next;
    hooks.state = next;
    for (const id of ['loading', 'gate', 'elsewhere', 'ended', 'failed']) byId(id).hidden = id !== next;
    byId('upload-label').classList.toggle('disabled', !uploadAllowed());
    byId('upload').disabled = !uploadAllowed();
    // The notices that say the game cannot run here leave the footer only its status line.
    byId('help').classList.toggle('notice-stands', ['elsewhere', 'failed'].includes(next));
    if (next !== 'running') offerKeys(null);
    layout();  // the answer is offered only while the game runs
    // Enter takes the first choice of each notice.
    if (next === 'ended') byId('again').focus();
    if (next === 'gate' && !byId('gate-unfinished').hidden) byId('resume').focus();
}

// Where the screen's characters would be too small to read, the question
// and its answer are shown large beside it too.
// The page fits the visual viewport: the part of the window a phone's
// keyboard leaves in sight.
function layout() {
    const visible = window.visualViewport || {width: window.innerWidth, height: window.innerHeight, offsetTop: 0};
    const root = document.documentElement;
    root.style.setProperty('--visible-height', `${visible.height}px`);
    root.style.setProperty('--visible-top', `${visible.offsetTop}px`);
    const widest = Math.min(visible.width, (visible.height * 4) / 3);
    const small = widest / 80 < readableCharWidth;
    const touch = touchQuery.matches || navigator.maxTouchPoints > 0;
    const compact = touch && (window.innerWidth < compactWidth || window.innerHeight < compactHeight);
    root.classList.toggle('touch', touch);
    root.classList.toggle('compact', compact);
    byId('menu').hidden = !compact;
    if (!compact) openMenu(false);
    // A touch screen keeps the answer's room from the start, so that the game's start moves nothing.
    byId('answer').hidden = !(touch || (small && state === 'running'));
    byId('answer').classList.toggle('resting', state !== 'running');
    byId('answer').inert = state !== 'running';
    byId('typing-form').hidden = !touch;
    byId('help-keys').hidden = touch;
    byId('help-touch').hidden = !touch;
    byId('gate-start').textContent = touch ? 'Tap to start' : 'Click or press a key to start';
    fitScreen();
}

function openMenu(open) {
    byId('help').classList.toggle('open', open);
    byId('menu').setAttribute('aria-expanded', String(open));
}

function keyDown(event) {
    if (event.isComposing) return;
    // A printout's pages take their own keys; Escape puts them away.
    if (pagesOpen()) {
        if (event.key === 'Escape') closePages();
        return;
    }
    if (event.key === 'Enter' && event.altKey) {
        event.preventDefault();
        if (!event.repeat) toggleFullscreen();
        return;
    }
    if (state === 'gate') {
        gateKey(event);
        return;
    }
    if (state !== 'running') return;
    if (event.key === 'F2' || event.key === 'F3') {
        event.preventDefault();
        if (event.key === 'F2') repeatLine();
        else repeatQuestion();
        return;
    }
    const key = gameKey(event);
    if (key === null) return;
    event.preventDefault();
    enterKey(key);
}

// A key at the start gate: with an unfinished game, Enter resumes it and a
// new game takes the New game button; with none, any key starts one.
function gateKey(event) {
    if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'Tab'].includes(event.key)) return;
    // The button's own, and the speech choice's.
    if ((event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement) &&
        ['Enter', ' '].includes(event.key)) {
        return;
    }
    event.preventDefault();
    if (byId('gate-unfinished').hidden) {
        start(false);
    } else if (event.key === 'Enter') {
        start(true);
    } else {
        say('Press Enter to resume the unfinished game, or choose New game.');
    }
}

// Data files are uploaded only between games: a running one keeps the
// horses file open.
function uploadAllowed() {
    return state === 'gate' || state === 'ended' || state === 'failed';
}

function ready() {
    watchWrites();
    listPrintouts();
    hooks.timings.ready = performance.now();
    const unfinished = unfinishedJournal();
    byId('gate-new').hidden = unfinished;
    byId('gate-unfinished').hidden = !unfinished;
    setState('gate');
}

async function start(resume) {
    if (state !== 'gate') return;
    hooks.timings.start = performance.now();
    setState('running');
    startSpeech();
    startAudio();
    await audioRunning();
    enterFolder();
    Module.callMain(resume === true ? ['--resume'] : []);
}

function exited(status) {
    setCursor(null);
    draw();
    whenSaved(() => setState(status === 0 ? 'ended' : 'failed'));
}

// Called by the game.
const page = {
    fixedTime() {
        const time = Number(params.get('time'));
        return params.has('time') && time >= 0 && time < 86400 ? time : -1;
    },
    fixedDate() {
        const date = params.get('date');
        return date && datePattern.test(date) ? date : '';
    },
    speed() {
        const speed = Number(params.get('speed'));
        return speed >= 1 && speed <= 100 ? speed : 1;
    },
    audioTime,
    sampleRate,
    show(lit, width, height, inkRgb, cursorRect, text, mode) {
        showPicture(lit, width, height, inkRgb, cursorRect);
        hooks.cells = text.slice();
        hooks.mode = mode;
        if (hooks.timings.firstScreen === undefined) hooks.timings.firstScreen = performance.now();
    },
    note,
    nextKey,
    yieldTurn() {
        return new Promise((resolve) => {
            turnTakers.push(resolve);
            turns.port2.postMessage(0);
        });
    },
    waited(asked, late) {
        hooks.pauses.push([asked, late]);
    },
    failure(message) {
        byId('failure').textContent = message;
    },
    printoutKept,
    transcript(text) {
        hooks.transcript += text;
        readAloud(text);
        speak(text);
    },
};

window.Module = {
    noInitialRun: true,
    preRun: [mountFiles],
    onRuntimeInitialized: ready,
    onExit: exited,
    // The page could not load or run the game (a wasm file that did not come, say).
    onAbort: (what) => {
        if (state === 'failed') return;  // the first reason is the one that tells
        byId('failure').textContent = String(what);
        setState('failed');
    },
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
};

// The game's end unwinds its stack by throwing ExitStatus, out of the
// key wait that resumed it; the end is handled in exited().
window.addEventListener('unhandledrejection', (event) => {
    if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
});

function loadGame() {
    setState('loading');
    const script = document.createElement('script');
    script.src = 'hoofbeat.js';
    script.onerror = () => window.Module.onAbort('hoofbeat.js could not be loaded from the web server.');
    document.body.append(script);
}

if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', layout);
    window.visualViewport.addEventListener('scroll', layout);
}
const resized = new ResizeObserver(layout);
resized.observe(byId('stage'));
resized.observe(byId('monitor'));
touchQuery.addEventListener('change', layout);
layout();
document.addEventListener('keydown', keyDown);
byId('gate').addEventListener('click', () => {
    if (byId('gate-unfinished').hidden) start(false);
});
byId('resume').addEventListener('click', (event) => {
    event.stopPropagation();
    start(true);
});
byId('new-game').addEventListener('click', (event) => {
    event.stopPropagation();
    start(false);
});
byId('again').addEventListener('click', () => location.reload());
byId('retry').addEventListener('click', () => location.reload());
byId('menu').addEventListener('click', () => openMenu(!byId('help').classList.contains('open')));
// A control of the menu used, or a tap beside it, closes it.
byId('controls').addEventListener('click', (event) => {
    if (event.target.closest('button')) openMenu(false);
});
document.addEventListener('pointerdown', (event) => {
    if (!byId('help').contains(event.target)) openMenu(false);
});
byId('fullscreen').addEventListener('click', toggleFullscreen);
byId('printer-download').addEventListener('click', () => download(printerFile, 'text/plain'));
byId('printer-clear').addEventListener('click', clearPrinter);
byId('horses-download').addEventListener('click', () => download('horses.dat', 'application/octet-stream'));
byId('players-download').addEventListener('click', () => download('players.dat', 'application/octet-stream'));
byId('upload').addEventListener('change', (event) => {
    if (uploadAllowed()) upload([...event.target.files]);
    else say('Upload data files before the game starts or after it has ended.');
    event.target.value = '';
});
// A button clicked keeps the focus, and Enter or a blank would press it again.
for (const button of document.querySelectorAll('button')) button.addEventListener('click', () => button.blur());
listenToControls(() => state === 'running');
listenToPrintouts();
offerSpeech();

// Browsers run no module of a page opened from a file: opened_from_file.js
// says so there.
if (typeof WebAssembly !== 'object') {
    byId('failed-title').textContent = 'The game cannot start here:';
    byId('failure').textContent = 'This browser cannot run WebAssembly, which the game is made of. ' +
                                  'Open the page in a current browser, with WebAssembly allowed.';
    byId('retry').hidden = true;
    setState('failed');
} else {
    keepForOffline();
    whenOnlyTab(loadGame, () => setState('elsewhere'));
}
