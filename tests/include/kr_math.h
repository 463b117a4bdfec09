/* Test declarations of the math commands (link names; see kr.h). */
float _fsin(float degrees);
float _fcos(float degrees);
float _ftan(float degrees);
float _fasin(float value);
float _facos(float value);
float _fatan(float value);
float _fatan2(float y, float x);
float _fsqr(float value);
float _ffloor(float value);
float _fceil(float value);
float _fexp(float value);
float _flog(float value);
float _flog10(float value);
float _frnd(float from, float to);
int _frand(int from, int to);
void _fseedrnd(int seed);
