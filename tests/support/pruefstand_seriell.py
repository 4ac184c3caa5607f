#!/usr/bin/python3
"""The serial side of the factory bench of the production test.

Holds a pseudo-terminal at ROOT/dev/ttymxc4 (machine port) and one at
ROOT/dev/ttymxc5 (distributor side of the IO bus), replacing links that are
there, and wires them as the bench does, by the routing line GPIO 8 of the
machine port (ROOT/sys/class/gpio/gpio8/value, missing = 0):

  from      GPIO 8   goes to
  ttymxc5   0        ttymxc4 (RS-485 between the two ports)
  ttymxc5   1        nowhere
  ttymxc4   0        ttymxc5 (RS-485) and back to ttymxc4 (RS-232 loop)
  ttymxc4   1        back to ttymxc4 (20 mA loop)

A string is what arrived on a port until 20 ms of quiet. Every string is
printed when it arrives, "<port> gpio8=<0|1> <text>", before it is passed
on. Modes: --stumm passes nothing on, --stumm-bei TEXT (repeatable) not
that string, --geteilt passes each string on in two pieces 30 ms apart.
Prints "bereit" once both links exist; SIGTERM removes them and ends it.
"""

import argparse
import os
import pty
import select
import signal
import sys
import time
import tty

RUHE_S = 0.02
PAUSE_GETEILT_S = 0.03


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--stumm", action="store_true")
    ap.add_argument("--stumm-bei", action="append", default=[])
    ap.add_argument("--geteilt", action="store_true")
    a = ap.parse_args()

    ports = {}
    links = []
    for name in ("ttymxc4", "ttymxc5"):
        master, slave = pty.openpty()
        tty.setraw(slave)
        link = os.path.join(a.root, "dev", name)
        os.makedirs(os.path.dirname(link), exist_ok=True)
        if os.path.islink(link) or os.path.exists(link):
            os.unlink(link)
        os.symlink(os.ttyname(slave), link)
        links.append(link)
        ports[name] = (master, slave)

    def ende(*_):
        for link in links:
            try:
                os.unlink(link)
            except OSError:
                pass
        sys.exit(0)

    signal.signal(signal.SIGTERM, ende)
    signal.signal(signal.SIGINT, ende)
    print("bereit", flush=True)

    gpio = os.path.join(a.root, "sys/class/gpio/gpio8/value")

    def routing():
        try:
            with open(gpio) as f:
                return "1" if f.read().strip() == "1" else "0"
        except OSError:
            return "0"

    def schreibe(ziele, daten):
        teile = [daten[: len(daten) // 2], daten[len(daten) // 2:]] if a.geteilt and len(daten) > 1 else [daten]
        for i, teil in enumerate(teile):
            if i:
                time.sleep(PAUSE_GETEILT_S)
            for z in ziele:
                os.write(ports[z][0], teil)

    puffer = {name: b"" for name in ports}
    zuletzt = {name: 0.0 for name in ports}
    master_von = {ports[name][0]: name for name in ports}
    while True:
        bereit, _, _ = select.select(list(master_von), [], [], 0.005)
        jetzt = time.monotonic()
        for fd in bereit:
            name = master_von[fd]
            try:
                puffer[name] += os.read(fd, 256)
            except OSError:
                continue
            zuletzt[name] = jetzt
        for name in ports:
            if not puffer[name] or jetzt - zuletzt[name] < RUHE_S:
                continue
            daten, puffer[name] = puffer[name], b""
            g = routing()
            text = daten.decode("latin-1")
            print("%s gpio8=%s %s" % (name, g, text), flush=True)
            if a.stumm or text in a.stumm_bei:
                continue
            if name == "ttymxc5":
                ziele = ["ttymxc4"] if g == "0" else []
            else:
                ziele = ["ttymxc5", "ttymxc4"] if g == "0" else ["ttymxc4"]
            schreibe(ziele, daten)


if __name__ == "__main__":
    main()
