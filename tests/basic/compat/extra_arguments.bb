; Trailing arguments that other versions of the dialect pass are ignored, with a warning.
HidePointer 0
DebugLog "x=" + MouseX(0)
DebugLog Len("abc", 1)
;> x=0
;> 3
;! stderr extra_arguments.bb:2:13: warning: 'HidePointer' takes 0 values: the extra 1 is ignored
;! stderr extra_arguments.bb:3:24: warning: 'MouseX' takes 0 values
;! stderr extra_arguments.bb:4:21: warning: 'Len' takes 1 value: the extra 1 is ignored
