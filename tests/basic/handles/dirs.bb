; NextFile on a closed directory is refused outside debug mode too.
d = ReadDir(".")
CloseDir d
DebugLog NextFile(d)
DebugLog "not reached"
;! exit 1
;! stderr Directory does not exist
