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

# TPDO 1 moved by the master, then NMT reset communication: back on its
# power-on identifier, as CiA 301 asks.
TPDO1 = 0x180 + NODE
melde(warte(bus, ist(TPDO1), 2.0) is not None, "tpdo1-%x" % TPDO1)
ergebnisse = [sdo.schreiben(0x1800, 1, list(struct.pack("<I", 0x80000000 | TPDO1))),
              sdo.schreiben(0x1800, 1, list(struct.pack("<I", 0x1A5)))]
melde(ergebnisse == [0, 0] and warte(bus, ist(0x1A5), 2.0) is not None, "tpdo1-1a5", ergebnisse)

# A shorter heartbeat period takes effect at once.
abbruch = sdo.schreiben(0x1017, 0, [0x20, 0x4E])  # 20000 ms
m = warte(bus, ist(HEARTBEAT), 1.5)
melde(abbruch == 0 and m is None, "heartbeat-20000-still", abbruch)
abbruch = sdo.schreiben(0x1017, 0, [0xF4, 0x01])  # 500 ms
gesendet = time.monotonic()
m = warte(bus, ist(HEARTBEAT, [0x05]), 0.6)
melde(abbruch == 0 and m is not None, "heartbeat-500-within-0.6s",
      "%.0f ms" % ((time.monotonic() - gesendet) * 1000) if m else abbruch)

sende(bus, 0x000, [130, NODE])
melde(warte(bus, ist(HEARTBEAT, [0x00]), 3.0) is not None, "reset-comm-bootup")
cob = sdo.lesen(0x1800, 1)
periode = sdo.lesen(0x1017, 0)
melde(cob == struct.pack("<I", TPDO1) and periode == b"\xe8\x03", "reset-comm-power-on-values",
      "%r %r" % (cob, periode))
sende(bus, 0x000, [1, NODE])
m = warte(bus, lambda m: m.arbitration_id in (TPDO1, 0x1A5), 2.0)
melde(m is not None and m.arbitration_id == TPDO1, "tpdo1-back-%x" % TPDO1,
      hex(m.arbitration_id) if m else "")

sende(bus, 0x000, [129, NODE])
melde(warte(bus, ist(HEARTBEAT, [0x00]), 3.0) is not None, "reset-node-bootup")

bus.serialPortOrig.write(b"!01\r")
m = warte(bus, ist(HEARTBEAT, [0x00]), 2.0)
melde(m is None, "timeout-01-nur-log")

for klasse in (b"40", b"41"):
    # Moved again: the restart after the bus-off is a communication reset too.
    sdo.schreiben(0x1800, 1, list(struct.pack("<I", 0x80000000 | TPDO1)))
    sdo.schreiben(0x1800, 1, list(struct.pack("<I", 0x1A5)))
    bus.serialPortOrig.write(b"!" + klasse + b"\r")
    melde(warte(bus, ist(HEARTBEAT, [0x00]), 20.0) is not None, "busoff-" + klasse.decode() + "-bootup")
    melde(warte(bus, ist(HEARTBEAT, [0x7F]), 3.0) is not None, "busoff-" + klasse.decode() + "-heartbeat")
    cob = sdo.lesen(0x1800, 1)
    melde(cob == struct.pack("<I", TPDO1), "busoff-" + klasse.decode() + "-tpdo1-power-on", repr(cob))

bus.shutdown()
sys.exit(1 if canopen_meister.fehler else 0)
