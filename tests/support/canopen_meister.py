"""What the tests' CANopen masters share: step reports, waiting for frames
with a deadline, and an SDO client (expedited and segmented upload,
expedited download) for one node, over a python-can bus."""

import struct
import time

import can

fehler = 0


def melde(ok, schritt, detail=""):
    """Prints "OK <step> <detail>" or "FAIL <step> <detail>"; counts failures."""
    global fehler
    if not ok:
        fehler += 1
    print(("OK " if ok else "FAIL ") + schritt + " " + str(detail), flush=True)


def empfange(bus, frist):
    """Every frame received within FRIST seconds, as it arrives."""
    ende = time.monotonic() + frist
    while True:
        rest = ende - time.monotonic()
        if rest <= 0:
            return
        m = bus.recv(timeout=rest)
        if m is not None:
            yield m


def warte(bus, pred, frist):
    """The first frame PRED accepts within FRIST seconds, or None."""
    return next((m for m in empfange(bus, frist) if pred(m)), None)


def sammle(bus, pred, dauer):
    """Every frame PRED accepts within DAUER seconds."""
    return [m for m in empfange(bus, dauer) if pred(m)]


def ist(cob, daten=None):
    return lambda m: m.arbitration_id == cob and (daten is None or list(m.data) == daten)


def sende(bus, cob, daten):
    bus.send(can.Message(arbitration_id=cob, data=bytes(daten), is_extended_id=False))


class Sdo:
    """SDO client of node NODE; it waits FRIST seconds for each answer.
    Frames of other objects that arrive while it waits for an answer are
    kept in `uebergangen` (the newest 200)."""

    def __init__(self, bus, node, frist=2.0):
        self.bus = bus
        self.node = node
        self.frist = frist
        self.uebergangen = []

    def anfrage(self, daten):
        sende(self.bus, 0x600 + self.node, daten)
        antwort = 0x580 + self.node

        def pruefe(m):
            if m.arbitration_id == antwort:
                return True
            self.uebergangen = self.uebergangen[-199:] + [m]
            return False
        return warte(self.bus, pruefe, self.frist)

    def lesen(self, index, sub):
        """Value bytes, the abort code as an int, or None without answer."""
        a = self.anfrage([0x40, index & 0xFF, index >> 8, sub, 0, 0, 0, 0])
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
            a = self.anfrage([0x60 | toggle << 4, 0, 0, 0, 0, 0, 0, 0])
            if a is None:
                return None
            d = list(a.data)
            if d[0] == 0x80:
                return struct.unpack("<I", bytes(d[4:8]))[0]
            wert += bytes(d[1:1 + 7 - ((d[0] >> 1) & 7)])
            toggle ^= 1
            if d[0] & 1:
                return wert if len(wert) == groesse else None

    def schreiben(self, index, sub, wert):
        """0 or the abort code (expedited, size indicated; 1 to 4 bytes)."""
        d = [0x23 | (4 - len(wert)) << 2, index & 0xFF, index >> 8, sub] + list(wert) + [0] * (4 - len(wert))
        a = self.anfrage(d)
        if a is None:
            return None
        d = list(a.data)
        return struct.unpack("<I", bytes(d[4:8]))[0] if d[0] == 0x80 else 0
