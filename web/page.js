'use strict';
// The page around the game: the screen in a canvas, the keyboard and the
// touch controls, the speaker on WebAudio, the game's files kept in the
// browser's IndexedDB, and the page's own states (loading, the start gate,
// playing, ended). The game itself runs in hoofbeat.wasm and calls the
// functions of `page` below.

(function () {
    const folder = '/hoofbeat';  // the game's folder, kept in IndexedDB
    const programFile = 'hoofbeat';  // the game finds its folder by this file
    const printerFile = 'printer.txt';
    const journalFile = 'journal.hbj';  // the journal of the game, kept with the files
    // Largest sizes, and the record each is made of.
    const dataFiles = {'horses.dat': [200 * 32, 32], 'players.dat': [13 * 40, 40]};
    const cursorBlinkMs = 1000 * 16 / 60;  // a colour adapter's cursor: 16 frames lit, 16 dark
    // After this long without a key or a new screen the cursor stays lit, as
    // desktop text fields do: blinking past five seconds distracts (WCAG
    // 2.2.2), and each blink costs the browser a whole frame.
    const cursorBlinksForMs = 5000;
    const steadyCursor = matchMedia('(prefers-reduced-motion: reduce)');
    const speakerLevel = 0.15;  // of full scale; the square wave is loud
    const rampSeconds = 0.002;  // each note fades in and out, so no boundary clicks
    const audioStartTimeoutMs = 500;
    const datePattern = /^(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}$/;
    const readerLines = 500;  // the live region keeps the transcript's last lines
    const readableCharWidth = 7;  // CSS pixels; below it the question is shown large too
    const lockName = 'hoofbeat-game';  // held by the one tab that plays
    // A data file as a browser saves a second download of it: "players (1).dat".
    const dataFileName = /^(horses|players) ?(\(\d+\))?\.dat$/i;

    const params = new URLSearchParams(location.search);
    const byId = (id) => document.getElementById(id);
    const stage = byId('stage');
    const monitor = byId('monitor');
    const canvas = byId('screen');
    const reader = byId('reader');
    const typing = byId('typing');  // the answer field, which brings up a phone's keyboard
    const keysOffered = byId('keys');
    const touchQuery = matchMedia('(any-pointer: coarse)');
    let lineEntry = false;  // the game waits for a typed line, not a single key
    let readerLine = null;  // the transcript's line being written, until its end comes
    const screen = canvas.getContext('2d');
    const picture = document.createElement('canvas');
    const pictureContext = picture.getContext('2d');
    let pictureImage = null;
    let ink = '#aaaaaa';
    let cursor = null;  // {x, y, width, height} in picture pixels, while a line is typed
    let cursorLit = true;
    let blinking = null;  // the cursor's timer, while it blinks
    let blinkEnds = 0;  // performance.now() at which it stops blinking

    let state = 'loading';
    let audio = null;
    let speaker = null;
    let speakerFreeAt = 0;  // the end of the last note on the audio context's clock
    const typed = [];  // keys not yet taken by the game
    let takeTyped = null;  // the game's wait for a key, when it waits
    let silence = null;  // the timer that suspends the audio output once the speaker is quiet
    // A message to itself gives the browser one turn, without a timer's delay.
    const turns = new MessageChannel();
    let turnTakers = [];
    turns.port1.onmessage = () => {
        const taking = turnTakers;
        turnTakers = [];
        for (const take of taking) take();
    };
    let saving = false;
    let saveAgain = false;
    let afterSaves = [];

    // What the tests and the measurement script read; the game never does.
    const hooks = (window.hoofbeat = {
        state,
        text: [],  // the 25 rows of the text screen as last shown
        mode: 'text',
        waiting: false,  // the game waits for a key and none is typed
        lineEntry: false,  // what it waits for is a typed line
        get cursorBlinks() {  // the cursor's blink timer runs
            return blinking !== null;
        },
        get cursorLit() {  // a cursor shows, lit at this moment
            return cursor !== null && cursorLit;
        },
        keysTyped: 0,
        transcript: '',  // all the game has told the live region
        notes: [],  // [hz, start, end] on the audio context's clock, as the game placed them
        pauses: [],  // [asked, late]: each wait of the game, in seconds of its clock
        timings: {},  // performance.now() at: ready (the gate shows), start, firstScreen
        saving: false,  // a save is waiting or under way
        readFile: (name) => {
            const bytes = readGameFile(name);
            return bytes ? Array.from(bytes) : null;
        },
    });

    function setState(next) {
        state = next;
        hooks.state = next;
        for (const id of ['loading', 'gate', 'elsewhere', 'ended', 'failed']) byId(id).hidden = id !== next;
        byId('upload-label').classList.toggle('disabled', !uploadAllowed());
        if (next !== 'running') offerKeys(null);
        layout();  // the answer is offered only while the game runs
        // Enter takes the first choice of each notice.
        if (next === 'ended') byId('again').focus();
        if (next === 'gate' && !byId('gate-unfinished').hidden) byId('resume').focus();
    }

    function say(text) {
        byId('message').textContent = text;
    }

    // The screen: the picture at the adapter's own size, scaled sharply into
    // the largest 4:3 box the stage holds (page.css places the box, from the
    // first paint on; the canvas's pixels follow its size here).
    function layout() {
        // Where the screen's characters would be too small to read, the
        // question and its answer are shown large beside it too.
        const widest = Math.min(window.innerWidth, (window.innerHeight * 4) / 3);
        const small = widest / 80 < readableCharWidth;
        const touch = touchQuery.matches || navigator.maxTouchPoints > 0;
        document.documentElement.classList.toggle('touch', touch);
        byId('answer').hidden = !(touch || small) || state !== 'running';
        byId('typing-form').hidden = !touch;
        byId('help-keys').hidden = touch;
        byId('help-touch').hidden = !touch;
        byId('gate-start').textContent = touch ? 'Tap to start' : 'Click or press a key to start';
        const {width, height} = monitor.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        canvas.width = Math.max(1, Math.round(width * ratio));
        canvas.height = Math.max(1, Math.round(height * ratio));
        draw();
    }

    function draw() {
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
    function setCursor(rect) {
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

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().catch(() => say('This browser refused full screen.'));
        }
    }

    // Keys: the characters typed, Enter and Backspace, as the game's window
    // takes them. Shortcuts with Ctrl or the command key stay the browser's.
    function keyDown(event) {
        if (event.isComposing) return;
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
        const shortcut = (event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph');
        let key = null;
        if (event.key === 'Enter') {
            key = '\r';
        } else if (event.key === 'Backspace') {
            key = '\b';
        } else if (!shortcut && [...event.key].length === 1) {
            key = event.key;
        }
        if (key === null) return;
        event.preventDefault();
        enterKey(key);
    }

    // A key at the start gate: with an unfinished game, Enter resumes it and a
    // new game takes the New game button; with none, any key starts one.
    function gateKey(event) {
        if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'Tab'].includes(event.key)) return;
        if (event.target instanceof HTMLButtonElement && ['Enter', ' '].includes(event.key)) return;  // the button's own
        event.preventDefault();
        if (byId('gate-unfinished').hidden) {
            start(false);
        } else if (event.key === 'Enter') {
            start(true);
        } else {
            say('Press Enter to resume the unfinished game, or choose New game.');
        }
    }

    // Every key the game takes comes here: typed, tapped or from the answer field.
    function pushKey(key) {
        typed.push(key);
        hooks.keysTyped += 1;
        if (takeTyped) {
            const take = takeTyped;
            takeTyped = null;
            take();
        }
    }

    // A key from the keyboard or a tap: the answer field shows the line typed so far.
    function enterKey(key) {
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
    let fieldText = '';
    function fieldChanged() {
        const now = typing.value;
        let same = 0;
        while (same < fieldText.length && same < now.length && fieldText[same] === now[same]) ++same;
        if (state === 'running') {
            for (let i = same; i < fieldText.length; ++i) pushKey('\b');
            for (const key of now.slice(same)) pushKey(key);
        }
        fieldText = lineEntry && state === 'running' ? now : '';
        typing.value = fieldText;
    }

    // The letters a question offers, as the screen shows them: "(y/n)",
    // "(c or h)", "(c) = cga", "(p)rint", "(w)in /(p)lace"; and as the
    // transcript reads a form's heading: "w for win, p for place".
    function choiceLetters(text) {
        const letters = [];
        const add = (letter) => {
            if (!letters.includes(letter)) letters.push(letter);
        };
        for (const [, inside] of text.matchAll(/\(([a-z](?:(?:\/| or )[a-z])*)\)/g)) inside.split(/\/| or /).forEach(add);
        for (const [, letter] of text.matchAll(/(?:^|[\s,(])([a-z]) for [a-z]/g)) add(letter);
        return letters;
    }

    // The tap targets for the question the game waits at: its letters, "any
    // key", Backspace and Enter; and the kind of keyboard its answer needs.
    // null: the game does not wait.
    function offerKeys(waiting) {
        keysOffered.replaceChildren();
        if (!waiting) return;
        const question = readerLine ? readerLine.textContent : (reader.lastElementChild || {}).textContent || '';
        lineEntry = readerLine !== null;  // a line's question stays open for its answer
        // A single key's choices are explained on the screen, sometimes in
        // rows of their own; a line's, in its question.
        const letters = choiceLetters(lineEntry ? question : hooks.text.join('\n'));
        hooks.lineEntry = lineEntry;
        const offer = (label, key, name) => {
            const button = document.createElement('button');
            button.className = 'key';
            button.textContent = label;
            button.dataset.key = key;
            if (name) button.setAttribute('aria-label', name);
            keysOffered.append(button);
        };
        for (const letter of letters) offer(letter, letter);
        if (lineEntry) {
            offer('\u232b', '\b', 'Backspace');
            offer('Enter', '\r');
        } else if (letters.length === 0 || /any key/i.test(question)) {
            offer('Any key', ' ');
        }
        typing.inputMode = lineEntry && letters.length === 0 && !/name|path/i.test(question) ? 'numeric' : 'text';
        if (!lineEntry) {
            typing.value = '';
            fieldText = '';
        }
    }

    // The speaker: each note one square-wave oscillator, started and stopped
    // on the audio context's clock.
    function startAudio() {
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext) return;
        try {
            audio = new AudioContext();
        } catch (error) {
            say('No sound: ' + error.message);
            return;
        }
        speaker = audio.createGain();
        speaker.gain.value = speakerLevel;
        speaker.connect(audio.destination);
    }

    // The context starts running a moment after the gesture that made it;
    // the game waits for that, so that its first notes sound. Where the
    // browser keeps it silent the game runs silent.
    function audioRunning() {
        if (!audio) return Promise.resolve();
        const timeout = new Promise((resolve) => setTimeout(resolve, audioStartTimeoutMs));
        return Promise.race([audio.resume(), timeout]);
    }

    // A silent audio output still costs the browser its processing: while the
    // game waits for a key it is suspended once the last note has sounded.
    function quietWhileWaiting() {
        if (!audio || audio.state !== 'running') return;
        const soundingFor = Math.max(0, speakerFreeAt - audio.currentTime);
        silence = setTimeout(() => {
            silence = null;
            if (takeTyped) audio.suspend();
        }, soundingFor * 1000 + 100);
    }

    // The output runs again before the game goes on with the key, so that the
    // game's clock follows it and the next note sounds.
    function wakeAudio() {
        if (silence) clearTimeout(silence);
        silence = null;
        return audio && audio.state === 'suspended' ? audioRunning() : Promise.resolve();
    }

    // The files: the game's folder lives in IndexedDB. It is read before the
    // game starts and saved again whenever the game has written to it.
    function mountFiles() {
        const {FS} = Module;
        FS.mkdir(folder);
        FS.mount(FS.filesystems.IDBFS, {}, folder);
        Module.addRunDependency('files');
        FS.syncfs(true, (error) => {
            if (error) say('The saved files could not be read: ' + error);
            Module.removeRunDependency('files');
        });
    }

    function watchWrites() {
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
        hooks.saving = true;
        queueMicrotask(() => {
            Module.FS.syncfs(false, (error) => {
                saving = false;
                if (error) say('The files could not be saved in this browser: ' + error);
                if (saveAgain) {
                    saveAgain = false;
                    save();
                    return;
                }
                hooks.saving = false;
                const waiting = afterSaves;
                afterSaves = [];
                for (const then of waiting) then();
            });
        });
    }

    function whenSaved(then) {
        if (saving) afterSaves.push(then);
        else then();
    }

    function gamePath(name) {
        return `${folder}/${name}`;
    }

    function readGameFile(name) {
        try {
            return Module.FS.readFile(gamePath(name));
        } catch (error) {
            return null;
        }
    }

    function download(name, type) {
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

    function clearPrinter() {
        if (!readGameFile(printerFile)) {
            say('printer.txt is empty already.');
            return;
        }
        Module.FS.unlink(gamePath(printerFile));
        say('printer.txt cleared.');
    }

    // Data files from the desktop game replace the page's own, but never
    // under a running game, which keeps the horses file open.
    function uploadAllowed() {
        return state === 'gate' || state === 'ended' || state === 'failed';
    }

    async function upload(files) {
        if (!uploadAllowed()) {
            say('Upload data files before the game starts or after it has ended.');
            return;
        }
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
    function unfinishedJournal() {
        const bytes = readGameFile(journalFile);
        if (!bytes) return false;
        const lines = new TextDecoder('latin1').decode(bytes).trimEnd().split('\n');
        return lines.at(-1) !== 'end';
    }

    function ready() {
        watchWrites();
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
        startAudio();
        await audioRunning();
        const {FS} = Module;
        if (!readGameFile(programFile)) FS.writeFile(gamePath(programFile), '');
        FS.chdir(folder);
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
        audioTime() {
            return audio && audio.state === 'running' ? audio.currentTime : -1;
        },
        sampleRate() {
            return audio ? audio.sampleRate : 48000;
        },
        show(lit, width, height, inkRgb, cursorRect, text, mode) {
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
            hooks.text = [];
            for (let row = 0; row < 25; ++row) {
                hooks.text.push(String.fromCharCode(...text.subarray(row * 80, row * 80 + 80)));
            }
            hooks.mode = mode;
            if (hooks.timings.firstScreen === undefined) hooks.timings.firstScreen = performance.now();
            draw();
        },
        note(asked, end, hz) {
            // Notes scheduled while the context is suspended would all sound at once when it resumes.
            if (!audio || audio.state !== 'running' || end <= audio.currentTime) return;
            hooks.notes.push([hz, asked, end]);
            // After the clock has gone on without a stalled context, a note may be
            // placed over the one before: it waits for it and keeps its own end.
            const start = Math.max(asked, speakerFreeAt);
            if (end <= start) return;
            speakerFreeAt = end;
            const oscillator = audio.createOscillator();
            oscillator.type = 'square';
            oscillator.frequency.value = hz;
            const envelope = audio.createGain();
            envelope.gain.setValueAtTime(0, start);
            envelope.gain.linearRampToValueAtTime(1, start + rampSeconds);
            envelope.gain.setValueAtTime(1, Math.max(start + rampSeconds, end - rampSeconds));
            envelope.gain.linearRampToValueAtTime(0, end);
            oscillator.connect(envelope).connect(speaker);
            oscillator.start(start);
            oscillator.stop(end);
        },
        nextKey() {
            if (typed.length > 0) return Promise.resolve(typed.shift());
            offerKeys(true);
            hooks.waiting = true;
            quietWhileWaiting();
            return new Promise((resolve) => {
                takeTyped = () => {
                    hooks.waiting = false;
                    offerKeys(null);
                    wakeAudio().then(() => resolve(typed.shift()));
                };
            });
        },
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
        // The screen-reader transcript: one element a line, each piece added as
        // a text of its own, so that a screen reader says only what is new.
        transcript(text) {
            hooks.transcript += text;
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

    // Why the page cannot run the game here, if it cannot.
    function cannotStart() {
        if (location.protocol === 'file:') {
            return 'This page was opened from a file, and browsers run no WebAssembly from a file. ' +
                   'Serve its folder with a web server (bash scripts/web.sh serves it on ' +
                   'http://127.0.0.1:8080/) and open the page at that address.';
        }
        if (typeof WebAssembly !== 'object') {
            return 'This browser cannot run WebAssembly, which the game is made of. ' +
                   'Open the page in a current browser, with WebAssembly allowed.';
        }
        return null;
    }

    function loadGame() {
        setState('loading');
        const script = document.createElement('script');
        script.src = 'hoofbeat.js';
        script.onerror = () => window.Module.onAbort('hoofbeat.js could not be loaded from the web server.');
        document.body.append(script);
    }

    // The tabs of one browser share the game's files, so one tab at a time
    // plays: the first holds the lock until it closes, and another waits for it.
    function whenOnlyTab(then) {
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
            setState('elsewhere');
            navigator.locks.request(lockName, holdForEver);
            return undefined;
        });
    }

    // The page's files are kept for playing offline; a new version is
    // offered once it is ready, and taken when the player reloads.
    function keepForOffline() {
        if (!('serviceWorker' in navigator)) return;
        navigator.serviceWorker.register('sw.js').then((registration) => {
            const offer = () => {
                if (registration.waiting && navigator.serviceWorker.controller) byId('update').hidden = false;
            };
            offer();
            registration.addEventListener('updatefound', () => {
                registration.installing.addEventListener('statechange', offer);
            });
        }).catch((error) => console.warn('The page is not kept for offline play:', error));
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            if (!byId('update').hidden) location.reload();
        });
        byId('reload').addEventListener('click', () => {
            navigator.serviceWorker.getRegistration().then((registration) => {
                if (registration && registration.waiting) registration.waiting.postMessage('activate');
                else location.reload();
            });
        });
    }

    const resized = new ResizeObserver(layout);
    resized.observe(stage);
    resized.observe(monitor);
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
    byId('fullscreen').addEventListener('click', toggleFullscreen);
    byId('printer-download').addEventListener('click', () => download(printerFile, 'text/plain'));
    byId('printer-clear').addEventListener('click', clearPrinter);
    byId('horses-download').addEventListener('click', () => download('horses.dat', 'application/octet-stream'));
    byId('players-download').addEventListener('click', () => download('players.dat', 'application/octet-stream'));
    byId('upload').addEventListener('change', (event) => {
        upload([...event.target.files]);
        event.target.value = '';
    });
    // A button clicked keeps the focus, and Enter or a blank would press it again.
    for (const button of document.querySelectorAll('button')) button.addEventListener('click', () => button.blur());
    // The tap targets take no focus, so that a phone's keyboard stays up.
    keysOffered.addEventListener('mousedown', (event) => event.preventDefault());
    keysOffered.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (button && state === 'running') enterKey(button.dataset.key);
    });
    typing.addEventListener('input', fieldChanged);
    byId('typing-form').addEventListener('submit', (event) => {
        event.preventDefault();
        if (state === 'running') enterKey('\r');
    });

    const reason = cannotStart();
    if (reason) {
        byId('failed-title').textContent = 'The game cannot start here:';
        byId('failure').textContent = reason;
        byId('retry').hidden = true;
        setState('failed');
    } else {
        keepForOffline();
        whenOnlyTab(loadGame);
    }
})();
