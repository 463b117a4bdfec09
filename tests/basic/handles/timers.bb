; Timer handles are small ids of their own registry; FreeTimer of a freed timer is ignored and WaitTimer
; refuses it.
t = CreateTimer(100)
DebugLog "small id " + (t > 0 And t < 1000000)
DebugLog "ticks " + (WaitTimer(t) > 0)
FreeTimer t
FreeTimer t
WaitTimer t
DebugLog "not reached"
;> small id 1
;> ticks 1
;! exit 1
;! stderr Timer does not exist
