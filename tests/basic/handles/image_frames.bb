; A frame outside the image is refused outside debug mode too (it used to be read past the frame list).
Graphics 64, 64, 32, 2
img = CreateImage(8, 8, 2)
DrawImage img, 0, 0, 1
DebugLog "frame 1 drawn"
DrawImage img, 0, 0, 2
DebugLog "not reached"
;> frame 1 drawn
;! exit 1
;! stderr Image frame out of range
;! nostderr Illegal memory address
