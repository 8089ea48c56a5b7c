'use strict';
// Browsers run no WebAssembly, and no module, from a page opened from a
// file: this classic script, which they do run, says why the page cannot
// start there and what to do.
if (location.protocol === 'file:') {
    document.getElementById('failed-title').textContent = 'The game cannot start here:';
    document.getElementById('failure').textContent =
        'This page was opened from a file, and browsers run no WebAssembly from a file. ' +
        'Serve its folder with a web server (bash scripts/web.sh serves it on ' +
        'http://127.0.0.1:8080/) and open the page at that address.';
    document.getElementById('retry').hidden = true;
    document.getElementById('loading').hidden = true;
    document.getElementById('failed').hidden = false;
    window.hoofbeat = {state: 'failed'};  // what the tests read
}
