#!/usr/bin/env python3
"""Independent check of a parameter-set file "LogPara.bin" against the
unit's two EEPROM images.

  logpara_pruefer.py LOGPARA.BIN MAIN_EEPROM EXT_EEPROM PER_ZONE_INDEXES

PER_ZONE_INDEXES: comma-separated parameter indexes stored per zone (all
others are general). With "-" for both EEPROM images only the file itself is
checked. Checks the header, the 28-byte records (fixed fields,
CRC-16/MODBUS check field over the first 22 bytes, line numbers 1, 2, ...),
the trailer, and that every value equals the stored triple (value, copy,
complement) of its parameter and zone. Prints "records=N" and exits 0, or
prints the faults and exits 1.
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from verteiler_board import crc16 as crc16_modbus  # noqa: E402  (the IO bus's CRC-16/MODBUS)

RECORD = re.compile(rb'^(\d{4}):(-\d{3}|\d{4}):(\d{4}):(-\d{5}|\d{6}):(-\d{3}|\d{4})\r\n$')


def check_field(text):
    low = crc16_modbus(text) & 0xFF
    return b'%04d' % (low - 256 if low >= 128 else low)


def words(path):
    with open(path, 'rb') as f:
        data = f.read()
    return struct.unpack('<%dH' % (len(data) // 2), data[:len(data) // 2 * 2])


def main():
    path, main_path, ext_path, per_zone = sys.argv[1:5]
    per_zone = {int(x) for x in per_zone.split(',') if x}
    data = open(path, 'rb').read()
    with_eeprom = main_path != '-'
    main_words, ext_words = (words(main_path), words(ext_path)) if with_eeprom else ((), ())
    faults = []
    if not data.startswith(b'LogPara.bin\r\n'):
        faults.append('header')
    if not data.endswith(b'LogPara.bin') or (len(data) - 13 - 11) % 28 != 0:
        faults.append('trailer or length')
    body = data[13:-11]
    count = len(body) // 28
    previous = None
    zone = 0
    for n in range(count):
        rec = body[28 * n:28 * n + 28]
        m = RECORD.match(rec)
        if not m:
            faults.append('record %d: form %r' % (n + 1, rec))
            continue
        line, addr, index, value, field = (int(g) for g in m.groups())
        if line != n + 1:
            faults.append('record %d: line number %d' % (n + 1, line))
        if m.group(5) != check_field(rec[:22]):
            faults.append('record %d: check field %s' % (n + 1, m.group(5)))
        if not -32768 <= value <= 32767:
            faults.append('record %d: value %d' % (n + 1, value))
        if n == 0:
            if addr != 0 or index != 0:
                faults.append('record 1 names %d/%d' % (addr, index))
            continue
        zone = zone + 1 if previous == (addr, index) else 0
        previous = (addr, index)
        if not with_eeprom:
            continue
        if index in per_zone:
            where, w = ext_words, 1200 + 375 * zone + 3 * (addr - 1000)
        elif addr > 1000:
            where, w = ext_words, 3 * (addr - 1000)
        else:
            where, w = main_words, 3 * addr
        if w + 2 >= len(where):
            faults.append('record %d: address %d outside the EEPROM' % (n + 1, addr))
            continue
        v, c, k = where[w], where[w + 1], where[w + 2]
        if c != v or k != (~v & 0xFFFF):
            faults.append('record %d: damaged triple %04x %04x %04x' % (n + 1, v, c, k))
        if (v - 65536 if v >= 32768 else v) != value:
            faults.append('record %d: index %d zone %d value %d, stored %d' % (n + 1, index, zone, value, v))
    if faults:
        print('\n'.join(faults[:20]))
        return 1
    print('records=%d' % count)
    return 0


if __name__ == '__main__':
    sys.exit(main())
