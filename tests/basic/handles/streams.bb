; File, stream and directory handles are small ids; a closed file is refused by the stream commands
; outside debug mode too. CloseDir of a closed directory is ignored.
f = WriteFile("handles.txt")
DebugLog "small id " + (f > 0 And f < 1000000)
WriteLine f, "line"
CloseFile f
d = ReadDir(".")
DebugLog "dir " + (d > 0 And d < 1000000)
CloseDir d
CloseDir d
r = ReadFile("handles.txt")
DebugLog ReadLine(r)
CloseFile r
DeleteFile "handles.txt"
DebugLog ReadLine(r)
DebugLog "not reached"
;> small id 1
;> dir 1
;> line
;! exit 1
;! stderr Stream does not exist
;! nostderr Illegal memory address
