// The screen-reader transcript: one element a line, each piece added as a
// text of its own, so that a screen reader says only what is new.
import {byId} from './elements.js';

const readerLines = 500;  // the live region keeps the transcript's last lines
const reader = byId('reader');
let readerLine = null;  // the transcript's line being written, until its end comes

export function readAloud(text) {
    text.split('\n').forEach((piece, i) => {
        if (i > 0) readerLine = null;
        if (piece === '') return;
        if (!readerLine) {
            readerLine = document.createElement('div');
            reader.append(readerLine);
        }
        readerLine.append(piece);
    });
    while (reader.childElementCount > readerLines) reader.firstElementChild.remove();
    byId('question').textContent = reader.lastElementChild ? reader.lastElementChild.textContent.trim() : '';
}

// The question the game waits at; open: its line stays open for a typed answer.
export function question() {
    const open = readerLine !== null;
    return {open, text: open ? readerLine.textContent : (reader.lastElementChild || {}).textContent || ''};
}
