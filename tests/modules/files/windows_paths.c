/* Paths written for Windows against a tree whose names differ in case: backslashes separate, each
 * component is found without regard to case, and a new file lands in the directory that matched. */
#include "line.h"

//> read through DATA\levels\LEVEL1.dat: 4242
//> types: 2 2 1
//> size 4
//> new file listed as [.] [..] [Level1.Dat] [new.TXT] []
//>~ cwd .*/files\.windows_paths/Data/Levels/
//> relative read: 4242
//> deep read through ../../data/LEVELS/level1.DAT: 4242
int main(void) {
  _fcreatedir(S("Data"));
  _fcreatedir(S("Data\\Levels"));
  int f = _fwritefile(S("Data\\Levels\\Level1.Dat"));
  _fwriteint(f, 4242);
  _fclosefile(f);

  f = _freadfile(S("DATA\\levels\\LEVEL1.dat"));
  put("read through DATA\\levels\\LEVEL1.dat: ");
  putInt(_freadint(f));
  endLine();
  _fclosefile(f);

  put("types: ");
  putInt(_ffiletype(S("data")));
  put(" ");
  putInt(_ffiletype(S("dAtA\\LeVeLs\\")));
  put(" ");
  putInt(_ffiletype(S("data/levels\\level1.dat")));
  endLine();
  put("size ");
  putInt(_ffilesize(S("DATA\\LEVELS\\LEVEL1.DAT")));
  endLine();

  f = _fwritefile(S("data\\LEVELS\\new.TXT"));
  _fclosefile(f);
  int d = _freaddir(S("DATA\\LEVELS")), i;
  put("new file listed as");
  for (i = 0; i < 5; i++) {
    put(" ");
    putQuoted(_fnextfile(d));
  }
  endLine();
  _fclosedir(d);

  _fchangedir(S("data\\levels"));
  put("cwd ");
  putStr(_fcurrentdir());
  endLine();
  f = _freadfile(S("level1.DAT"));
  put("relative read: ");
  putInt(_freadint(f));
  endLine();
  _fclosefile(f);
  f = _freadfile(S("..\\..\\data\\LEVELS\\level1.DAT"));
  put("deep read through ../../data/LEVELS/level1.DAT: ");
  putInt(_freadint(f));
  endLine();
  _fclosefile(f);
  return 0;
}
