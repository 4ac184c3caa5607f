#pragma once
// Labels of the distributor circuits and boards, named by the operator.
//
// Label file "public/UserTexte.bin" in the application directory: plain
// text in the platform's default encoding, one label per line, CR LF after
// each, 18 lines:
//
//   Line    Label of
//   1..16   circuit 1..16
//   17, 18  distributor board 1, 2
//
// Blanks around a label do not belong to it. An empty or missing line gives
// the default: the first line of T1329_KreisX (circuits) or T1330_WV_Board
// (boards), a blank and the number.
//
// Threads: loaded whole by the start-up thread, then published (Bezeichnung);
// afterwards read and changed only in the GUI thread.

#include <QString>
#include <QStringList>

#include <atomic>

class UserTexte {
public:
    static constexpr int ANZ_KREISE = 16;
    static constexpr int ANZ_BOARDS = 2;
    static constexpr int ANZ_TEXTE = ANZ_KREISE + ANZ_BOARDS;

    UserTexte() = default;

    // Fills the list from the label file; always ends with 18 entries.
    void LadeUserTexte();
    // Writes the list to the label file (creating the folder), then flushes
    // the file systems. True when the file could be opened.
    bool SaveBezeichnungToFlash();

    // Entries 0..15 name circuits 1..16, 16 and 17 boards 1 and 2.
    QStringList BezeichnungTextListe;
};

// The one instance, created and loaded by the start-up thread, then set
// here and never freed; null until then (the screens show no labels yet).
extern std::atomic<UserTexte *> Bezeichnung;
