// The few calls that the window's event handling makes into the device objects. The platform calls
// them only as the window requires (full-screen suspension and resumption, leaving a run); the input,
// graphics and library code define them next to the objects they act on.
#pragma once

class InputDriver;
class Graphics;
struct LibraryCache;

// Full-screen input: take exclusive use of keyboard and mouse, or give it back.
void inputAcquireAll(InputDriver* input);
void inputUnacquireAll(InputDriver* input);

// Full-screen display: save the surfaces' pixels before the program is suspended, bring them back when
// it resumes.
void graphicsBackupSurfaces(Graphics* graphics);
void graphicsRestoreSurfaces(Graphics* graphics);

// Unloads every library that CallDLL loaded during the run and frees the cache.
void freeLibraryCache(LibraryCache* cache);
