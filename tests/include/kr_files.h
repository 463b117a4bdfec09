/* Test declarations of the files commands (link names; see kr.h). */
