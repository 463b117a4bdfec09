; Sound and channel handles are small ids. Outside debug mode a freed sound is ignored (PlaySound gives
; 0), and so is anything that is no channel, in every mode; an ended play's channel plays nothing.
f = WriteFile("handles.wav")
WriteTag f, "RIFF" : WriteInt f, 36 + 8820 : WriteTag f, "WAVEfmt "
WriteInt f, 16 : WriteShort f, 1 : WriteShort f, 1 : WriteInt f, 44100 : WriteInt f, 88200
WriteShort f, 2 : WriteShort f, 16 : WriteTag f, "data" : WriteInt f, 8820
For i = 1 To 4410 : WriteShort f, (i Mod 100) * 100 : Next
CloseFile f
s = LoadSound("handles.wav")
DeleteFile "handles.wav"
c = PlaySound(s)
DebugLog "small ids " + (s > 0 And s < 1000000 And c > 0 And c < 1000000)
StopChannel c
FreeSound s
DebugLog "freed sound plays " + PlaySound(s)
SoundVolume s, 0.5
FreeSound s
ChannelVolume c, 0.5
DebugLog "ended channel playing " + ChannelPlaying(c)
StopChannel s
DebugLog "made-up channel playing " + ChannelPlaying(123456)
;> small ids 1
;> freed sound plays 0
;> ended channel playing 0
;> made-up channel playing 0

Function WriteTag(f, tag$)
  For i = 1 To Len(tag) : WriteByte f, Asc(Mid(tag, i, 1)) : Next
End Function
