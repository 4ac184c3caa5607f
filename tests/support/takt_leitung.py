#!/usr/bin/python3
"""A serial line at its own pace between a master and the unit, for the
end-to-end tests: a pseudo-terminal hands a master's frame over at once,
a UART one character after the other.

    takt_leitung.py LINE BAUD PID AFTER HOLD_MS

Opens a pseudo-terminal pair for the master and prints the path of the
master's end as its first line. Bytes the master writes go on to LINE (the
master end of the unit's machine port) one character time apart (10 bits at
BAUD); what comes back from LINE goes to the master at once. In every frame
(bytes after 20 ms of quiet), once AFTER of its bytes have gone on, the
process PID is stopped (SIGSTOP) for HOLD_MS while the line goes on, as a
busy machine holds the unit; PID 0 stops nothing. Ends when its standard
input closes.
"""
import os
import signal
import sys
import threading
import time
import tty


def main():
    leitung, baud, pid, nach, halt_ms = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), \
        int(sys.argv[5])
    zeichen = 10.0 / baud
    meister, meister_ende = os.openpty()
    tty.setraw(meister)
    tty.setraw(meister_ende)
    einheit = os.open(leitung, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(einheit)
    print(os.ttyname(meister_ende), flush=True)
    try:
        # The pace must not depend on the machine's load.
        os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(20))
    except (OSError, AttributeError):
        pass

    def zurueck():
        while True:
            daten = os.read(einheit, 512)
            if not daten:
                return
            os.write(meister, daten)

    def hin():
        letztes = 0.0
        im_rahmen = 0
        frist = time.monotonic()
        while True:
            daten = os.read(meister, 512)
            if not daten:
                return
            for b in daten:
                jetzt = time.monotonic()
                if jetzt - letztes > 0.02:
                    im_rahmen = 0
                    frist = jetzt
                os.write(einheit, bytes([b]))
                letztes = time.monotonic()
                im_rahmen += 1
                if pid and im_rahmen == nach:
                    os.kill(pid, signal.SIGSTOP)
                    threading.Timer(halt_ms / 1000.0, os.kill, (pid, signal.SIGCONT)).start()
                frist += zeichen
                warte = frist - time.monotonic()
                if warte > 0:
                    time.sleep(warte)

    for arbeit in (zurueck, hin):
        threading.Thread(target=arbeit, daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
