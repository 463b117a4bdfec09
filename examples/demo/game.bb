; Star Catcher: the Krandle demo.
;
; Steer the ship with the arrow keys (or hold the left mouse button to fly towards the pointer), catch
; the falling stars and dodge the rocks. Escape quits. A 60 Hz timer paces the game; collisions are
; pixel-exact.
;
; Started with the argument "headless" it plays itself for HEADLESS_FRAMES frames and saves the last
; frame as last-frame.bmp in the current directory (used where there is no screen to show the window).

Const WIDTH = 640, HEIGHT = 480
Const STARS = 6, ROCKS = 4, SKY = 40
Const KEY_ESCAPE = 1, KEY_UP = 200, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_DOWN = 208
Const HEADLESS_FRAMES = 300

Type Faller
  Field x, y, speed
  Field rock          ; 1 for a rock, 0 for a star
End Type

Global shipImage, starImage, rockImage
Global shipX = WIDTH / 2, shipY = HEIGHT - 48
Global score, lives = 3, flash
Global catchSound, crashSound
Global skyX[SKY - 1], skyY[SKY - 1]
Global headless = Left(CommandLine(), 8) = "headless"

AppTitle "Star Catcher"
Graphics WIDTH, HEIGHT, 0, 2
SetBuffer BackBuffer()
shipImage = LoadImage("ship.bmp")
starImage = LoadImage("star.bmp")
rockImage = LoadImage("rock.bmp")
; Shown to the player (a message box, or standard error without a display): the bound game discards
; DebugLog lines.
If shipImage = 0 Or starImage = 0 Or rockImage = 0
  RuntimeError "Star Catcher: ship.bmp, star.bmp and rock.bmp must be in the current folder (tools/demo.sh starts the game in build/examples/demo)"
EndIf
; Sounds are optional: a missing file loads as 0, and playing 0 does nothing.
catchSound = LoadSound("catch.wav")
crashSound = LoadSound("crash.wav")
ChannelVolume PlayMusic("music.mod"), 0.5
MidHandle shipImage
MidHandle starImage
MidHandle rockImage
If headless Then SeedRnd 1 Else SeedRnd MilliSecs()

For i = 1 To STARS + ROCKS
  f.Faller = New Faller
  f\rock = i > STARS
  Respawn(f)
Next
For i = 0 To SKY - 1
  skyX[i] = Rand(0, WIDTH - 1)
  skyY[i] = Rand(0, HEIGHT - 1)
Next

timer = CreateTimer(60)
While Not KeyHit(KEY_ESCAPE)
  ticks = WaitTimer(timer)
  If headless Then ticks = 1 ; a virtual display plays every frame, however slow the machine
  For t = 1 To ticks
    If lives > 0 Then Update()
  Next
  Draw()
  If headless
    frames = frames + 1
    If frames >= HEADLESS_FRAMES
      SaveBuffer BackBuffer(), "last-frame.bmp"
      Exit
    EndIf
  EndIf
  Flip 0
Wend
End

Function Respawn(f.Faller)
  f\x = Rand(16, WIDTH - 16)
  f\y = -Rand(20, 400)
  If f\rock Then f\speed = Rand(3, 6) Else f\speed = Rand(2, 4)
End Function

; In headless mode the ship steers itself towards the lowest star.
Function AutopilotDirection()
  Local best.Faller, f.Faller
  For f = Each Faller
    If Not f\rock And f\y > 0
      If best = Null Then best = f Else If f\y > best\y Then best = f
    EndIf
  Next
  If best = Null Then Return 0
  If best\x < shipX - 4 Then Return -1
  If best\x > shipX + 4 Then Return 1
  Return 0
End Function

Function Update()
  Local dx, dy
  If headless
    dx = AutopilotDirection()
  ElseIf MouseDown(1)
    mx = MouseX() : my = MouseY()
    If mx < shipX - 3 Then dx = -1 Else If mx > shipX + 3 Then dx = 1
    If my < shipY - 3 Then dy = -1 Else If my > shipY + 3 Then dy = 1
  Else
    dx = KeyDown(KEY_RIGHT) - KeyDown(KEY_LEFT)
    dy = KeyDown(KEY_DOWN) - KeyDown(KEY_UP)
  EndIf
  shipX = shipX + dx * 5
  shipY = shipY + dy * 5
  If shipX < 16 Then shipX = 16
  If shipX > WIDTH - 16 Then shipX = WIDTH - 16
  If shipY < 40 Then shipY = 40
  If shipY > HEIGHT - 16 Then shipY = HEIGHT - 16

  For f.Faller = Each Faller
    f\y = f\y + f\speed
    If f\rock
      If f\y > HEIGHT + 24 Then Respawn(f)
      If ImagesCollide(shipImage, shipX, shipY, 0, rockImage, f\x, f\y, 0)
        If lives > 0 Then lives = lives - 1
        flash = 20
        PlaySound crashSound
        Respawn(f)
      EndIf
    Else
      If f\y > HEIGHT + 16 Then Respawn(f)
      If ImagesCollide(shipImage, shipX, shipY, 0, starImage, f\x, f\y, 0)
        score = score + 10
        PlaySound catchSound
        Respawn(f)
      EndIf
    EndIf
  Next
  For i = 0 To SKY - 1
    skyY[i] = skyY[i] + 1 + (i And 1)
    If skyY[i] >= HEIGHT
      skyY[i] = 0
      skyX[i] = Rand(0, WIDTH - 1)
    EndIf
  Next
  If flash > 0 Then flash = flash - 1
End Function

Function Draw()
  If flash And 2 Then ClsColor 90, 0, 0 Else ClsColor 0, 0, 24
  Cls
  Color 200, 200, 255
  For i = 0 To SKY - 1 : Plot skyX[i], skyY[i] : Next
  For f.Faller = Each Faller
    If f\rock Then DrawImage rockImage, f\x, f\y Else DrawImage starImage, f\x, f\y
  Next
  DrawImage shipImage, shipX, shipY
  Color 255, 255, 255
  Text 10, 8, "Score: " + score
  Text WIDTH - 90, 8, "Lives: " + lives
  If lives = 0
    Color 255, 220, 60
    Text WIDTH / 2, HEIGHT / 2, "GAME OVER - Escape quits", 1, 1
  EndIf
End Function
