#!/usr/bin/env python3
"""Independent check of a set-point program file ("*.prog").

    programm_pruefer.py FILE GRAD_C_F

Checks the layout (description, step count line, ten step lines with their
slot numbers, "EndeProgramm" without a line end, CR LF everywhere else),
every check field (CRC-16/MODBUS computed bit by bit in crc16.py, low
byte as a signed number, "%04d:") and, for each step in use, the conversions of the
start and end value from the unit GRAD_C_F (0 degC, 1 degF, 2 tenths of
degC) into degC, degF and tenths; spare slots must read 32, 32, 1, 0, 0,
32, 32, 0, 0. Prints one line per step in use, "step i: v_start v_end
minutes | degC degC | degF degF | tenths tenths", then "ok"; on the first
fault prints it and exits with 1.
"""
import sys

from crc16 import pruef_feld


def feld(satz: bytes) -> bytes:
    """The check field of a program line: "%04d:"."""
    return (pruef_feld(satz) + ":").encode()


def tdiv(a: int, b: int) -> int:
    """Integer division truncating toward zero, as the unit's C++ does."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def einheiten(v: int, grad_c_f: int):
    if grad_c_f == 1:
        return tdiv(5 * (v - 32), 9), v, tdiv(50 * (v - 32), 9)
    if grad_c_f == 2:
        return tdiv(v + 5, 10), tdiv(18 * v + 50, 100) + 32, v
    return v, tdiv(18 * v + 5, 10) + 32, 10 * v


def fehler(text: str):
    print("FAULT: " + text)
    sys.exit(1)


def main():
    if len(sys.argv) != 3:
        fehler("usage: programm_pruefer.py FILE GRAD_C_F")
    inhalt = open(sys.argv[1], "rb").read()
    grad_c_f = int(sys.argv[2])
    if not inhalt.endswith(b"EndeProgramm") or inhalt.endswith(b"\r\nEndeProgramm\r\n"):
        fehler("file does not end with EndeProgramm without a line end")
    zeilen = inhalt.split(b"\r\n")
    if len(zeilen) != 13:
        fehler("expected 13 lines, found %d" % len(zeilen))
    if any(b"\n" in z or b"\r" in z for z in zeilen):
        fehler("a line end other than CR LF")
    zeilen[0].decode("utf-8")

    z2 = zeilen[1]
    if len(z2) != 13 or z2[8:] != feld(z2[:8]):
        fehler("line 2 %r: check field" % z2)
    schritte = int(z2[0:2])
    if not 0 <= schritte <= 10:
        fehler("step count %d" % schritte)

    for i in range(10):
        z = zeilen[2 + i]
        if len(z) != 53:
            fehler("step line %d has %d characters" % (i, len(z)))
        satz, pruef = z[:48], z[48:]
        if pruef != feld(satz):
            fehler("step line %d: check field %r, expected %r" % (i, pruef, feld(satz)))
        f = [int(x) for x in satz.decode("ascii").split(":")[:10]]
        if f[0] != i:
            fehler("step line %d carries slot %d" % (i, f[0]))
        if i >= schritte:
            if f[1:] != [32, 32, 1, 0, 0, 32, 32, 0, 0]:
                fehler("spare slot %d: %r" % (i, f))
            continue
        start, ende, dauer = f[1], f[2], f[3]
        for name, v, idx in (("start", start, (4, 6, 8)), ("end", ende, (5, 7, 9))):
            erwartet = einheiten(v, grad_c_f)
            gefunden = (f[idx[0]], f[idx[1]], f[idx[2]])
            if gefunden != erwartet:
                fehler("step %d %s %d: %r, expected %r" % (i, name, v, gefunden, erwartet))
        print("step %d: %d %d %d | %d %d | %d %d | %d %d" % (i, start, ende, dauer, f[4], f[5], f[6], f[7], f[8], f[9]))
    print("ok")


if __name__ == "__main__":
    main()
