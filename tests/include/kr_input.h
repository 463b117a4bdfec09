/* Test declarations of the input commands (link names; see kr.h). */
