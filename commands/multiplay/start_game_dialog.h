// The start-game dialog: a modal window in which the player picks a connection, sees the sessions in
// progress (refreshed every second), and joins one with a double click or creates a new one.
#pragma once
#include <cstdint>
#include <memory>

#include "net/session/session_service.h"

// Runs the dialog until the player creates a game (2), joins one (1) or cancels (0). On 1 and 2
// `session` holds the started session.
int32_t runStartGameDialog(std::unique_ptr<net::SessionService>& session);
