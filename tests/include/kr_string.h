/* Test declarations of the string commands (link names; see kr.h). */
