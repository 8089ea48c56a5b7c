#pragma once
#include <SDL.h>

namespace hoofbeat {

// What the window needs of an X server beyond what SDL does. Xlib's own
// answers to a lost server and to a window destroyed by another program end
// in exit handlers that wait for ever on the dead connection, or in an
// abort. On any other video driver these do nothing.

// Once SDL's video part is initialised: from now on a lost connection to the
// X server ends the program at once, before any exit handler runs, with one
// line on standard error and status 1.
void watchX11Connection();

// Errors about the window, once another program has destroyed it, are
// ignored, and x11WindowDestroyed says so.
void watchX11Window(SDL_Window* window);

// The window was destroyed by another program (its events tell, or an error
// about it): the game takes it as a closed window.
bool x11WindowDestroyed();

// Ends the program with status, leaving out SDL's clean-up, whose X requests
// would only meet the destroyed window.
[[noreturn]] void endWithoutWindow(int status);

// How a dialog of SDL's own ended that did not answer: it could not be
// shown, another program destroyed it, or the connection to the X server
// was lost while it asked.
enum class DialogEnd { NotShown, Destroyed, DisplayLost };

// Around SDL_ShowMessageBox, before SDL's video starts: the X errors that a
// destroyed dialog meets end its drawing without a word; once it is over,
// Xlib's handlers are as they were and endX11DialogWatch says why the
// dialog gave no answer, if it gave none.
void watchX11Dialog();
DialogEnd endX11DialogWatch();

// The ending of a lost display: its one line on standard error, status 1.
[[noreturn]] void endOnLostDisplay();

// An X server without a window manager, which would leave a request for full
// screen unanswered.
bool x11WithoutWindowManager(SDL_Window* window);

}  // namespace hoofbeat
