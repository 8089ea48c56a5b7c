// The files: the game's folder lives in IndexedDB. It is read before the
// game starts and saved again whenever the game has written to it. One tab
// at a time plays, as the tabs of one browser share it.
import {say} from './elements.js';

const folder = '/hoofbeat';  // the game's folder, kept in IndexedDB
const programFile = 'hoofbeat';  // the game finds its folder by this file
export const printerFile = 'printer.txt';
const journalFile = 'journal.hbj';  // the journal of the game, kept with the files
// Largest sizes, and the record each is made of.
const dataFiles = {'horses.dat': [200 * 32, 32], 'players.dat': [13 * 40, 40]};
// A data file as a browser saves a second download of it: "players (1).dat".
const dataFileName = /^(horses|players) ?(\(\d+\))?\.dat$/i;
const lockName = 'hoofbeat-game';  // held by the one tab that plays

export let saving = false;  // a save is waiting or under way
let saveAgain = false;
let afterSaves = [];

export function mountFiles() {
    const {FS} = Module;
    FS.mkdir(folder);
    FS.mount(FS.filesystems.IDBFS, {}, folder);
    Module.addRunDependency('files');
    FS.syncfs(true, (error) => {
        if (error) say('The saved files could not be read: ' + error);
        Module.removeRunDependency('files');
    });
}

export function watchWrites() {
    const {FS} = Module;
    for (const name of ['write', 'rename', 'unlink', 'truncate', 'ftruncate']) {
        const original = FS[name];
        FS[name] = function (...args) {
            const result = original.apply(this, args);
            save();
            return result;
        };
    }
    const close = FS.close;
    FS.close = function (stream) {
        const written = (stream.flags & 3) !== 0;  // opened for writing
        const result = close.apply(this, arguments);
        if (written) save();
        return result;
    };
}

// Saves as soon as the game gives the browser its turn: the game writes
// each file whole between two of its waits, so a save never catches half
// a write. A microtask, unlike a timer, is not slowed in a hidden tab.
function save() {
    if (saving) {
        saveAgain = true;
        return;
    }
    saving = true;
    queueMicrotask(() => {
        Module.FS.syncfs(false, (error) => {
            saving = false;
            if (error) say('The files could not be saved in this browser: ' + error);
            if (saveAgain) {
                saveAgain = false;
                save();
                return;
            }
            const waiting = afterSaves;
            afterSaves = [];
            for (const then of waiting) then();
        });
    });
}

export function whenSaved(then) {
    if (saving) afterSaves.push(then);
    else then();
}

function gamePath(name) {
    return `${folder}/${name}`;
}

export function readGameFile(name) {
    try {
        return Module.FS.readFile(gamePath(name));
    } catch (error) {
        return null;
    }
}

// The game runs in its folder, which it knows by its program's file there.
export function enterFolder() {
    const {FS} = Module;
    if (!readGameFile(programFile)) FS.writeFile(gamePath(programFile), '');
    FS.chdir(folder);
}

export function download(name, type) {
    const bytes = readGameFile(name);
    if (!bytes) {
        say(`There is no ${name} yet.`);
        return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

export function clearPrinter() {
    if (!readGameFile(printerFile)) {
        say('printer.txt is empty already.');
        return;
    }
    Module.FS.unlink(gamePath(printerFile));
    say('printer.txt cleared.');
}

// Data files from the desktop game replace the page's own, each whole, or
// none of them if one is not a data file.
export async function upload(files) {
    const done = [];
    const gameName = (file) => file.name.replace(dataFileName, '$1.dat').toLowerCase();
    for (const file of files) {
        const name = gameName(file);
        const shape = dataFiles[name];
        if (!shape) {
            say(`${file.name} is not horses.dat or players.dat; nothing was changed.`);
            return;
        }
        if (file.size > shape[0] || file.size % shape[1] !== 0) {
            say(`${file.name} is not a HOOFBEAT data file (wrong size); nothing was changed.`);
            return;
        }
    }
    for (const file of files) {
        Module.FS.writeFile(gamePath(gameName(file)), new Uint8Array(await file.arrayBuffer()));
        done.push(gameName(file));
    }
    say(`Loaded ${done.join(' and ')}.`);
}

// A journal whose last line is not its end mark holds a game cut short.
export function unfinishedJournal() {
    const bytes = readGameFile(journalFile);
    if (!bytes) return false;
    const lines = new TextDecoder('latin1').decode(bytes).trimEnd().split('\n');
    return lines.at(-1) !== 'end';
}

// The tabs of one browser share the game's files, so one tab at a time
// plays: the first holds the lock until it closes, and another waits for
// it, having told the player so (elsewhere).
export function whenOnlyTab(then, elsewhere) {
    if (!navigator.locks) {
        then();
        return;
    }
    const holdForEver = () => {
        then();
        return new Promise(() => {});
    };
    navigator.locks.request(lockName, {ifAvailable: true}, (lock) => {
        if (lock) return holdForEver();
        elsewhere();
        navigator.locks.request(lockName, holdForEver);
        return undefined;
    });
}
