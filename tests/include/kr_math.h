/* Test declarations of the math commands (link names; see kr.h). */
