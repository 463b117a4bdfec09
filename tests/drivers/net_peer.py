#!/usr/bin/env python3
"""Loopback peers for the network test programs: plain Python sockets, not Krandle.

`net_peer.py SCENARIO` binds to 127.0.0.1 only, prints its port(s) on the first line, plays the
scenario against the test program and exits 0 when everything the program sent was right; otherwise
it prints what was wrong and exits 1. Every peer gives up after a minute, so none outlives its test.
Encodings are the streams' own: little-endian ints, shorts and floats, strings with an int length.
"""
import select, signal, socket, struct, sys, time

LOOPBACK = "127.0.0.1"


def fail(text):
    print(text, flush=True)
    sys.exit(1)


def listener(backlog=5):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind((LOOPBACK, 0))
    s.listen(backlog)
    return s


def recv_exactly(c, n):
    data = b""
    while len(data) < n:
        chunk = c.recv(n - len(data))
        if not chunk:
            fail("connection ended after %d of %d bytes: %r" % (len(data), n, data))
        data += chunk
    return data


def wait_closed(c):
    """Reads until the program closes its end; what it sends meanwhile is returned."""
    data = b""
    while True:
        chunk = c.recv(65536)
        if not chunk:
            return data
        data += chunk


def kr_string(text):
    return struct.pack("<i", len(text)) + text


def announce(*ports):
    print(" ".join(str(p) for p in ports), flush=True)


def tcp_server():
    """Serves typed values, checks the program's answer, then sends a lying length prefix (16 MiB,
    as much as one ReadString may take) and half-closes: the program's stream is closed by its peer
    from then on and sends nothing more."""
    srv = listener()
    announce(srv.getsockname()[1])
    c, _ = srv.accept()
    c.sendall(struct.pack("<iHBf", 1234, 65535, 255, 1.5) + kr_string(b"hello") + b"a\rb\n")
    want = struct.pack("<i", 42) + kr_string(b"from krandle") + b"line\r\n"
    got = recv_exactly(c, len(want))
    if got != want:
        fail("program sent %r, expected %r" % (got, want))
    c.sendall(struct.pack("<i", 1 << 24) + b"xyz")
    c.shutdown(socket.SHUT_WR)
    rest = wait_closed(c)
    if rest:
        fail("after the half-close the program sent %r" % rest)


def reset(c):
    c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    c.close()


def tcp_reset():
    """First connection: two bytes of an int, then a reset. Second: a reset after the first int,
    while the program keeps writing."""
    srv = listener()
    announce(srv.getsockname()[1])
    c, _ = srv.accept()
    c.sendall(b"\x01\x02")
    time.sleep(0.3)
    reset(c)
    c, _ = srv.accept()
    recv_exactly(c, 4)  # the connection is surely established on both ends before it is reset
    reset(c)


def tcp_silent():
    """Accepts and never writes. A second listener has its queue full, so a connection attempt to it
    is never answered."""
    srv = listener()
    full = listener(0)
    fillers = []
    for _ in range(4):
        f = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        f.setblocking(False)
        f.connect_ex(full.getsockname())
        fillers.append(f)
    time.sleep(0.2)
    announce(srv.getsockname()[1], full.getsockname()[1])
    c, _ = srv.accept()
    rest = wait_closed(c)
    if rest:
        fail("the program sent %r" % rest)


def udp_echo():
    """Answers the program's datagram with a maximal one and a short one, then waits for its
    farewell from another port."""
    u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    u.bind((LOOPBACK, 0))
    announce(u.getsockname()[1])
    data, sender = u.recvfrom(70000)
    if data != struct.pack("<i", 99) + kr_string(b"ping"):
        fail("first datagram %r" % data)
    u.sendto(bytes(i % 251 for i in range(65507)), sender)
    u.sendto(kr_string(b"pong"), sender)
    data, other = u.recvfrom(70000)
    if data != b"bye" or other[1] == sender[1]:
        fail("farewell %r from %r" % (data, other))


def flood():
    """The program reports its UDP port and its server's port over a control connection; the peer
    sends 100 000 datagrams and makes 1 000 connection attempts, then says how many it sent and
    checks that the program still answers a datagram."""
    ctl_srv = listener()
    u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    u.bind((LOOPBACK, 0))
    announce(ctl_srv.getsockname()[1], u.getsockname()[1])
    ctl, _ = ctl_srv.accept()
    udp_port, tcp_port = struct.unpack("<ii", recv_exactly(ctl, 8))
    payload = b"x" * 64
    sent = 0
    for i in range(100000):
        try:
            u.sendto(payload, (LOOPBACK, udp_port))
            sent += 1
        except BlockingIOError:
            pass
    for _ in range(20):  # 1 000 attempts in batches; each socket closes after a short wait
        batch = []
        for _ in range(50):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.setblocking(False)
            s.connect_ex((LOOPBACK, tcp_port))
            batch.append(s)
        select.select([], batch, [], 0.3)
        for s in batch:
            s.close()
    ctl.sendall(struct.pack("<i", sent))
    u.settimeout(30)
    while True:  # the program answers from its flooded stream once it has drained it
        data, _ = u.recvfrom(70000)
        if data == b"alive":
            break
    wait_closed(ctl)


SCENARIOS = {"tcp_server": tcp_server, "tcp_reset": tcp_reset, "tcp_silent": tcp_silent,
             "udp_echo": udp_echo, "flood": flood}

if __name__ == "__main__":
    signal.signal(signal.SIGALRM, lambda *_: fail("gave up after a minute"))
    signal.alarm(60)
    SCENARIOS[sys.argv[1]]()
