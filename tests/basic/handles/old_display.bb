; SetBuffer with a buffer of a display that Graphics closed is refused outside debug mode.
Graphics 64, 64, 32, 2
old = BackBuffer()
Graphics 32, 32, 32, 2
SetBuffer old
DebugLog "not reached"
;! exit 1
;! stderr Buffer does not exist
