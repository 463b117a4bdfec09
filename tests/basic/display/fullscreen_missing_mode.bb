; Full screen at a size the screen has no mode for (640 x 480 on Xvfb's 1024 x 768), without a window
; manager and under one (openbox): the picture covers the screen, centred, and moving the pointer moves
; MouseX and MouseY. tests/drivers/fullscreen_mouse.py runs the program both ways, reads the screen
; and moves the pointer with xdotool; the program reports every change of the mouse position.
;@ xvfb
;@ driver fullscreen_mouse.py
;@ timeout 500
AppTitle "full screen mouse"
Graphics 640, 480, 32, 1
SetBuffer BackBuffer()
ClsColor 0, 0, 255
Cls
Color 255, 0, 0
Rect 0, 0, 640, 480, 0
Flip
DebugLog "ready"
lastX = -1
lastY = -1
While FileType("done") = 0
	If MouseX() <> lastX Or MouseY() <> lastY
		lastX = MouseX()
		lastY = MouseY()
		DebugLog "mouse " + lastX + " " + lastY
	EndIf
	Delay 20
Wend
