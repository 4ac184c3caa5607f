#!/usr/bin/python3
"""A CANopen master on the unit's CAN interface, through python-can's SLCAN
interface on the pseudo-terminal <root>/dev/can0.

    canopen_gegenstelle.py PATH NODE

Runs the steps below in order, each waiting for its answer with a deadline,
and prints one line per step: "OK <step> <detail>" or "FAIL <step> <detail>".
Exit code 0 when every step passed."""

import sys

import can

from canopen_meister import Sdo, ist, melde, sende, warte
import canopen_meister

PATH = sys.argv[1]
NODE = int(sys.argv[2])
HEARTBEAT = 0x700 + NODE


def oeffne(rate):
    return can.Bus(interface="slcan", channel=PATH, bitrate=rate, sleep_after_open=0)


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

sdo = Sdo(bus, NODE)
wert = sdo.lesen(0x1008, 0)
melde(wert == b"QVM Euromap66  ", "sdo-1008", repr(wert))
wert = sdo.lesen(0x6610, 0)
melde(wert == 0x06020000, "sdo-6610", hex(wert) if isinstance(wert, int) else repr(wert))
abbruch = sdo.schreiben(0x1017, 0, [0xE8, 0x03, 0x01, 0x00])
wert = sdo.lesen(0x1017, 0)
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
sys.exit(1 if canopen_meister.fehler else 0)
