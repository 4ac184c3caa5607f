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
// (boards), a blank and the number. A default is the unit's, not the
// operator's: it follows the language (Text), and it is saved as an empty
// line, so that it is a default again at the next start, in the language
// of then.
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
    // the file systems. An entry that still holds its default is written as
    // an empty line. True when the file could be opened.
    bool SaveBezeichnungToFlash();

    // Label N (0..17) as the screens show it; an entry that still holds its
    // default first takes the default of the language selected now (so does
    // the list). Empty for N outside the list.
    QString Text(int n);

    // Entries 0..15 name circuits 1..16, 16 and 17 boards 1 and 2. The
    // caller may change an entry and then save.
    QStringList BezeichnungTextListe;

private:
    bool IstVorgabe(int n) const;
    void FolgeSprache();

    // The default each entry was given ("" where the file named it) and
    // the words they were made with.
    QStringList vorgaben_;
    QString kreisWort_, boardWort_;
};

// The one instance, created and loaded by the start-up thread, then set
// here and never freed; null until then (the screens show no labels yet).
extern std::atomic<UserTexte *> Bezeichnung;
