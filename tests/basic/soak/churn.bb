; Soak: strings, objects, images and file opens/closes over many iterations (the argument; a million by
; default, tools/soak.sh runs that). Nothing may be left behind: the counters end at zero and resident
; memory stops growing once the first iterations have warmed the allocator and the code caches.
;@ args 10000
;@ debug
;@ timeout 840
Type Shot
  Field x#, y#, tag$, nxt.Shot
End Type

Global iterations = Int(CommandLine())
If iterations <= 0 Then iterations = 1000000
Global warm = iterations / 10
Global baseline = 0, peak = 0

Graphics 64, 64, 32, 2
SaveImage CreateImage(4, 4), "soak.bmp"

total = 0
For i = 1 To iterations
  total = total + Churn(i)
  If i = warm Then baseline = ResidentKB()
  If i > warm And i Mod (iterations / 20) = 0
    kb = ResidentKB()
    If kb > peak Then peak = kb
  EndIf
Next
DeleteFile "soak.bmp"
DeleteFile "soak.txt"
DebugLog "iterations " + iterations + " total " + total

; AddressSanitizer keeps freed memory in quarantine (hundreds of megabytes) to catch late uses, so
; resident memory grows there by design.
If GetEnv("ASAN_OPTIONS") <> ""
  DebugLog "resident memory not measured under AddressSanitizer"
ElseIf peak - baseline > 1024
  DebugLog "resident memory grew by " + (peak - baseline) + " kB after the first " + warm + " iterations"
Else
  DebugLog "resident memory steady"
EndIf
RuntimeStats

; One iteration: returns a number built from all it did, so nothing is optimised away.
Function Churn(i)
  Local s$ = "shot" + i + ":" + Str(i * 0.25)
  Local a.Shot = New Shot
  a\tag = Upper(s) + Mid(s, 2, 3)
  a\nxt = New Shot
  a\nxt\tag = Replace(a\tag, "SHOT", "s")
  Local n = Len(a\tag) + Instr(a\nxt\tag, ":")
  Delete a\nxt
  If i Mod 2 = 0 Then Delete a Else Delete Each Shot

  ; An image drawn into, copied and freed; every 16th iteration a picture loaded from a file.
  Local img = CreateImage(8, 8)
  WritePixel i Mod 8, 0, $FF00FF00 + i, ImageBuffer(img)
  Local copy = CopyImage(img)
  n = n + (ReadPixel(i Mod 8, 0, ImageBuffer(copy)) And 255)
  FreeImage copy
  FreeImage img
  If i Mod 16 = 0
    img = LoadImage("soak.bmp")
    n = n + (img <> 0)
    FreeImage img
  EndIf

  ; A file written, then read back.
  Local f = WriteFile("soak.txt")
  WriteLine f, s
  WriteInt f, i
  CloseFile f
  f = ReadFile("soak.txt")
  n = n + Len(ReadLine(f)) + (ReadInt(f) = i)
  CloseFile f
  Return n
End Function

; VmRSS of this process, in kB, from /proc/self/status.
Function ResidentKB()
  Local f = ReadFile("/proc/self/status"), kb = 0
  While Not Eof(f)
    Local line$ = ReadLine(f)
    If Left(line, 6) = "VmRSS:"
      For c = 7 To Len(line)
        Local d = Asc(Mid(line, c, 1)) - 48
        If d >= 0 And d <= 9 Then kb = kb * 10 + d
      Next
    EndIf
  Wend
  CloseFile f
  Return kb
End Function
;>~ iterations \d+ total \d+
;>~ resident memory (steady|not measured under AddressSanitizer)
;! stderr Active strings:0
;! stderr Active objects:0
;! stderr Unreleased Objects:0
