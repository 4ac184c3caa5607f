#pragma once
// The red status message window of the home and distributor pages: the
// most important status message (CheckForMeldung) blinks with blink_flag,
// shown in the light phase and hidden in the dark one. The window is
// changed only when the message or, while there is one, the phase changed
// since the last refresh. Every text it can show is fetched from the
// language file when it is made, never on a refresh. GUI thread only.

#include "Application/Regler/Def.h"
#include "eDFTexte.h"

#include <QHash>
#include <QRect>
#include <QString>

class ButtonSimple;
class QWidget;

class StatusMeldung {
public:
    // Makes the window at ORT on SCREEN (red, 20 px text, all corners
    // rounded, hidden); its texts as the language layer gives them with
    // MODUS (DF_ERSTE_ZEILE, DF_ZEILEN_BLANK).
    StatusMeldung(QWidget *screen, const QRect &ort, T_INTEGER32 modus);

    // One refresh.
    void Setze();

    ButtonSimple *MeldungFenster;
    eDFTexte Meldungstext = T001_Leertext;
    int MeldungstextAlt = -1; // -1: not drawn yet
    bool blink_flagAlt = false;

private:
    QHash<int, QString> Texte;
};
