// The phone's page of party mode: the player joins, takes a name once the
// card's names are entered, and bets at their own bet form one question at a
// time; otherwise it follows the race, the results and the player's account.
import {accountText, betList, button, element, horseLabel, kindNames, pricesTable} from './view.js';

const secret = location.pathname.split('/')[2] || '';
const tokenKey = `hoofbeat-party-${secret}`;
// The server's answers come no more often than this, so that phones
// sharing one address stay within its rate of requests.
const pollGapMs = 150;
const amountChoices = ['2', '3', '5', '10', '20', '50'];

let token = localStorage.getItem(tokenKey) || '';
let state = null;
let draft = null;  // the bet being put together: {horse, type, amount}
let message = '';
let lost = '';     // why the game cannot be reached, once it has not answered twice
let sending = false;
let shown = '';    // what the page shows, to draw it again only when it changes

const main = document.getElementById('main');
const who = document.getElementById('who');
const account = document.getElementById('account');

// For the tests: the state last told and the question on the screen.
window.party = {
    get state() { return state; },
    get question() { return main.dataset.question || ''; },
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function post(what, fields) {
    const response = await fetch(what, {
        method: 'POST',
        headers: {'X-Phone': token, 'Content-Type': 'application/x-www-form-urlencoded'},
        body: new URLSearchParams(fields),
    });
    const text = await response.text();
    return {ok: response.ok, text};
}

// The game's own rule for an amount: a digit first, then digits and perhaps
// a point with more; $2 at least.
export function amountRefusal(amount) {
    if (!/^[0-9]+(\.[0-9]+)?$/.test(amount) || amount.length > 8) return 'Type the dollars as digits, like 5 or 2.50.';
    if (Number(amount) < 2) return 'The smallest bet is $2.';
    return '';
}

async function claim(player) {
    const {ok, text} = await post('claim', {player});
    if (!ok) {
        message = text.trim();
        return render();
    }
    token = JSON.parse(text).token;
    localStorage.setItem(tokenKey, token);
    message = '';
    render();
}

async function send(what, fields) {
    if (sending) return;
    sending = true;
    render();
    const {ok, text} = await post(what, fields);
    sending = false;
    message = ok ? '' : text.trim();
    if (ok) draft = null;
    render();
}

function joinView() {
    if (!state.players.length) {
        return [element('h2', {text: 'Welcome!'}),
                element('p', {class: 'note', text: 'The players\u2019 names are being entered on the big screen. Yours will show here.'})];
    }
    return [element('h2', {text: 'Who are you?'}),
            ...state.players.map((name, i) => button(state.claimed[i] ? `${name} (taken)` : name, () => claim(i + 1),
                                                     state.claimed[i] ? {disabled: '', 'data-player': i + 1}
                                                                      : {'data-player': i + 1}))];
}

function betForm() {
    const count = state.bets.length;
    const header = element('h2', {text: `Race ${state.race}: your bets`});
    if (!state.canBet || sending) {
        return [header, element('p', {class: 'note', text: 'The game is taking your bet\u2026'}), betList(state.bets)];
    }
    if (!draft) {
        main.dataset.question = 'horse';
        return [element('h2', {text: `Bet ${count + 1} of 10: which horse?`}),
                ...state.horses.map(([number, name, odds]) =>
                    button([`${number}  ${name}`, element('span', {class: 'odds', text: odds})],
                           () => { draft = {horse: String(number)}; render(); }, {'data-horse': number})),
                button(count ? 'No more bets' : 'No bets this race', () => send('done', {}),
                       {class: 'primary', id: 'no-more-bets'}),
                betList(state.bets)];
    }
    if (!draft.type) {
        main.dataset.question = 'type';
        return [element('h2', {text: `Horse ${horseLabel(state.horses, Number(draft.horse))}: win, place or show?`}),
                ...Object.entries(kindNames).map(([letter, name]) =>
                    button(name, () => { draft.type = letter; render(); }, {'data-kind': letter})),
                button('Back', () => { draft = null; render(); }, {class: 'quiet'})];
    }
    main.dataset.question = 'amount';
    const input = element('input', {type: 'text', inputmode: 'decimal', autocomplete: 'off', 'aria-label': 'dollars',
                                    id: 'amount', value: draft.amount || ''});
    input.addEventListener('input', () => { draft.amount = input.value.trim(); refuseOrClear(); });
    const error = element('p', {class: 'error', id: 'amount-error'});
    const refuseOrClear = () => { error.textContent = draft.amount ? amountRefusal(draft.amount) : ''; };
    const place = () => {
        const refusal = amountRefusal(draft.amount || '');
        if (refusal) return (error.textContent = refusal);
        send('bet', {amount: draft.amount, horse: draft.horse, type: draft.type});
    };
    const choices = element('div', {class: 'row'}, ...amountChoices.map((amount) =>
        button(`$${amount}`, () => { draft.amount = amount; input.value = amount; refuseOrClear(); },
               {'data-amount': amount})));
    const summary = `${kindNames[draft.type]} on ${horseLabel(state.horses, Number(draft.horse))}`;
    return [element('h2', {text: `How much, to ${summary}?`}), input, choices, error,
            button('Place bet', place, {class: 'primary', id: 'place-bet'}),
            button('Back', () => { draft.type = null; render(); }, {class: 'quiet'})];
}

function raceView() {
    const names = state.order.map((number) => horseLabel(state.horses, number));
    return [element('h2', {text: `Race ${state.race}: they\u2019re off!`}),
            names.length ? element('p', {class: 'big', text: `${names[0]} leads`}) : '',
            element('ol', {}, ...names.map((name) => element('li', {text: name}))),
            element('h2', {text: 'Your bets'}), betList(state.bets)];
}

function resultsView() {
    const e = state.earnings;
    return [element('h2', {text: `Results of race ${state.race}`}), pricesTable(state.prices),
            element('h2', {text: 'Your bets'}), betList(state.bets),
            e ? element('p', {class: 'big', text: `Won ${e.raceWon}, net ${e.raceNet}`}) : ''];
}

function gameView() {
    switch (state.phase) {
        case 'betting':
            if (state.turn === state.me) return betForm();
            return [element('h2', {text: `${state.players[state.turn - 1] || 'A player'} is betting`}),
                    element('p', {class: 'note', text: 'Your turn comes on the big screen.'}), betList(state.bets)];
        case 'race': return raceView();
        case 'finished':
            return [element('h2', {text: `Race ${state.race} is over`}),
                    element('p', {class: 'big', text: `1st ${state.finish[0]}, 2nd ${state.finish[1]}, 3rd ${state.finish[2]}`}),
                    betList(state.bets)];
        case 'results': return resultsView();
        case 'over': case 'ended':
            return [element('h2', {text: 'Races over!'}), element('p', {class: 'big', text: accountText(state.earnings)})];
        default:
            return [element('h2', {text: 'Watch the big screen'}), betList(state.bets)];
    }
}

function render() {
    if (!state) return;
    const view = JSON.stringify([state.me, state.players, state.claimed, state.phase, state.turn, state.canBet, state.bets,
                                 state.order, state.prices, state.earnings, draft && {...draft, amount: undefined},
                                 message, lost, sending]);
    if (view === shown) return;
    shown = view;
    delete main.dataset.question;
    const parts = state.me ? gameView() : joinView();
    if (message) parts.unshift(element('p', {class: 'error', role: 'alert', text: message}));
    if (lost) parts.unshift(element('p', {class: 'error', role: 'alert', id: 'lost', text: lost}));
    main.replaceChildren(...parts);
    who.textContent = state.me ? state.players[state.me - 1] : '';
    account.textContent = state.me ? accountText(state.earnings) : '';
}

// What the phone says when the game stops answering: it ended, or it was
// started again at a new address (a new secret), or the network dropped.
function lostText(status) {
    if (state && ['over', 'ended'].includes(state.phase)) return 'The game has ended.';
    if (status === 403) return 'This address is no longer the game\'s: scan the code on the big screen again.';
    return 'The game cannot be reached. This page keeps trying; if the game was started again, scan its new code.';
}

async function follow() {
    let since = 0;
    let failures = 0;
    for (;;) {
        let status = 0;
        try {
            const response = await fetch(`state?since=${since}`, {headers: {'X-Phone': token}, cache: 'no-store'});
            status = response.status;
            if (!response.ok) throw new Error(`status ${response.status}`);
            state = await response.json();
            since = state.version;
            failures = 0;
            lost = '';
            // The keyboard gave this phone's place back: the player joins again.
            if (token && state.me === 0) {
                token = '';
                localStorage.removeItem(tokenKey);
            }
            if (state.phase !== 'betting' || state.turn !== state.me) draft = null;
            render();
            await sleep(pollGapMs);
        } catch {
            if (++failures >= 2) {
                lost = lostText(status);
                render();
            }
            await sleep(1000);
        }
    }
}

follow();
