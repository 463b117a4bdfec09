; A buffer handle of a freed image names nothing: the fast pixel commands, which compiled code calls
; directly, refuse it too. Buffer handles of a closed display name nothing in the new one.
Graphics 64, 64, 32, 2
old = BackBuffer()
Graphics 32, 32, 32, 2
DebugLog "new display " + (BackBuffer() <> old) + " " + (BackBuffer() > 0 And BackBuffer() < 1000000)
img = CreateImage(8, 8)
b = ImageBuffer(img)
WritePixelFast 1, 1, $FF00FF, b
DebugLog "pixel " + Hex(ReadPixelFast(1, 1, b) And $FFFFFF)
FreeImage img
WritePixelFast 1, 1, 0, b
DebugLog "not reached"
;> new display 1 1
;> pixel 00FF00FF
;! exit 1
;! stderr Buffer does not exist
;! nostderr Illegal memory address
