/*
 * Starts a delayed check of the distributor boards once the navigation bar exists, and holds the
 * current zone number in an atomic.
 */
#include "Application/Platzhalter.h"

#include "Application/Regler/Parameter.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WasserVerteilerAbgleich.h"

#include <QTimer>

AnzeigeNaviLeiste::AnzeigeNaviLeiste(QWidget *parent) : QDialog(parent)
{
    QTimer::singleShot(5000, this, &AnzeigeNaviLeiste::CheckWV);
}

void AnzeigeNaviLeiste::CheckWV()
{
    // Each question the check raises becomes an operator dialog; only the answer 1 counts as
    // agreement.
    PruefeVerteilerBoards([](eDFTexte text, eDFTexte links, eDFTexte rechts, const QString &zusatz) {
        return CreateFrage(text, links, rechts, false, zusatz) == 1;
    });
}

namespace {
std::atomic<int> AktZone{0};
}
void SetAktZone(int zone) { AktZone = zone; }
int GetAktZone() { return AktZone; }
