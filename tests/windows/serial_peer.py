#!/usr/bin/env python3
"""The other end of a wine COM port for the Windows serial port tests.

serial_peer.py LINK: makes a pseudo-terminal, points LINK (a wine prefix's
dosdevices/comN) at it and echoes every byte that arrives. A byte 0xF0 in
what arrives hangs the line up, as a pulled cable does; 0.3 s later a new
pseudo-terminal takes the link's place, so later tests find the port again.
Ends when nothing has happened for ten minutes, or on SIGTERM.
"""
import os
import select
import sys
import time
import tty

HANG_UP = 0xF0
IDLE_LIMIT_S = 600


def open_line(link):
    master, slave = os.openpty()
    tty.setraw(master)
    tty.setraw(slave)
    temporary = link + ".new"
    if os.path.lexists(temporary):
        os.unlink(temporary)
    os.symlink(os.ttyname(slave), temporary)
    os.replace(temporary, link)
    return master, slave


def main():
    link = sys.argv[1]
    master, slave = open_line(link)
    print("ready", flush=True)
    while True:
        ready, _, _ = select.select([master], [], [], IDLE_LIMIT_S)
        if not ready:
            return
        try:
            data = os.read(master, 4096)
        except OSError:
            continue
        if HANG_UP in data:
            os.close(master)
            os.close(slave)
            time.sleep(0.3)
            master, slave = open_line(link)
            continue
        os.write(master, data)


if __name__ == "__main__":
    main()
