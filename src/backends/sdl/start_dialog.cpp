#include "backends/sdl/start_dialog.h"

#include <SDL.h>

#include "backends/sdl/x11_display.h"

namespace hoofbeat {

std::optional<StartAnswer> askInDialog(const UnfinishedGames& unfinished) {
    const std::string& text = unfinished.text;
    // Enter resumes; closing the dialog, or Escape, quits with nothing changed.
    const SDL_MessageBoxButtonData buttons[] = {
        {0, static_cast<int>(StartAnswer::Quit), "Quit"},
        {0, static_cast<int>(StartAnswer::NewGame), "New game"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(StartAnswer::Resume), "Resume"},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, "HOOFBEAT", text.c_str(),
                                    SDL_arraysize(buttons),     buttons, nullptr};
    // SDL shows it before its video starts, in the desktop's own kind of dialog.
    int chosen = -1;
    watchX11Dialog();
    const bool answered = SDL_ShowMessageBox(&box, &chosen) == 0;
    const DialogEnd end = endX11DialogWatch();
    if (!answered) {
        // Destroyed by another program, the dialog was closed: Quit.
        if (end == DialogEnd::Destroyed) return StartAnswer::Quit;
        if (end == DialogEnd::DisplayLost) endOnLostDisplay();
        return std::nullopt;
    }
    if (chosen < 0) return StartAnswer::Quit;
    return static_cast<StartAnswer>(chosen);
}

}  // namespace hoofbeat
