// What the phone shows of the game's state: small builders of page elements.

// An element with its text, or its children.
export function element(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
        if (name === 'onTap') node.addEventListener('click', value);
        else if (name === 'text') node.textContent = value;
        else node.setAttribute(name, value);
    }
    for (const child of children) node.append(child);
    return node;
}

export function button(label, onTap, attributes = {}) {
    return element('button', {type: 'button', onTap, ...attributes}, ...[].concat(label));
}

export const kindNames = {w: 'win', p: 'place', s: 'show'};

// "$5 on 7 to win"
export function betText([amount, horse, type]) {
    return `$${amount} on ${horse} to ${kindNames[type] || type}`;
}

export function betList(bets) {
    if (!bets.length) return element('p', {class: 'note', text: 'No bets on this race yet.'});
    return element('ul', {}, ...bets.map((bet) => element('li', {text: betText(bet)})));
}

export function horseLabel(horses, number) {
    const horse = horses.find(([n]) => n === number);
    return horse && horse[1] ? `${number} ${horse[1]}` : `${number}`;
}

export function pricesTable(prices) {
    const head = element('tr', {}, ...['', 'horse', 'win', 'place', 'show'].map((t) => element('th', {text: t})));
    const places = ['1st', '2nd', '3rd'];
    const rows = prices.map((row, i) => element('tr', {}, element('td', {text: places[i]}),
                                                ...row.map((cell) => element('td', {text: cell}))));
    return element('table', {}, head, ...rows);
}

// The player's account as the results board last showed it.
export function accountText(earnings) {
    if (!earnings) return '';
    return `Card so far: bet ${earnings.totalBet}, won ${earnings.totalWon}, net ${earnings.totalNet}`;
}
