#!/usr/bin/python3
"""A serial line at its own pace between a master and the unit, for the
end-to-end tests: a pseudo-terminal hands a master's frame over at once,
a UART one character after the other.

    takt_leitung.py LINK BAUD PID AFTER HOLD_MS

Opens two pseudo-terminal pairs: the unit's, whose unit side it links at
LINK (the machine port "ttymxc4" of the unit's root, which the unit opens
once it is there), and the master's, the path of whose master side it
prints as its first line. Bytes the master writes go on to the unit one
character time apart (10 bits at BAUD), written straight into the unit's
pseudo-terminal; what comes back goes to the master at once. In every frame
(bytes after 20 ms of quiet), once AFTER of its bytes have gone on, the
process PID is stopped (SIGSTOP) for HOLD_MS while the line goes on, as a
busy machine holds the unit; PID 0 stops nothing.

The line times each write, so it knows the gaps it really had: once a frame
is followed by 20 ms of quiet it prints one line

    frame BYTES LONGEST_GAP_US

(the largest time between two of its bytes as they were written), and for
each piece of the unit's answer "reply BYTES US" (the time since the last
byte it wrote to the unit). Ends when its standard input closes.
"""
import os
import select
import signal
import sys
import threading
import time
import tty


def main():
    link, baud, pid, nach, halt_ms = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), \
        int(sys.argv[5])
    zeichen = 10.0 / baud
    einheit, einheit_ende = os.openpty()
    tty.setraw(einheit_ende)
    meister, meister_ende = os.openpty()
    tty.setraw(meister)
    tty.setraw(meister_ende)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(os.ttyname(einheit_ende), link)
    print(os.ttyname(meister_ende), flush=True)
    try:
        # The pace must not depend on the machine's load.
        os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(20))
    except (OSError, AttributeError):
        pass
    ausgabe = threading.Lock()
    zuletzt = [0.0]

    def zurueck():
        while True:
            try:
                daten = os.read(einheit, 512)
            except OSError:  # the unit's side closed for a moment
                time.sleep(0.01)
                continue
            if not daten:
                return
            os.write(meister, daten)
            with ausgabe:
                print("reply %d %d" % (len(daten), int((time.monotonic() - zuletzt[0]) * 1e6)), flush=True)

    def melden(bytes_, luecke):
        with ausgabe:
            print("frame %d %d" % (bytes_, int(luecke * 1e6)), flush=True)

    def hin():
        letztes = 0.0
        im_rahmen = 0
        luecke = 0.0
        frist = time.monotonic()
        while True:
            if not select.select([meister], [], [], 0.02)[0]:
                # 20 ms of quiet: the frame is over.
                if im_rahmen:
                    melden(im_rahmen, luecke)
                    im_rahmen = 0
                continue
            daten = os.read(meister, 512)
            if not daten:
                return
            for b in daten:
                jetzt = time.monotonic()
                if jetzt - letztes > 0.02:
                    if im_rahmen:
                        melden(im_rahmen, luecke)
                    im_rahmen = 0
                    luecke = 0.0
                    frist = jetzt
                os.write(einheit, bytes([b]))
                geschrieben = time.monotonic()
                if im_rahmen:
                    luecke = max(luecke, geschrieben - letztes)
                letztes = geschrieben
                zuletzt[0] = geschrieben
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
