// The speaker: each note one square-wave oscillator, started and stopped
// on the audio context's clock.
import {say} from './elements.js';
import {hooks} from './hooks.js';

const speakerLevel = 0.15;  // of full scale; the square wave is loud
const rampSeconds = 0.002;  // each note fades in and out, so no boundary clicks
const audioStartTimeoutMs = 500;

let audio = null;
let speaker = null;
let speakerFreeAt = 0;  // the end of the last note on the audio context's clock
let silence = null;  // the timer that suspends the audio output once the speaker is quiet

export function startAudio() {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    try {
        // Buffers of a few hundredths of a second, not the least the device
        // takes: the output wakes the browser far less often.
        audio = new AudioContext({latencyHint: 'playback'});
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
export function audioRunning() {
    if (!audio) return Promise.resolve();
    const timeout = new Promise((resolve) => setTimeout(resolve, audioStartTimeoutMs));
    return Promise.race([audio.resume(), timeout]);
}

// A silent audio output still costs the browser its processing: while the
// game waits for a key it is suspended once the last note has sounded. The
// key that ends the wait clears the timer first (wakeAudio).
export function quietWhileWaiting() {
    if (!audio || audio.state !== 'running') return;
    const soundingFor = Math.max(0, speakerFreeAt - audio.currentTime);
    silence = setTimeout(() => {
        silence = null;
        audio.suspend();
    }, soundingFor * 1000 + 100);
}

// The output runs again before the game goes on with the key, so that the
// game's clock follows it and the next note sounds.
export function wakeAudio() {
    if (silence) clearTimeout(silence);
    silence = null;
    return audio && audio.state === 'suspended' ? audioRunning() : Promise.resolve();
}

export function audioTime() {
    return audio && audio.state === 'running' ? audio.currentTime : -1;
}

export function sampleRate() {
    return audio ? audio.sampleRate : 48000;
}

export function note(asked, end, hz) {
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
}
