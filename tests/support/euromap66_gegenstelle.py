#!/usr/bin/python3
"""A moulding machine as CANopen master of the unit's EUROMAP 66 profile,
through python-can's SLCAN interface on the pseudo-terminal <root>/dev/can0,
with the simulator's console for faults.

    euromap66_gegenstelle.py PATH NODE SIMSOCKET aus|ein

"aus": the unit is not released for remote control; "ein": it is (after the
set point write the peer waits for a line on standard input). Runs the steps
below in order, each waiting for its answer with a deadline, and prints one
line per step: "OK <step> <detail>" or "FAIL <step> <detail>". Exit code 0
when every step passed."""

import socket
import struct
import sys
import time

import can

from canopen_meister import Sdo, ist, melde, sammle, sende, warte
import canopen_meister

PATH = sys.argv[1]
NODE = int(sys.argv[2])
SIM = sys.argv[3]
PHASE = sys.argv[4]
HEARTBEAT = 0x700 + NODE
EMCY = 0x80 + NODE
TPDO1 = 0x180 + NODE
TPDO2 = 0x280 + NODE


def lesen(index, sub):
    """The value as an int (signed for 2 and 4 bytes), or ("abort", code)."""
    w = sdo.lesen(index, sub)
    if isinstance(w, int):
        return ("abort", w)
    if w is None or len(w) not in (1, 2, 4):
        return w
    return w[0] if len(w) == 1 else int.from_bytes(w, "little", signed=True)


def bis(index, sub, wert, frist):
    """Reads until the object holds WERT or FRIST seconds have passed; the
    last value read."""
    ende = time.monotonic() + frist
    v = lesen(index, sub)
    while v != wert and time.monotonic() < ende:
        time.sleep(0.1)
        v = lesen(index, sub)
    return v


def schreiben(index, sub, wert, n):
    return sdo.schreiben(index, sub, list(struct.pack("<i", wert)[:n]))


def simulator(befehl):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(5.0)
        s.connect(SIM)
        s.sendall((befehl + "\n").encode())
        return s.recv(4096).decode().strip()


def hx(v):
    return hex(v) if isinstance(v, int) else repr(v)


bus = can.Bus(interface="slcan", channel=PATH, bitrate=500000, sleep_after_open=0)
sdo = Sdo(bus, NODE)
melde(warte(bus, ist(HEARTBEAT, [0x7F]), 5.0) is not None, "heartbeat-7f")
melde(lesen(0x2009, 1) == 0, "0x2009-0")
melde(lesen(0x2006, 1) == 1, "0x2006-1")

if PHASE == "aus":
    for index, wert, n in ((0x7402, 700, 2), (0x6422, 1, 1), (0x6425, 0x01, 1)):
        r = schreiben(index, 1, wert, n)
        melde(r == 0x08000021, "ohne-freigabe-%04x" % index, hx(r))
    v = lesen(0x7402, 1)
    melde(v == 650, "sollwert-unveraendert", v)
    r = schreiben(0x6508, 1, 8, 1)
    melde(r == 0x06070010, "typ-8", hx(r))
    bus.shutdown()
    sys.exit(1 if canopen_meister.fehler else 0)

# The release takes effect with the next status update after the start.
ende = time.monotonic() + 5.0
r = None
while time.monotonic() < ende:
    r = schreiben(0x7402, 1, 600, 2)
    if r != 0x08000021:
        break
    time.sleep(0.1)
melde(r == 0, "sollwert-600", hx(r))
melde(lesen(0x7402, 1) == 600, "sollwert-zurueck")
sys.stdin.readline()  # the test has looked at the stored set point
r = schreiben(0x6508, 1, 8, 1)
melde(r == 0x06070010, "typ-8", hx(r))

melde(not sammle(bus, lambda m: m.arbitration_id in (TPDO1, TPDO2), 1.2), "pre-operational-still")

# Operational: TPDO 1 comes periodically (the intervals are shown, not
# judged: the cadence is the stepped tests' business).
sende(bus, 0x000, [1, NODE])
t1 = []
for _ in range(4):
    m = warte(bus, ist(TPDO1), 2.0)
    if m is None:
        break
    t1.append(m)
abstaende = ["%.0f" % ((b.timestamp - a.timestamp) * 1000) for a, b in zip(t1, t1[1:])]
melde(len(t1) == 4, "tpdo1-periodisch", "%s ms" % abstaende)
melde(t1 and all(struct.unpack("<h", bytes(m.data[6:8]))[0] == 600 for m in t1), "tpdo1-sollwert",
      [bytes(m.data).hex() for m in t1[:1]])

