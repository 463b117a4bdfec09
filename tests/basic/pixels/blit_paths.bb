; Fills, copies, masked drawing and pixel collisions over the sizes and alignments that take each path
; of the pixel loops (a register's worth and its tail, unaligned heads, rows of under 256 bytes, copies
; of over a megabyte with and without gaps between rows, overlapping copies both ways), on three
; pictures. The checksums are the same in every build and on every processor: the vector loops and the portable
; ones must leave the same pixels.

Function Checksum(buffer, w, h)
  LockBuffer buffer
  total = 0
  For y = 0 To h - 1
    For x = 0 To w - 1
      total = total * 31 + (ReadPixelFast(x, y, buffer) And $FFFFFF)
    Next
  Next
  UnlockBuffer buffer
  Return total
End Function

; A picture in which neighbouring pixels differ, with black (the mask colour) scattered through it.
Function Pattern(img, seed)
  SetBuffer ImageBuffer(img)
  For y = 0 To ImageHeight(img) - 1
    For x = 0 To ImageWidth(img) - 1
      seed = seed * 1103515245 + 12345
      If (seed Shr 16) Mod 5 = 0 Then Color 0, 0, 0 Else Color (seed Shr 8) And 255, (seed Shr 16) And 255, x * 4 + y
      Plot x, y
    Next
  Next
  SetBuffer BackBuffer()
End Function

Graphics 640, 480, 32, 2
; A few lit pixels on black, so that whether two of them meet depends on every bit of the masks.
Function Sparse(img, seed)
  SetBuffer ImageBuffer(img)
  Color 200, 100, 50
  For y = 0 To ImageHeight(img) - 1
    For x = 0 To ImageWidth(img) - 1
      seed = seed * 1103515245 + 12345
      If (seed Shr 16) Mod 17 = 0 Then Plot x, y
    Next
  Next
  SetBuffer BackBuffer()
End Function

For seed = 1 To 3
  SetBuffer BackBuffer()
  ClsColor 10, 20, 30
  Cls
  ; Fills: every width from 1 to 40 at every offset from 0 to 7.
  For i = 0 To 319
    Color (i * 37) And 255, (i * 91) And 255, (i * 53) And 255
    Rect i Mod 8, i, 1 + i / 8, 1
  Next
  Rect 50, 0, 590, 300
  fills = Checksum(BackBuffer(), 640, 480)

  sheet = CreateImage(640, 480)
  Pattern sheet, seed
  ; Short rows between two buffers: every width from 1 to 70 at several offsets.
  Cls
  For w = 1 To 70
    CopyRect w Mod 5, w, w, 3, 3 + (w Mod 7), w * 6, ImageBuffer(sheet), BackBuffer()
  Next
  short = Checksum(BackBuffer(), 640, 480)
  ; A whole buffer in one block, then with a gap between rows (each over a megabyte at 32 bits).
  CopyRect 0, 0, 640, 480, 0, 0, ImageBuffer(sheet), BackBuffer()
  block = Checksum(BackBuffer(), 640, 480)
  CopyRect 0, 0, 630, 480, 7, 0, ImageBuffer(sheet), BackBuffer()
  rows = Checksum(BackBuffer(), 640, 480)
  ; Overlapping copies within one buffer: down and right (bottom row first), up and left.
  CopyRect 0, 0, 300, 200, 5, 3, BackBuffer(), BackBuffer()
  CopyRect 10, 10, 300, 200, 2, 1, BackBuffer(), BackBuffer()
  CopyRect 0, 0, 40, 30, 1, 0, BackBuffer(), BackBuffer()
  overlap = Checksum(BackBuffer(), 640, 480)

  ; Masked drawing: every width from 1 to 40 (whole registers and tails) at odd places.
  Cls
  For w = 1 To 40
    piece = CreateImage(w, 5)
    Pattern piece, w * seed
    DrawImage piece, (w * 13) Mod 600, w * 9
    DrawImage piece, 3 + (w * 29) Mod 500, 2 + w * 9
    FreeImage piece
  Next
  keyed = Checksum(BackBuffer(), 640, 480)
  FreeImage sheet
  DebugLog seed + " fill " + fills + " short " + short + " block " + block + " rows " + rows + " overlap " + overlap + " keyed " + keyed
Next

; Pixel collisions of masks one and two words wide, at every offset across each other.
a = CreateImage(70, 20)
Sparse a, 7
b = CreateImage(45, 9)
Sparse b, 11
c = CreateImage(9, 30)
Sparse c, 13
hits = 0
sum = 0
For dy = -25 To 25 Step 3
  For dx = -75 To 75
    If ImagesCollide(a, 0, 0, 0, b, dx, dy, 0) Then hits = hits + 1 : sum = sum * 3 + dx * 100 + dy
    If ImagesCollide(c, 0, 0, 0, a, dx, dy, 0) Then hits = hits + 1 : sum = sum * 5 + dx * 100 + dy
  Next
Next
DebugLog "collisions " + hits + " " + sum
;> 1 fill 789882640 short -1430456775 block -535122001 rows 941305032 overlap -1184151602 keyed 2049516068
;> 2 fill 789882640 short -718659323 block -175251598 rows 57034906 overlap -1820208740 keyed -1954063009
;> 3 fill 789882640 short 892739903 block 1525587140 rows -984382312 overlap 912077081 keyed -1255069453
;> collisions 626 -1385985061
