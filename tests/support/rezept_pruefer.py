#!/usr/bin/env python3
"""Independent check of a mould recipe file (*.wzg).

  rezept_pruefer.py RECIPE.WZG TABLE.JSON

TABLE.JSON: {"main": [[index, earom_adr], ...],          rows in order
             "distributor": [[index, earom_adr, general], ...] or null}
With "distributor" null the file must end in "Ende"; otherwise the
distributor block must follow. Checks line 1 (UTF-8, no control
characters), line 2 (a decimal time stamp), every record line's form, its
CRC-16/MODBUS check field over the characters in front of it, the running
line numbers, the parameter index and address of each row against the
table, the zones (0, or 0..15 for a per-circuit row), the markers and their
line ends, and that nothing follows the last marker. Prints
"main=N distributor=M" and exits 0, or prints the faults and exits 1.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crc16 import pruef_feld  # noqa: E402

NUM4 = rb'(-\d{3}|\d{4})'
MAIN = re.compile(rb'^(\d{4}):' + NUM4 + rb':(\d{4}):(-\d{5}|\d{6}):' + NUM4 + rb'$')
DIST = re.compile(rb'^(\d{4}):(\d{4}):' + NUM4 + rb':(\d{4}):(-\d{5}|\d{6}):' + NUM4 + rb'$')


def main():
    path, table_path = sys.argv[1:3]
    data = open(path, 'rb').read()
    table = json.load(open(table_path))
    faults = []

    def take_line():
        nonlocal data
        i = data.find(b'\r\n')
        if i < 0:
            line, data = data, b''
            return line, False
        line, data = data[:i], data[i + 2:]
        return line, True

    line1, ok1 = take_line()
    try:
        text = line1.decode('utf-8')
        if any(ord(ch) < 32 or ord(ch) == 127 for ch in text):
            faults.append('line 1 holds a control character')
    except UnicodeDecodeError:
        faults.append('line 1 is not UTF-8')
    line2, ok2 = take_line()
    if not (ok1 and ok2 and re.fullmatch(rb'\d{13}', line2)):
        faults.append('line 2 is no time stamp: %r' % line2)

    number = 0
    for index, addr in table['main']:
        line, ended = take_line()
        m = MAIN.match(line)
        if not m or not ended:
            faults.append('main line %d: form %r' % (number, line))
            number += 1
            continue
        n, a, i, value, field = (int(g) for g in m.groups())
        if n != number:
            faults.append('main line %d numbered %d' % (number, n))
        if m.group(5).decode() != pruef_feld(line[:22]):
            faults.append('main line %d: check field %s' % (number, m.group(5).decode()))
        if i != index or a != addr:
            faults.append('main line %d: %d/%d, table %d/%d' % (number, a, i, addr, index))
        number += 1
    main_lines = number

    dist = table.get('distributor')
    if dist is None:
        if data != b'Ende':
            faults.append('end of the file is %r, not "Ende"' % data[:40])
    else:
        head = b'Ende\r\nWQX_Parameters\r\n'
        if not data.startswith(head):
            faults.append('no "Ende" CR LF "WQX_Parameters" CR LF: %r' % data[:40])
        data = data[len(head):]
        for index, addr, general in dist:
            for zone in range(1 if general else 16):
                line, ended = take_line()
                m = DIST.match(line)
                if not m or not ended:
                    faults.append('distributor line %d: form %r' % (number, line))
                    number += 1
                    continue
                n, z, a, i, value, field = (int(g) for g in m.groups())
                if n != number:
                    faults.append('distributor line %d numbered %d' % (number, n))
                if m.group(6).decode() != pruef_feld(line[:27]):
                    faults.append('distributor line %d: check field' % number)
                if z != zone or i != index or a != addr:
                    faults.append('distributor line %d: zone %d %d/%d, table zone %d %d/%d'
                                  % (number, z, a, i, zone, addr, index))
                number += 1
        if data != b'EndeWV':
            faults.append('end of the file is %r, not "EndeWV"' % data[:40])

    if faults:
        print('\n'.join(faults[:20]))
        return 1
    print('main=%d distributor=%d' % (main_lines, number - main_lines))
    return 0


if __name__ == '__main__':
    sys.exit(main())
