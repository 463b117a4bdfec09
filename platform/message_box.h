// Message boxes: through SDL where a display can show them; otherwise the text goes to standard error
// and the default answer (OK) is taken, so a headless run never waits for a person.
#pragma once

struct SDL_Window;

enum class BoxButtons { Ok, OkCancel };
enum class BoxIcon { None, Warning, Error };

// Returns true when the answer is OK.
bool showMessageBox(const char* caption, const char* text, BoxButtons buttons, BoxIcon icon,
                    SDL_Window* owner = nullptr);
