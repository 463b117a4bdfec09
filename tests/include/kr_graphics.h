/* Test declarations of the graphics commands (link names; see kr.h). */
