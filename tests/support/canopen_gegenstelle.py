#!/usr/bin/python3
"""A CANopen master on the unit's CAN interface, through python-can's SLCAN
interface on the pseudo-terminal <root>/dev/can0.

    canopen_gegenstelle.py PATH NODE

Runs the steps below in order, each waiting for its answer with a deadline,
and prints one line per step: "OK <step> <detail>" or "FAIL <step> <detail>".
Exit code 0 when every step passed."""

import struct
import sys
import time

import can

PATH = sys.argv[1]
NODE = int(sys.argv[2])
HEARTBEAT = 0x700 + NODE
fehler = 0


def melde(ok, schritt, detail=""):
    global fehler
    if not ok:
        fehler += 1
    print(("OK " if ok else "FAIL ") + schritt + " " + str(detail), flush=True)


def oeffne(rate):
    return can.Bus(interface="slcan", channel=PATH, bitrate=rate, sleep_after_open=0)


def warte(bus, pred, frist):
    ende = time.monotonic() + frist
    while True:
        rest = ende - time.monotonic()
        if rest <= 0:
            return None
        m = bus.recv(timeout=rest)
        if m is not None and pred(m):
            return m


def ist(cob, daten=None):
    return lambda m: m.arbitration_id == cob and (daten is None or list(m.data) == daten)


def sende(bus, cob, daten):
    bus.send(can.Message(arbitration_id=cob, data=bytes(daten), is_extended_id=False))


def sdo(bus, anfrage):
    sende(bus, 0x600 + NODE, anfrage)
    return warte(bus, ist(0x580 + NODE), 2.0)


def sdo_lesen(bus, index, sub):
    """Value bytes, or the abort code as an int."""
    a = sdo(bus, [0x40, index & 0xFF, index >> 8, sub, 0, 0, 0, 0])
    if a is None:
        return None
    d = list(a.data)
    if d[0] == 0x80:
        return struct.unpack("<I", bytes(d[4:8]))[0]
    if d[0] & 0x02:
        n = 4 - ((d[0] >> 2) & 3) if d[0] & 0x01 else 4
        return bytes(d[4:4 + n])
    groesse = struct.unpack("<I", bytes(d[4:8]))[0]
    wert = b""
    toggle = 0
    while True:
        a = sdo(bus, [0x60 | toggle << 4, 0, 0, 0, 0, 0, 0, 0])
        if a is None:
            return None
        d = list(a.data)
        if d[0] == 0x80:
            return struct.unpack("<I", bytes(d[4:8]))[0]
        wert += bytes(d[1:1 + 7 - ((d[0] >> 1) & 7)])
        toggle ^= 1
        if d[0] & 1:
            return wert if len(wert) == groesse else None


def sdo_schreiben(bus, index, sub, wert):
    """0 or the abort code (expedited, size indicated)."""
    d = [0x23 | (4 - len(wert)) << 2, index & 0xFF, index >> 8, sub] + list(wert) + [0] * (4 - len(wert))
    a = sdo(bus, d)
    if a is None:
        return None
    d = list(a.data)
    return struct.unpack("<I", bytes(d[4:8]))[0] if d[0] == 0x80 else 0


# A peer at another bit rate hears nothing.
bus = oeffne(250000)
m = warte(bus, lambda m: True, 2.5)
melde(m is None, "250k-still", "" if m is None else hex(m.arbitration_id))
bus.shutdown()

bus = oeffne(500000)
erster = warte(bus, ist(HEARTBEAT, [0x7F]), 3.0)
zweiter = warte(bus, ist(HEARTBEAT, [0x7F]), 3.0) if erster else None
melde(zweiter is not None, "heartbeat-7f",
      "%.0f ms" % ((zweiter.timestamp - erster.timestamp) * 1000) if zweiter else "")

sende(bus, 0x000, [1, NODE])
melde(warte(bus, ist(HEARTBEAT, [0x05]), 2.0) is not None, "nmt-start-05")

wert = sdo_lesen(bus, 0x1008, 0)
melde(wert == b"QVM Euromap66  ", "sdo-1008", repr(wert))
wert = sdo_lesen(bus, 0x6610, 0)
melde(wert == 0x06020000, "sdo-6610", hex(wert) if isinstance(wert, int) else repr(wert))
abbruch = sdo_schreiben(bus, 0x1017, 0, [0xE8, 0x03, 0x01, 0x00])
wert = sdo_lesen(bus, 0x1017, 0)
melde(abbruch == 0x06070012 and wert == b"\xe8\x03", "sdo-zu-lang",
      "%s %r" % (hex(abbruch) if isinstance(abbruch, int) else abbruch, wert))

sende(bus, 0x000, [129, NODE])
melde(warte(bus, ist(HEARTBEAT, [0x00]), 3.0) is not None, "reset-node-bootup")

bus.serialPortOrig.write(b"!01\r")
m = warte(bus, ist(HEARTBEAT, [0x00]), 2.0)
melde(m is None, "timeout-01-nur-log")

for klasse in (b"40", b"41"):
    bus.serialPortOrig.write(b"!" + klasse + b"\r")
    melde(warte(bus, ist(HEARTBEAT, [0x00]), 20.0) is not None, "busoff-" + klasse.decode() + "-bootup")
    melde(warte(bus, ist(HEARTBEAT, [0x7F]), 3.0) is not None, "busoff-" + klasse.decode() + "-heartbeat")

bus.shutdown()
sys.exit(1 if fehler else 0)
