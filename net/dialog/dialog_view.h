// Draws the start-game dialog onto a canvas with the run-time's own drawing and fonts.
#pragma once
#include "net/dialog/dialog_model.h"

class Canvas;
class Graphics;
struct Font;

namespace net {

// The dialog's font on that display (its default font when no other can be had).
Font* loadDialogFont(Graphics& g);
void drawStartGameDialog(Canvas& canvas, const StartGameDialogModel& model);

}  // namespace net
