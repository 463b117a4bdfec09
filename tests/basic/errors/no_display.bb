; With no display at all (no X or Wayland display named, no SDL video driver chosen), a run says that
; there is no display and how to run without one, and ends, instead of running unseen for ever.
;@ env SDL_VIDEODRIVER=
;@ env DISPLAY=
;@ env WAYLAND_DISPLAY=
;@ timeout 30
;! exit 1
;! stderr There is no display
;! stderr SDL_VIDEODRIVER=dummy
Graphics 320, 240, 0, 2
WaitKey
