// The page's own voice, for players without a screen reader: the browser's
// speech synthesis says the transcript as the live region gets it. Chosen at
// the start gate and kept for the next visit; the live region stays for a
// screen reader either way.
import {byId} from './elements.js';

const choiceKey = 'hoofbeat-speak';
const choice = byId('speak');
let speaking = false;
let line = '';      // the transcript's line being written
let lastLine = '';  // and the last one ended
let questionText = '';  // the question waited at, in full, with the answer so far

// The box at the gate shows the choice last made; clicking it starts no game.
export function offerSpeech() {
    const synthesis = 'speechSynthesis' in window;
    byId('speak-choice').hidden = !synthesis;
    choice.checked = synthesis && localStorage.getItem(choiceKey) === '1';
    byId('speak-choice').addEventListener('click', (event) => event.stopPropagation());
    choice.addEventListener('change', () => localStorage.setItem(choiceKey, choice.checked ? '1' : '0'));
}

// As the game starts: whether it speaks.
export function startSpeech() {
    speaking = !byId('speak-choice').hidden && choice.checked;
}

function utter(text) {
    const words = text.trim();
    if (speaking && words) speechSynthesis.speak(new SpeechSynthesisUtterance(words));
}

// What the transcript adds: each new piece of a line said on its own, a
// typed key as it is echoed.
export function speak(text) {
    text.split('\n').forEach((piece, i) => {
        if (i > 0) {
            if (line.trim()) lastLine = line.trim();
            line = '';
        }
        line += piece;
        utter(piece);
    });
}

// A key typed cuts short what is being said; its echo comes after.
export function cutShort() {
    if (speaking) speechSynthesis.cancel();
}

// F2: the last line again.
export function repeatLine() {
    cutShort();
    utter(line.trim() || lastLine);
}

export function waitedQuestion(text) {
    questionText = text;
}

// F3: the question waited at, in full, with the answer typed so far.
export function repeatQuestion() {
    cutShort();
    utter(questionText);
}
