; FilePos of a closed file, and of a stream that is no file, is "File does not exist".
f = WriteFile("handles_pos.txt")
CloseFile f
DeleteFile "handles_pos.txt"
DebugLog FilePos(f)
DebugLog "not reached"
;! exit 1
;! stderr File does not exist
