; Return in the main program without a Gosub ends the program quietly.
DebugLog "before"
Return
DebugLog "after"
;> before
