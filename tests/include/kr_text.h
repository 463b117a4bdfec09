/* Test declarations of the font, text and console commands (link names; see kr.h): the header generated from the
 * run-time's registry declares every command. Tests of this area keep including this file. */
#include "krandle/game.h"
