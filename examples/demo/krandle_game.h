/* The run-time's commands and helper routines for the demo, by link name: the header generated from
 * the run-time's registry (`krandle header`; installed as <krandle/game.h>) declares every one. */
#ifndef KRANDLE_GAME_H
#define KRANDLE_GAME_H

#include <krandle/game.h>

#define S(text) __krStrConst(text)

#endif
