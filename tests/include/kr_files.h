/* Test declarations of the stream, filesystem and bank commands (link names; see kr.h): the header
 * generated from the run-time's registry declares every command. Tests of these areas keep including
 * this file. */
#ifndef KR_FILES_H
#define KR_FILES_H

#include "krandle/game.h"

#endif
