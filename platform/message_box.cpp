// Message boxes (placeholder: standard error only).
#include "platform/message_box.h"

#include <cstdio>

bool showMessageBox(const char* caption, const char* text, BoxButtons, BoxIcon, SDL_Window*) {
  std::fprintf(stderr, "%s%s%s\n", caption ? caption : "", caption && *caption ? ": " : "", text);
  return true;
}
