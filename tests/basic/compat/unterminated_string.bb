; A string literal without its closing quote runs to the end of the line, with a warning.
a$ = "Game over
DebugLog a$ + "|"
DebugLog "Score: ; not a comment
DebugLog "closed" + " fine"
;> Game over|
;> Score: ; not a comment
;> closed fine
;! stderr unterminated_string.bb:2:6: warning: string without closing quote: the rest of the line is taken as the string
;! stderr unterminated_string.bb:4:10: warning: string without closing quote
