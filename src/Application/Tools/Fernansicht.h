#pragma once
// The remote view: "x11vnc" serving the frame buffer to VNC viewers, so that
// a service technician sees and operates the unit's screen from afar.
//
// Start (program and arguments, no shell):
//   x11vnc -rmflag /home/root/vncstatus -bg -forever -rfbport 5900 -noipv6
//          -clip 800x480+0+0 -rawfb /dev/fb0 -skip_lockkeys
//          -pipeinput UINPUT:direct_abs=/dev/input/event0
//          -passwdfile rm:/run/zrp2-vnc.XXXXXX
// The server creates the flag file "/home/root/vncstatus" and removes it when
// it ends, so the flag file says whether the view runs. The password (four
// digits, leading zeros) never appears in a command line or a log: it goes
// to the server in a file that only its owner may read (mode 0600, created
// so), which the server removes once it has read it ("rm:"); should the
// start fail, the unit removes it itself.
// Stop: "killall -9 x11vnc", then the flag file is removed.
//
// Threads: the parameter writer's thread; the commands run off the GUI
// thread, each with a time limit of FERNANSICHT_ZEITLIMIT_MS.

#include "Application/Regler/Def.h"

#include <QString>

constexpr int FERNANSICHT_ZEITLIMIT_MS = 30000;
constexpr const char *VNC_FLAGDATEI = "/home/root/vncstatus";

// True while the flag file can be opened for reading (the view runs).
bool bFkt_FernansichtLaeuft();

// Starts the server with PASSWORT (0..9999). False when the password file
// could not be made (nothing is started then).
bool bFkt_FernansichtStarten(T_INTEGER16 passwort);

// Stops the server and removes the flag file.
void vFkt_FernansichtStoppen();
