/* Test declarations of the stream, filesystem and bank commands (link names; see kr.h). */
#ifndef KR_FILES_H
#define KR_FILES_H

/* --- streams --- */
int _feof(int stream);
int _freadavail(int stream);
int _freadbyte(int stream);
int _freadshort(int stream);
int _freadint(int stream);
float _freadfloat(int stream);
Str _freadstring(int stream);
Str _freadline(int stream);
void _fwritebyte(int stream, int byte);
void _fwriteshort(int stream, int value);
void _fwriteint(int stream, int value);
void _fwritefloat(int stream, float value);
void _fwritestring(int stream, Str text);
void _fwriteline(int stream, Str text);
void _fcopystream(int src_stream, int dest_stream, int buffer_size);

/* --- files and directories --- */
int _fopenfile(Str filename);
int _freadfile(Str filename);
int _fwritefile(Str filename);
void _fclosefile(int file_stream);
int _ffilepos(int file_stream);
int _fseekfile(int file_stream, int pos);
int _freaddir(Str dirname);
void _fclosedir(int dir);
Str _fnextfile(int dir);
Str _fcurrentdir(void);
void _fchangedir(Str dir);
void _fcreatedir(Str dir);
void _fdeletedir(Str dir);
int _ffilesize(Str file);
int _ffiletype(Str file);
void _fcopyfile(Str file, Str to);
void _fdeletefile(Str file);

/* --- banks and CallDLL --- */
int _fcreatebank(int size);
void _ffreebank(int bank);
int _fbanksize(int bank);
void _fresizebank(int bank, int size);
void _fcopybank(int src_bank, int src_offset, int dest_bank, int dest_offset, int count);
int _fpeekbyte(int bank, int offset);
int _fpeekshort(int bank, int offset);
int _fpeekint(int bank, int offset);
float _fpeekfloat(int bank, int offset);
void _fpokebyte(int bank, int offset, int value);
void _fpokeshort(int bank, int offset, int value);
void _fpokeint(int bank, int offset, int value);
void _fpokefloat(int bank, int offset, float value);
int _freadbytes(int bank, int file, int offset, int count);
int _fwritebytes(int bank, int file, int offset, int count);
int _fcalldll(Str dll_name, Str func_name, int in_bank, int out_bank);

#endif
