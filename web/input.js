// The keys the game takes: typed on the keyboard, tapped on the touch
// controls or typed into the answer field that brings up a phone's keyboard.
import {byId} from './elements.js';
import {hooks} from './hooks.js';
import {question} from './reader.js';
import {cutShort, waitedQuestion} from './speech.js';
import {quietWhileWaiting, wakeAudio} from './sound.js';

const typing = byId('typing');  // the answer field
const keysOffered = byId('keys');
let lineEntry = false;  // the game waits for a typed line, not a single key
const typed = [];  // keys not yet taken by the game
let takeTyped = null;  // the game's wait for a key, when it waits
let fieldText = '';  // the answer field's text as the game has taken it

// Keys: the characters typed, Enter and Backspace, as the game's window
// takes them; null for any other. Shortcuts with Ctrl or the command key
// stay the browser's.
export function gameKey(event) {
    const shortcut = (event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph');
    if (event.key === 'Enter') return '\r';
    if (event.key === 'Backspace') return '\b';
    if (!shortcut && [...event.key].length === 1) return event.key;
    return null;
}

// Every key the game takes comes here: typed, tapped or from the answer field.
function pushKey(key) {
    cutShort();
    typed.push(key);
    hooks.keysTyped += 1;
    if (takeTyped) {
        const take = takeTyped;
        takeTyped = null;
        take();
    }
}

// A key from the keyboard or a tap: the answer field shows the line typed so far.
export function enterKey(key) {
    pushKey(key);
    if (key === '\r' || !lineEntry) {
        typing.value = '';
    } else if (key === '\b') {
        typing.value = typing.value.slice(0, -1);
    } else {
        typing.value += key;
    }
    fieldText = typing.value;
}

// What a phone's keyboard does to the answer field becomes the keys that
// would have typed it: the characters added, a Backspace for each removed.
function fieldChanged(running) {
    const now = typing.value;
    let same = 0;
    while (same < fieldText.length && same < now.length && fieldText[same] === now[same]) ++same;
    if (running) {
        for (let i = same; i < fieldText.length; ++i) pushKey('\b');
        for (const key of now.slice(same)) pushKey(key);
    }
    fieldText = lineEntry && running ? now : '';
    typing.value = fieldText;
}

// The tap targets and the answer field, whose keys reach the game while
// running() says it runs.
export function listenToControls(running) {
    // The tap targets take no focus, so that a phone's keyboard stays up.
    keysOffered.addEventListener('mousedown', (event) => event.preventDefault());
    keysOffered.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (button && running()) enterKey(button.dataset.key);
    });
    typing.addEventListener('input', () => fieldChanged(running()));
    byId('typing-form').addEventListener('submit', (event) => {
        event.preventDefault();
        if (running()) enterKey('\r');
    });
}

// The letters a question offers, as the screen shows them: "(y/n)",
// "(c or h)", "(c) = cga", "(p)rint", "(w)in /(p)lace"; and as the
// transcript reads a form's heading: "w for win, p for place", each
// with its meaning.
function choiceLetters(text) {
    const letters = new Map();
    for (const [, inside] of text.matchAll(/\(([a-z](?:(?:\/| or )[a-z])*)\)/g)) {
        for (const letter of inside.split(/\/| or /)) if (!letters.has(letter)) letters.set(letter, '');
    }
    for (const [, letter, meaning] of text.matchAll(/(?:^|[\s,(])([a-z]) for ([a-z]+)/g)) {
        if (!letters.get(letter)) letters.set(letter, meaning);
    }
    return letters;
}

// The meanings the transcript gives the keys of the question: a line a
// key, its letter and then its words ("ccolour").
function meaningsOf(choices) {
    return new Map(choices.split('\n').filter((line) => line !== '').map((line) => [line[0], line.slice(1)]));
}

// The tap targets for the question the game waits at: its letters with
// what each means, "any key", Backspace and Enter; and the kind of keyboard
// its answer needs. null: the game does not wait. The field shows the line
// as the game holds it (after a resume, the keys it took before).
export function offerKeys(waiting, typedLine = '', choices = '') {
    keysOffered.replaceChildren();
    if (!waiting) return;
    const asked = question();
    lineEntry = asked.open;  // a line's question stays open for its answer
    // A single key's choices are explained on the screen, sometimes in
    // rows of their own; a line's, in its question.
    const letters = choiceLetters(lineEntry ? asked.text : hooks.text.join('\n'));
    for (const [letter, meaning] of meaningsOf(choices)) letters.set(letter, meaning);
    hooks.lineEntry = lineEntry;
    const offer = (label, key, name) => {
        const button = document.createElement('button');
        button.className = 'key';
        button.textContent = label;
        button.dataset.key = key;
        if (name) button.setAttribute('aria-label', name);
        keysOffered.append(button);
    };
    for (const [letter, meaning] of letters) offer(meaning ? `${letter}, ${meaning}` : letter, letter);
    if (lineEntry) {
        offer('\u232b', '\b', 'Backspace');
        offer('Enter', '\r');
    } else if (letters.size === 0 || /any key/i.test(asked.text)) {
        offer('Any key', ' ');
    }
    typing.inputMode = lineEntry && letters.size === 0 && !/name|path/i.test(asked.text) ? 'numeric' : 'text';
    const held = lineEntry ? typedLine : '';
    if (typing.value !== held) typing.value = held;
    fieldText = held;
}

// The game's wait for a key: the next one typed, once the audio output
// runs again for the notes that follow it. The game says what it holds of
// the line typed, what its question's keys mean, and the question in full.
export function nextKey(typedLine, choices, questionInFull) {
    waitedQuestion(questionInFull);
    if (typed.length > 0) return Promise.resolve(typed.shift());
    offerKeys(true, typedLine, choices);
    hooks.waiting = true;
    hooks.typedLine = typedLine;
    quietWhileWaiting();
    return new Promise((resolve) => {
        takeTyped = () => {
            hooks.waiting = false;
            offerKeys(null);
            wakeAudio().then(() => resolve(typed.shift()));
        };
    });
}
