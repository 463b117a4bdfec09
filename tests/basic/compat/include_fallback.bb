; An included file that is not beside the including file is looked for beside the main program.
Include "include/sub/level.bb"
DebugLog LevelName$() + " " + Shared()
;> level one 42
