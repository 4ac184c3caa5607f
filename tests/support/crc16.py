"""CRC-16/MODBUS of the test peers and file checkers, computed bit by bit
(reflected polynomial 0xA001, start 0xFFFF), independent of the unit's
table code; and the check field of the unit's record files."""


def crc16(data) -> int:
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def pruef_feld(satz: bytes) -> str:
    """The check field behind a record text: the CRC's low byte as a
    signed number, "%04d"."""
    low = crc16(satz) & 0xFF
    return "%04d" % (low - 256 if low >= 128 else low)
