/* Test declarations of the audio commands (link names; see kr.h): the header generated from the run-time's
 * registry declares every command. Tests of this area keep including this file. */
#ifndef KR_AUDIO_H
#define KR_AUDIO_H

#include "krandle/game.h"

#endif
