// The page's elements by their ids, and its status line under the screen.
export const byId = (id) => document.getElementById(id);

export function say(text) {
    byId('message').textContent = text;
}
