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

// Registers the program's own fonts from its resources (":fonts/Deja",
// ":fonts/DejaFett", ":fonts/unifont") once, so that every text is drawn in
// them whatever the system has installed. True when all three loaded; a
// missing one is logged. GUI thread; later calls only repeat the result.
bool bFkt_SchriftenLaden();

// The one screen factory.
extern QtMenue *MenuWorker;

// The invisible timing window (watchdog, serial sending).
extern TimingWindow *TimeWindow;
