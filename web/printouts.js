// The printouts: the game keeps each one in its folder's printouts/ as the
// sheets it laid out; the page lists them under the screen and shows one as
// pages over it, which the browser's print dialog prints (or saves as a
// PDF) without the rest of the page.
import {byId, say} from './elements.js';
import {folderFiles, readGameFile} from './storage.js';

const printoutsFolder = 'printouts';

// The kept printouts, newest first (their names begin with the minute they
// were finished), with the one named chosen.
export function listPrintouts(chosen) {
    const names = folderFiles(printoutsFolder).filter((name) => name.endsWith('.json')).sort().reverse();
    byId('printouts').replaceChildren(...names.map((name) => new Option(name.replace(/\.json$/, ''), name)));
    if (chosen) byId('printouts').value = chosen;
    byId('printout-controls').hidden = names.length === 0;
}

// Called by the game when a printout has been kept at path, or could not be.
export function printoutKept(name, path, problem) {
    if (!path) {
        say(`The ${name} could not be kept as pages: ${problem}`);
        return;
    }
    listPrintouts(path.split('/').pop());
    say(`The ${name} is printed: Open pages shows it for printing.`);
}

export function pagesOpen() {
    return !byId('printout-view').hidden;
}

function openPages() {
    const name = byId('printouts').value;
    const bytes = name && readGameFile(`${printoutsFolder}/${name}`);
    let printout;
    try {
        // The printer's lines are Latin-1, as the game prints them.
        printout = JSON.parse(new TextDecoder('latin1').decode(bytes));
    } catch (error) {
        say(`${name || 'That printout'} cannot be shown: it is not a printout the game kept.`);
        return;
    }
    byId('printout-title').textContent = `HOOFBEAT ${printout.name}: ${printout.sheets.length} ` +
                                         (printout.sheets.length === 1 ? 'page' : 'pages');
    byId('sheets').replaceChildren(...printout.sheets.map((sheet) => {
        const page = document.createElement('article');
        page.className = 'sheet';
        const lines = document.createElement('pre');
        lines.textContent = sheet.lines.join('\n');
        const footer = document.createElement('p');
        footer.className = 'sheet-footer';
        footer.textContent = sheet.footer;
        page.append(lines, footer);
        return page;
    }));
    byId('printout-view').hidden = false;
    byId('printout-print').focus();
}

export function closePages() {
    byId('printout-view').hidden = true;
    byId('printout-open').focus();
}

export function listenToPrintouts() {
    byId('printout-open').addEventListener('click', openPages);
    byId('printout-print').addEventListener('click', () => window.print());
    byId('printout-close').addEventListener('click', closePages);
}
