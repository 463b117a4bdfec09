; A closed TCP server is refused outside debug mode too, and a stream handle is no server.
server = CreateTCPServer(0)
DebugLog "small id " + (server > 0 And server < 1000000)
u = CreateUDPStream()
CloseTCPServer server
AcceptTCPStream u
DebugLog "not reached"
;> small id 1
;! exit 1
;! stderr TCP Server does not exist
