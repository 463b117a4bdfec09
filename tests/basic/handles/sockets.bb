; A closed UDP stream is refused outside debug mode too; as a stream handle as well.
u = CreateUDPStream()
DebugLog "small id " + (u > 0 And u < 1000000)
CloseUDPStream u
DebugLog UDPStreamPort(u)
DebugLog "not reached"
;> small id 1
;! exit 1
;! stderr UDP Stream does not exist
;! nostderr Illegal memory address
