/* Debug mode: FreeImage of a freed image is ignored; any other command on it raises "Image does not
 * exist". Images do not survive Graphics either. */
#include "kr.h"
//@ debug
//! exit 1
//! stderr Image does not exist
//> freed twice
//> old handle gone
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  int img = _fcreateimage(8, 8, 1);
  _ffreeimage(img);
  _ffreeimage(img);
  say("freed twice");
  img = _fcreateimage(8, 8, 1);
  _fgraphics(1024, 768, 16, 1);
  say("old handle gone");
  _fdrawimage(img, 0, 0, 0);
  say("not reached");
  return 0;
}
