#!/usr/bin/python3
"""The CAN side of the factory bench of the production test: waits for the
unit's SLCAN link CAN0 (at most FRIST seconds), opens it with python-can at
500 kbit/s and reads object 0x7400 sub 1 of node NODE by SDO until it is
answered. Prints "OK 7400 <value bytes hex>" and ends with 0, or "FAIL ..."
and 1.

The unit makes the link when its CANopen stack starts and gives the
master less than half a second once the stack is up, as a bench whose
master sits on the bus all the time would need: the adapter is used at
once (no pause after opening) and a request without answer is repeated
after 50 ms."""

import os
import sys
import time

import can

from canopen_meister import Sdo


def main():
    if len(sys.argv) != 4:
        print("usage: can_7400.py CAN0 NODE FRIST", file=sys.stderr)
        return 2
    can0, node, frist = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    ende = time.monotonic() + frist
    while not os.path.islink(can0):
        if time.monotonic() > ende:
            print("FAIL no link %s" % can0, flush=True)
            return 1
        time.sleep(0.05)
    bus = can.Bus(interface="slcan", channel=can0, bitrate=500000, sleep_after_open=0)
    try:
        sdo = Sdo(bus, node, frist=0.05)
        while time.monotonic() < ende:
            wert = sdo.lesen(0x7400, 1)
            if isinstance(wert, bytes):
                print("OK 7400 %s" % wert.hex(), flush=True)
                return 0
        print("FAIL no answer from node %d" % node, flush=True)
        return 1
    finally:
        bus.shutdown()


if __name__ == "__main__":
    sys.exit(main())
