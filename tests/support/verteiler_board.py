#!/usr/bin/python3
"""A distributor board on the unit's IO bus, written apart from the unit and
its simulator: it answers card 8 (distributor 1) on the distributor port
from fixed readings and reports every valve value the unit sends.

Wire format (unit = master, CRC-16/MODBUS, low byte first):
  request, 17 bytes: 0x00 0x70, output words (4), 4 x 0x00, card, command,
                     value (big-endian), write byte, CRC
  reply, 16 bytes:   card, 0x70, command, float 1 (little-endian),
                     float 2 (little-endian), status, word (big-endian), CRC
Commands 0x50 + n: value = valve of circuit n (per mille), write byte =
valve test bits; reply float 1 = flow, float 2 = temperature of circuit n,
status bits 0..2 for float 1 and 4..6 for float 2 (bit 0 break, bit 1
short). 0x58: inlet pressure, inlet temperature, word = software version.
0x59: return pressure, word = module id. 0x5A: write byte = first word a;
reply words a..a+3 little-endian in the bytes of the two floats, word a+4
as the word. 0x5B: write byte = word index, value = word to store.

The board's 60-word EEPROM starts as a board fresh from the factory
(unpaired, 8 circuits, Pt100, 4-20 mA flows 0..40.0 l/min, pressures
0..10.0 bar on 0.5..10 V, all enables of word 55 but the valves).

Usage: verteiler_board.py ROOT [--break CIRCUIT] [--short-inlet]
                               [--eeprom N=VALUE ...]
Links ROOT/dev/ttymxc1 and ROOT/dev/ttymxc5 to pseudo-terminals, prints
"ready", then one line "valve N VALUE" (N from 0) whenever a circuit's
valve value changes and "write N VALUE" (VALUE signed) for each EEPROM
write. Ends on SIGTERM or when its standard input closes.
"""

import os
import select
import struct
import sys
import tty

from crc16 import crc16

CARD = 8
RAW_FLOW = 0.5  # 12 mA of 20
RAW_TEMP = 0.6  # Pt100 -30..200 degC: about 18 degC
RAW_PRESSURE = 0.4


def with_crc(body):
    c = crc16(body)
    return bytes(body) + bytes([c & 0xFF, c >> 8])


def reply(command, f1=0.0, f2=0.0, status=0, word=0):
    return reply_raw(command, struct.pack("<ff", f1, f2), status, word)


def reply_raw(command, eight, status=0, word=0):
    body = bytes([CARD, 0x70, command]) + eight + bytes([status]) + struct.pack(">H", word & 0xFFFF)
    return with_crc(body)


def factory_eeprom():
    e = [0] * 60
    for n, v in ((36, 8), (37, 400), (39, 2000), (40, 400), (41, 2000), (43, 400), (44, 2), (46, 1000),
                 (47, 2), (49, 1000), (50, 1), (51, 100), (52, 50), (53, 1000), (55, 0x0F)):
        e[n] = v
    return e


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    root = args[0]
    broken = int(args[args.index("--break") + 1]) if "--break" in args else -1
    short_inlet = "--short-inlet" in args
    eeprom = factory_eeprom()
    for i, a in enumerate(args):
        if a == "--eeprom":
            n, v = args[i + 1].split("=")
            eeprom[int(n)] = int(v, 0) & 0xFFFF

    os.makedirs(os.path.join(root, "dev"), exist_ok=True)
    masters = {}
    slaves = []
    for port, name in ((0, "ttymxc1"), (1, "ttymxc5")):
        master, slave = os.openpty()
        tty.setraw(slave)  # no echo of our replies back to us
        link = os.path.join(root, "dev", name)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(os.ttyname(slave), link)
        masters[master] = port
        slaves.append(slave)  # kept open so the pseudo-terminal never hangs up
    print("ready", flush=True)

    buffers = {m: bytearray() for m in masters}
    valves = [None] * 8
    while True:
        ready, _, _ = select.select(list(masters) + [sys.stdin], [], [], 1.0)
        if sys.stdin in ready and not sys.stdin.buffer.read1(64):
            return
        for m in ready:
            if m is sys.stdin:
                continue
            buf = buffers[m]
            buf += os.read(m, 4096)
            while len(buf) >= 17:
                if buf[0] != 0x00 or buf[1] != 0x70 or crc16(buf[:15]) != buf[15] | (buf[16] << 8):
                    del buf[0]
                    continue
                request = bytes(buf[:17])
                del buf[:17]
                if masters[m] != 1 or request[10] != CARD:
                    continue
                command = request[11]
                value = struct.unpack(">h", request[12:14])[0]
                if 0x50 <= command <= 0x57:
                    n = command - 0x50
                    if valves[n] != value:
                        valves[n] = value
                        print("valve %d %d" % (n, value), flush=True)
                    status = 0x10 if n == broken else 0
                    answer = reply(command, RAW_FLOW, RAW_TEMP, status)
                elif command == 0x58:
                    answer = reply(command, RAW_PRESSURE, RAW_TEMP, 0x20 if short_inlet else 0, 105)
                elif command == 0x59:
                    answer = reply(command, RAW_PRESSURE, 0.0, 0, 10)
                elif command == 0x5A:
                    a = request[14]
                    words = [eeprom[a + i] if a + i < 60 else 0 for i in range(5)]
                    answer = reply_raw(command, struct.pack("<4H", *words[:4]), 0, words[4])
                elif command == 0x5B:
                    n = request[14]
                    if n < 60:
                        eeprom[n] = value & 0xFFFF
                    print("write %d %d" % (n, value), flush=True)
                    answer = reply(command, word=eeprom[n] if n < 60 else 0)
                else:
                    answer = reply(command)
                os.write(m, answer)


if __name__ == "__main__":
    main()
