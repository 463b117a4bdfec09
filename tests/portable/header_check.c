/* The generated header beside hand-kept declarations in the tests' convention (int, float, Str, void):
 * identical redeclarations compile without a warning, so other headers may keep declaring commands. */
#include <krandle/game.h>

#include "kr.h"

int _freadint(int stream);
float _freadfloat(int stream);
Str _freadstring(int stream);
void _fwritestring(int stream, Str text);
void _fapptitle(Str title, Str close_prompt);
int _frand(int from, int to);
float _frnd(float from, float to);
extern int __krIntType;

int main(void) { return 0; }
