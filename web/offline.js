// The page's files are kept for playing offline (sw.js); a new version is
// offered once it is ready, and taken when the player reloads.
import {byId} from './elements.js';

export function keepForOffline() {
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