r = schreiben(0x6F00, 1, 1200001, 4)
melde(r == 0x06090031, "periode-zu-gross", hx(r))
melde(schreiben(0x6F00, 1, 999, 4) == 0, "periode-999")
sammle(bus, ist(TPDO1), 0.6)  # a request already made may still go out
melde(not sammle(bus, ist(TPDO1), 1.5), "tpdo1-gestoppt")

sende(bus, 0x000, [128, NODE])
sammle(bus, ist(TPDO2), 0.3)
melde(not sammle(bus, ist(TPDO2), 1.2), "pre-operational-kein-tpdo2")
sende(bus, 0x000, [1, NODE])
melde(warte(bus, ist(TPDO2), 1.5) is not None, "tpdo2-wieder")

# RPDO 2: set point 65.0 degC, control byte: on.
sende(bus, 0x300 + NODE, [0x8A, 0x02, 0x01])
time.sleep(0.1)
v = lesen(0x7402, 1)
melde(v == 650, "rpdo2-sollwert", v)

# A broken control sensor: one emergency; gone: one reset emergency.
sammle(bus, ist(EMCY), 0.3)
antwort = simulator("fault break 0")
n = sammle(bus, ist(EMCY), 3.0)
melde([bytes(m.data).hex() for m in n] == ["01f0890100000000"], "notruf-fuehlerbruch",
      "%s %s" % (antwort, [bytes(m.data).hex() for m in n]))
simulator("clear break 0")
n = sammle(bus, ist(EMCY), 3.0)
melde([bytes(m.data).hex() for m in n] == ["0000000000000000"], "notruf-zurueck", [bytes(m.data).hex() for m in n])

# Low flow with flow measurement on: block 7, linked to the minimum-flow
# alarm, goes active; with its action bit 0 set, its emergency comes.
melde(lesen(0x6568, 1) == 3, "block7-typ-3")
r = schreiben(0x756A, 1, 100, 2)  # in 0.1 l/min
melde(r == 0, "block7-grenze-10-l-min", hx(r))
melde(lesen(0x656D, 1) == 0, "block7-inaktiv")
antwort = simulator("set 5 2")
v = bis(0x656D, 1, 1, 20.0)
melde(v == 1, "block7-aktiv", "%s flow %s: %s" % (antwort, lesen(0x3050, 1), v))
v = lesen(0x6600, 1)
melde(isinstance(v, int) and v & 0x40, "bloecke-1-8-bit-6", hx(v))
sdo.uebergangen = []
r = schreiben(0x6569, 1, 0x01, 1)
n = [bytes(m.data).hex() for m in sdo.uebergangen + sammle(bus, ist(EMCY), 3.0) if m.arbitration_id == EMCY]
melde(r == 0 and n == ["16ffa10100000000"], "notruf-block7", "%s %s" % (hx(r), n))
schreiben(0x6569, 1, 0x00, 1)
simulator("set 5 auto")
v = bis(0x656D, 1, 0, 20.0)
melde(v == 0, "block7-wieder-inaktiv", v)

# Blocks 1 to 3 judge their inputs themselves (type 18: at or above the
# level, once the input has been below it). A level above every input arms
# them, one below activates them; the machine then resets blocks 1 and 3.
for b in range(3):
    r1 = schreiben(0x6508 + 16 * b, 1, 18, 1)
    r2 = schreiben(0x750A + 16 * b, 1, 3000, 2)
    melde(r1 == 0 and r2 == 0, "block%d-typ-18" % (b + 1), "%s %s" % (hx(r1), hx(r2)))
time.sleep(1.0)
for b in range(3):
    schreiben(0x750A + 16 * b, 1, -1000, 2)
zustaende = [bis(0x650D + 16 * b, 1, 1, 3.0) for b in range(3)]
melde(zustaende == [1, 1, 1], "bloecke-1-3-aktiv", zustaende)
r = schreiben(0x6611, 1, 0x05, 1)
melde(r == 0, "reset-bloecke-1-3", hx(r))
time.sleep(1.0)
zustaende = [lesen(0x650D + 16 * b, 1) for b in range(3)]
melde(zustaende == [0, 1, 0], "bloecke-1-und-3-zurueckgesetzt", zustaende)
v = lesen(0x6600, 1)
melde(isinstance(v, int) and v & 0x07 == 0x02, "bloecke-1-8-nach-reset", hx(v))

bus.shutdown()
sys.exit(1 if canopen_meister.fehler else 0)
