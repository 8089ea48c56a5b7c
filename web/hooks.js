// What the tests and the measurement scripts read; the game never does.
import {cursorBlinks, cursorShows} from './screen.js';
import {readGameFile, saving} from './storage.js';

export const hooks = (window.hoofbeat = {
    state: 'loading',
    cells: new Uint8Array(0),  // the text screen's characters as last shown, row after row
    get text() {  // its 25 rows
        return Array.from({length: this.cells.length / 80}, (_, row) =>
            String.fromCharCode(...this.cells.subarray(row * 80, row * 80 + 80)));
    },
    mode: 'text',
    waiting: false,  // the game waits for a key and none is typed
    lineEntry: false,  // what it waits for is a typed line
    typedLine: '',  // what the game holds of that line, as it last said at a wait
    get cursorBlinks() {  // the cursor's blink timer runs
        return cursorBlinks();
    },
    get cursorLit() {  // a cursor shows, lit at this moment
        return cursorShows();
    },
    keysTyped: 0,
    transcript: '',  // all the game has told the live region
    notes: [],  // [hz, start, end] on the audio context's clock, as the game placed them
    pauses: [],  // [asked, late]: each wait of the game, in seconds of its clock
    timings: {},  // performance.now() at: ready (the gate shows), start, firstScreen
    get saving() {  // a save is waiting or under way
        return saving;
    },
    readFile: (name) => {
        const bytes = readGameFile(name);
        return bytes ? Array.from(bytes) : null;
    },
});
