#!/usr/bin/python3
"""Distributor boards on the unit's IO bus, written apart from the unit and
its simulator: it answers card 8 (distributor 1) and, when asked, card 9
(distributor 2) on the distributor port from fixed readings and reports
every valve value and EEPROM write the unit sends.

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

Each board's 60-word EEPROM starts as a board fresh from the factory
(unpaired, 8 circuits, Pt100, 4-20 mA flows 0..40.0 l/min, pressures
0..10.0 bar on 0.5..10 V, all enables of word 55 but the valves).

Usage: verteiler_board.py ROOT [--card9] [--only-port5] [--break CIRCUIT]
                               [--short-inlet] [--temp RAW] [--flow RAW]
                               [--eeprom N=VALUE ...] [--eeprom9 N=VALUE ...]
Links ROOT/dev/ttymxc5 and, unless --only-port5 (another board simulator
serves ttymxc1), ROOT/dev/ttymxc1 to pseudo-terminals, prints "ready",
then for card 8 one line "valve N VALUE" (N from 0) whenever a circuit's
valve value changes and "write N VALUE" (VALUE signed) for each EEPROM
write; the same lines for card 9 begin with "card9 ". --temp and --flow
give the raw circuit readings (fractions of the input's range). Lines on
standard input change the readings while it runs: "break CARD N" and
"heal CARD N" (a broken temperature sensor of circuit N, from 0). Ends on
SIGTERM or when its standard input closes.
"""

import os
import select
import struct
import sys
import tty

from crc16 import crc16

RAW_FLOW = 0.5  # 12 mA of 20
RAW_TEMP = 0.6  # Pt100 -30..200 degC: about 18 degC
RAW_PRESSURE = 0.4


def with_crc(body):
    c = crc16(body)
    return bytes(body) + bytes([c & 0xFF, c >> 8])


def factory_eeprom():
    e = [0] * 60
    for n, v in ((36, 8), (37, 400), (39, 2000), (40, 400), (41, 2000), (43, 400), (44, 2), (46, 1000),
                 (47, 2), (49, 1000), (50, 1), (51, 100), (52, 50), (53, 1000), (55, 0x0F)):
        e[n] = v
    return e


class Board:
    """One distributor board: its readings, EEPROM and last valve values."""

    def __init__(self, card, temp, flow):
        self.card = card
        self.prefix = "" if card == 8 else "card%d " % card
        self.temp = temp
        self.flow = flow
        self.broken = set()
        self.short_inlet = False
        self.eeprom = factory_eeprom()
        self.valves = [None] * 8

    def reply(self, command, f1=0.0, f2=0.0, status=0, word=0):
        return self.reply_raw(command, struct.pack("<ff", f1, f2), status, word)

    def reply_raw(self, command, eight, status=0, word=0):
        body = bytes([self.card, 0x70, command]) + eight + bytes([status]) + struct.pack(">H", word & 0xFFFF)
        return with_crc(body)

    def report(self, text):
        print(self.prefix + text, flush=True)

    def answer(self, request):
        command = request[11]
        value = struct.unpack(">h", request[12:14])[0]
        if 0x50 <= command <= 0x57:
            n = command - 0x50
            if self.valves[n] != value:
                self.valves[n] = value
                self.report("valve %d %d" % (n, value))
            status = 0x10 if n in self.broken else 0
            return self.reply(command, self.flow, self.temp, status)
        if command == 0x58:
            return self.reply(command, RAW_PRESSURE, RAW_TEMP, 0x20 if self.short_inlet else 0, 105)
        if command == 0x59:
            return self.reply(command, RAW_PRESSURE, 0.0, 0, 10)
        if command == 0x5A:
            a = request[14]
            words = [self.eeprom[a + i] if a + i < 60 else 0 for i in range(5)]
            return self.reply_raw(command, struct.pack("<4H", *words[:4]), 0, words[4])
        if command == 0x5B:
            n = request[14]
            if n < 60:
                self.eeprom[n] = value & 0xFFFF
            self.report("write %d %d" % (n, value))
            return self.reply(command, word=self.eeprom[n] if n < 60 else 0)
        return self.reply(command)


def option(args, name, default):
    return args[args.index(name) + 1] if name in args else default


def command(boards, line):
    """A line from standard input: "break CARD N" or "heal CARD N"."""
    words = line.split()
    if len(words) != 3 or words[0] not in ("break", "heal"):
        return
    board = boards.get(int(words[1]))
    if board is None:
        return
    n = int(words[2])
    if words[0] == "break":
        board.broken.add(n)
    else:
        board.broken.discard(n)


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    root = args[0]
    temp = float(option(args, "--temp", RAW_TEMP))
    flow = float(option(args, "--flow", RAW_FLOW))
    boards = {8: Board(8, temp, flow)}
    if "--card9" in args:
        boards[9] = Board(9, temp, flow)
    if "--break" in args:
        boards[8].broken.add(int(option(args, "--break", -1)))
    boards[8].short_inlet = "--short-inlet" in args
    for i, a in enumerate(args):
        if a in ("--eeprom", "--eeprom9") and (a == "--eeprom" or 9 in boards):
            n, v = args[i + 1].split("=")
            boards[8 if a == "--eeprom" else 9].eeprom[int(n)] = int(v, 0) & 0xFFFF

    os.makedirs(os.path.join(root, "dev"), exist_ok=True)
    masters = {}
    slaves = []
    ports = ((1, "ttymxc5"),) if "--only-port5" in args else ((0, "ttymxc1"), (1, "ttymxc5"))
    for port, name in ports:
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
    eingabe = b""
    while True:
        ready, _, _ = select.select(list(masters) + [sys.stdin], [], [], 1.0)
        if sys.stdin in ready:
            block = sys.stdin.buffer.read1(256)
            if not block:
                return
            eingabe += block
            while b"\n" in eingabe:
                line, eingabe = eingabe.split(b"\n", 1)
                command(boards, line.decode("ascii", "replace"))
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
                board = boards.get(request[10])
                if masters[m] != 1 or board is None:
                    continue
                os.write(m, board.answer(request))


if __name__ == "__main__":
    main()
