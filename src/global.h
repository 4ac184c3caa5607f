#pragma once
// The global objects of the process, created once at start-up by the main
// window and never freed.

#include <QFont>

class QtMenue;
class TimingWindow;

// The two shared fonts ("DejaVu Sans", 20 pt, normal and bold). One object
// each, used only in the GUI thread: a user sets the pixel size it needs
// just before it draws or applies the font.
extern QFont *DejaVuSans;
extern QFont *DejaVuSansFett;

// The shared font (Fett: the bold one). The main window creates both; code
// that runs without it (tests, tools) gets them created here on first use.
// GUI thread only.
QFont &GemeinsameSchrift(bool Fett = false);

// The one screen factory.
extern QtMenue *MenuWorker;

// The invisible timing window (watchdog, serial sending).
extern TimingWindow *TimeWindow;
