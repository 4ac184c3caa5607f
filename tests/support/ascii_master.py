#!/usr/bin/python3
"""A master for the machine port's two ASCII protocols, for the end-to-end
tests: the machine makers' block protocol and the unit's ASCII-hex lines,
framed as their tables describe, with pyserial on the master side of the
machine port's pseudo-terminal pair.

    ascii_master.py PORT BAUD STEP [STEP ...]

The line is opened 8N1: a pseudo-terminal carries neither parity nor 7-bit
characters (it refuses those settings), so the unit's 7E1 and 8E1 pass as
they are. Each step prints one line, "none" when nothing came back:

    block A DATA       machine-maker block to address A (byte 0xB0 + A):
                       length and checksum added to DATA; the reply blocks,
                       split by their length fields, each "HEX:ok" or
                       "HEX:bad" (length or checksum wrong)
    badsum A DATA      the same with the checksum's low character changed
    blockraw HEX       the bytes as given; replies as for block
    line PAIRS         ASCII-hex line: LF, PAIRS, checksum, CR; the reply
                       lines, each "TEXT:ok" or "TEXT:bad" (framing or
                       checksum wrong), TEXT without LF and CR
    lineraw HEX        the bytes as given; replies as for line
    pause MS           waits

Requests go out in pieces of at most 32 bytes 20 ms apart, as a serial
line delivers them; a reply is read until the line has been quiet for
300 ms (1.5 s for the first byte).
"""
import sys
import time

import serial


def block(adresse, daten):
    laenge = len(daten) + 6
    b = bytes([0xB0 + adresse, 0x30 + (laenge >> 8), 0x30 + ((laenge >> 4) & 15), 0x30 + (laenge & 15)]) + daten
    return b + pruefsumme(b)


def pruefsumme(b):
    s = sum(b) & 0xFF
    return bytes([0x30 + (s >> 4), 0x30 + (s & 15)])


def bloecke(antwort):
    teile = []
    while antwort:
        if len(antwort) < 4:
            teile.append(antwort.hex() + ":bad")
            break
        laenge = ((antwort[1] & 15) << 8) | ((antwort[2] & 15) << 4) | (antwort[3] & 15)
        b, antwort = antwort[:laenge], antwort[laenge:]
        gut = laenge >= 6 and len(b) == laenge and b[-2:] == pruefsumme(b[:-2])
        teile.append(b.hex() + (":ok" if gut else ":bad"))
    return " ".join(teile)


def line(paare):
    summe = sum(bytes.fromhex(paare)) & 0xFF
    return b"\n" + paare.encode() + b"%02X" % ((0x100 - summe) & 0xFF) + b"\r"


def zeilen(antwort):
    teile = []
    for z in antwort.split(b"\r"):
        if not z:
            continue
        text = z.decode("ascii", "replace")
        gut = text.startswith("\n") and len(text) % 2 == 1
        if gut:
            try:
                gut = sum(bytes.fromhex(text[1:])) & 0xFF == 0 and text[1:] == text[1:].upper()
            except ValueError:
                gut = False
        teile.append(text.strip("\n") + (":ok" if gut else ":bad"))
    return " ".join(teile)


def main():
    port, baud, schritte = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    with serial.Serial(port, baud, timeout=1.5, inter_byte_timeout=0.3) as s:
        i = 0
        while i < len(schritte):
            was = schritte[i]
            if was == "pause":
                time.sleep(int(schritte[i + 1]) / 1000)
                i += 2
                continue
            if was in ("block", "badsum"):
                daten = block(int(schritte[i + 1]), schritte[i + 2].encode("latin-1"))
                if was == "badsum":
                    daten = daten[:-1] + bytes([0x30 + ((daten[-1] + 1) & 15)])
                i += 3
            else:
                daten = bytes.fromhex(schritte[i + 1]) if was.endswith("raw") else line(schritte[i + 1])
                i += 2
            s.reset_input_buffer()
            for k in range(0, len(daten), 32):
                if k:
                    time.sleep(0.02)
                s.write(daten[k:k + 32])
                s.flush()
            antwort = s.read(1024)
            if not antwort:
                print("none", flush=True)
            elif was.startswith("line"):
                print(zeilen(antwort), flush=True)
            else:
                print(bloecke(antwort), flush=True)


if __name__ == "__main__":
    main()
