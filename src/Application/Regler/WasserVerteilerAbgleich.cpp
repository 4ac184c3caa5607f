/*
 * Takes the configured distributor boards in turn, board 1 before board 2, and puts each finding
 * to the operator through the callback handed in. For a present board the order is catch-up call,
 * pairing or contents, then set-point limit; a missing board gets a message and nothing more.
 * Whether board 1 was missing is remembered, because the service parts can only be compared with
 * both boards there. Messages, questions and answers go to the log.
 */
#include "Application/Regler/WasserVerteilerAbgleich.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/Log.h"

namespace {

QString IndexText(int index) { return QStringLiteral("\n1. Index: %1").arg(index); }

// The left key is hidden and OK is the only answer, so the callback's result is dropped.
void Meldung(const WVFrage &frage, eDFTexte text, const QString &zusatz)
{
    LogS(QStringLiteral("Verteiler-Abgleich: Meldung %1").arg(int(text)));
    frage(text, T001_Leertext, T114_DIALOG_OK, zusatz);
}

bool Ja(const WVFrage &frage, eDFTexte text, const QString &zusatz)
{
    LogS(QStringLiteral("Verteiler-Abgleich: Frage %1").arg(int(text)));
    const bool ja = frage(text, T113_DIALOG_NEIN, T112_DIALOG_JA, zusatz);
    LogS(QStringLiteral("Verteiler-Abgleich: Antwort %1").arg(ja ? QStringLiteral("ja") : QStringLiteral("nein")));
    return ja;
}

// The unit's set-point limit may not lie above the board's highest
// temperature; lowered in RAM only, so the stored limit stays and the
// check runs again at the next start.
void PruefeSollwertGrenze(const WVFrage &frage, eDFTexte text)
{
    const T_INTEGER32 tempMax = para(TEMP_MAX);
    // Equal values pass: a limit of 1600 with TEMP_MAX 1600 returns here, a limit of 1601 is
    // reported and lowered.
    if (tempMax >= para(OBERE_GRENZE_SOLLWERT))
        return;
    QString wert;
    CreateZahlenString(tempMax, rz[0].mb_exp.load(), wert, TEMP_MAX, true, TRUE);
    Meldung(frage, text, wert);
    bFkt_SollwertGrenzeAufVerteilerSenken();
}

} // namespace

bool IstWVBoardAbwesend(int board)
{
    const bool alarm = AlVarWV[AL_WV_BOARD][board + 1].AlarmGesetzt.load() != 0;
    const bool lesen = (board == 0 ? bLeseStatusWV1 : bLeseStatusWV2).load();
    // Logged only when the unfinished read alone makes the board count as missing, not when the
    // board alarm already explains it.
    if (lesen && !alarm)
        LogS(QStringLiteral("WV%1 Eeprom nicht vollstaendig gelesen, kein Vergleich").arg(board + 1));
    return alarm || lesen;
}

void PruefeVerteilerBoards(const WVFrage &frage)
{
    // The destructor writes the closing log line on every return path, including the early ones
    // for board 2.
    struct Ende {
        ~Ende() { LogS(QStringLiteral("Verteiler-Abgleich beendet")); }
    } ende;
    int index = 0;
    // Starts as true so that a unit without a configured board 1 also skips the service comparison
    // further down.
    bool fehlt1 = true;
    if (konf(KONF_VERTEILER_1)) {
        fehlt1 = IstWVBoardAbwesend(0);
        if (fehlt1) {
            Meldung(frage, T1397_H995_HILFE_WVBoardFehlt, QStringLiteral(" WV1"));
        } else {
            vFkt_VerteilerAusstehendeNachholen(0);
            if (!IstWV1Bekannt()) {
                if (Ja(frage, T1420_WV1NichtErkanntTransferWV1ToQVM, QStringLiteral("WV1")))
                    CopyWV1toQVM();
            } else {
                // The comparison must stay on the left of the &&: it runs first, so the question
                // shows the index it found, and equal contents ask nothing.
                if (!IstInhaltWV1IdentischMitQVM(index)
                    && Ja(frage, T1423_SollDerInhaltWV1toQVMkopiertWerden, IndexText(index)))
                    CopyWV1toQVM();
            }
            // Reached after either branch and after a "no" as well, since the limit must fit the
            // board even when nothing is copied.
            PruefeSollwertGrenze(frage, T1433_DIALOG_IntSPzuGrossReduziertAufWV1_SP);
        }
    }
    if (!konf(KONF_VERTEILER_2))
        return;
    if (IstWVBoardAbwesend(1)) {
        Meldung(frage, T1397_H995_HILFE_WVBoardFehlt, QStringLiteral(" WV2"));
        return;
    }
    vFkt_VerteilerAusstehendeNachholen(1);
    if (!IstWV2Bekannt()) {
        if (Ja(frage, T1421_WV2NichtErkanntTransferWV2ToQVM, QStringLiteral("WV2")))
            CopyWV2toQVM();
    } else {
        if (!IstInhaltWV2IdentischMitQVM(index) && Ja(frage, T1426_SollDerInhaltWV2toQVMkopiertWerden, IndexText(index)))
            CopyWV2toQVM();
        if (!fehlt1 && !IstServicInhaltWV2IdentischMitWV1(index))
            Meldung(frage, T1424_WV1WV2ServiceInhaltUngleich, IndexText(index));
    }
    PruefeSollwertGrenze(frage, T1434_DIALOG_IntSPzuGrossReduziertAufWV2_SP);
}
