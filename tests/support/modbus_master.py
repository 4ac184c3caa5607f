#!/usr/bin/python3
"""A Modbus RTU master for the end-to-end tests: pymodbus (and pyserial for
raw frames) on the master side of the machine port's pseudo-terminal pair.

    modbus_master.py PORT SLAVE STEP [STEP ...]

Each step prints one line:
    read S N          values "v1 v2 ...", or "exception C", or "none"
    write S V [V...]  FC 16: "ok", "exception C" or "none"
    diag HEX4         FC 8 sub-function 0: the echoed data as 4 hex digits
    broadcast S V     FC 6 to address 0: "sent" (nothing is awaited)
    slaveid           FC 17 report slave id: "exception C", "ok" or "none"
    deviceid          FC 43 read device identification (basic): the same
    maskwrite R A O   FC 22 mask write register: the same
    raw HEX           the bytes as given, CRC appended: the reply in hex or "none"
    rawnocrc HEX      the bytes as given: the reply in hex or "none"
    pause MS          waits (the slave takes a frame only after a quiet line)

9600 baud 8N1; one second time-out; steps are 60 ms apart.
"""
import sys
import time

import serial
from pymodbus.client import ModbusSerialClient
from pymodbus.mei_message import ReadDeviceInformationRequest
from pymodbus.other_message import ReportSlaveIdRequest
from pymodbus.pdu import ExceptionResponse


def crc16(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return bytes([crc & 0xFF, crc >> 8])


def ergebnis(antwort):
    if antwort is None or not hasattr(antwort, "function_code"):
        return "none"
    if isinstance(antwort, ExceptionResponse) or antwort.function_code & 0x80:
        return "exception %d" % antwort.exception_code
    return None


def raw(port, daten):
    with serial.Serial(port, 9600, bytesize=8, parity="N", stopbits=1, timeout=0.3) as s:
        s.reset_input_buffer()
        s.write(daten)
        antwort = s.read(256)
    return antwort.hex() if antwort else "none"


def main():
    port, slave, schritte = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    client = ModbusSerialClient(port=port, baudrate=9600, bytesize=8, parity="N", stopbits=1,
                                timeout=1, retries=0, broadcast_enable=True)
    client.connect()
    i = 0
    while i < len(schritte):
        was = schritte[i]
        time.sleep(0.06)
        if was == "read":
            s, n = int(schritte[i + 1]), int(schritte[i + 2])
            i += 3
            try:
                r = client.read_holding_registers(s, n, slave=slave)
                print(ergebnis(r) or " ".join(str(v) for v in r.registers))
            except Exception:  # no reply within the time-out
                print("none")
        elif was == "write":
            s = int(schritte[i + 1])
            werte = []
            i += 2
            while i < len(schritte) and schritte[i].isdigit():
                werte.append(int(schritte[i]))
                i += 1
            try:
                print(ergebnis(client.write_registers(s, werte, slave=slave)) or "ok")
            except Exception:
                print("none")
        elif was == "diag":
            daten = int(schritte[i + 1], 16)
            i += 2
            try:
                r = client.diag_query_data(msg=daten, slave=slave)
                print(ergebnis(r) or "%04x" % r.message[0])
            except Exception:
                print("none")
        elif was in ("slaveid", "deviceid"):
            i += 1
            anfrage = ReportSlaveIdRequest(unit=slave) if was == "slaveid" else \
                ReadDeviceInformationRequest(read_code=1, object_id=0, unit=slave)
            try:
                print(ergebnis(client.execute(anfrage)) or "ok")
            except Exception:
                print("none")
        elif was == "maskwrite":
            r, und, oder = (int(x) for x in schritte[i + 1:i + 4])
            i += 4
            try:
                print(ergebnis(client.mask_write_register(r, und, oder, unit=slave)) or "ok")
            except Exception:
                print("none")
        elif was == "broadcast":
            s, v = int(schritte[i + 1]), int(schritte[i + 2])
            i += 3
            client.write_register(s, v, slave=0)
            print("sent")
        elif was in ("raw", "rawnocrc"):
            daten = bytes.fromhex(schritte[i + 1])
            i += 2
            client.close()
            print(raw(port, daten + (crc16(daten) if was == "raw" else b"")))
            client.connect()
        elif was == "pause":
            time.sleep(int(schritte[i + 1]) / 1000.0)
            i += 2
        else:
            sys.exit("unknown step " + was)
        sys.stdout.flush()
    client.close()


if __name__ == "__main__":
    main()
