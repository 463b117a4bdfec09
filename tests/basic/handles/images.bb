; Image handles are small ids, never reused at once; a freed image is refused with its message outside
; debug mode too (it used to be read as freed memory). FreeImage of a freed image and movie commands on
; numbers that name no movie are ignored.
Graphics 64, 64, 32, 2
img = CreateImage(8, 8)
copy = CopyImage(img)
DebugLog "small ids " + (img > 0 And img < 1000000 And copy > 0 And copy < 1000000 And copy <> img)
FreeImage img
FreeImage img
again = CreateImage(8, 8)
DebugLog "not reused " + (again <> img)
DebugLog "movie " + MoviePlaying(img) + " " + MovieWidth(copy)
CloseMovie img
DrawImage img, 0, 0
DebugLog "not reached"
;> small ids 1
;> not reused 1
;> movie 0 0
;! exit 1
;! stderr Image does not exist
;! nostderr Illegal memory address
