/* Test declarations of the multiplay commands (link names; see kr.h): the header generated from the run-time's
 * registry declares every command. Tests of this area keep including this file. */
#ifndef KR_MULTIPLAY_H
#define KR_MULTIPLAY_H

#include "krandle/game.h"

#endif
