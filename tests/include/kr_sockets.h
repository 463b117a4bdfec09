/* Test declarations of the TCP and UDP commands (link names; see kr.h): the header generated from
 * the run-time's registry declares every command. Tests of this area keep including this file. */
#ifndef KR_SOCKETS_H
#define KR_SOCKETS_H

#include "krandle/game.h"

#endif
