/*
 * Polls the platform's events once and returns 0, leaving the given session untouched.
 */
#include "net/dialog/start_game_dialog.h"

#include "platform/platform_runtime.h"

int32_t runStartGameDialog(std::unique_ptr<net::SessionService>& session) {
  currentPlatform->pollEvents();
  return 0;
}
