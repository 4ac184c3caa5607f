// The walk over the parameter-set menus (see USB_SatzMenues.h).

#include "Application/Regler/USB_SatzMenues.h"

#include "Application/Regler/Drstruct.h"

namespace {

bool istVerteilerParameter(eParameterTabelle index)
{
    // Either bit is enough, so a row for distributor 2 also drops out of the unit pass, and
    // without distributor 1 configured it is visited in neither pass.
    return (dr_parameter[index].status_betriebsart & (KONF_VERTEILER_1 | KONF_VERTEILER_2)) != 0;
}

void durchlaufe(const sMenu *const *menues, int anzahl, bool verteiler,
                const std::function<void(const sSatzEintrag &)> &besuche)
{
    for (int m = 0; m < anzahl; ++m) {
        const sMenu *menu = menues[m];
        besuche(sSatzEintrag{menu, nullptr, INV_PARA_INDEX, ALLG, 0, QString()});
        for (int i = 0; i < menu->i32CountOfMenuItems; ++i) {
            const sMenuItem &item = menu->pMenuItems[i];
            // The range test must stay first: istVerteilerParameter reads dr_parameter at the
            // index without checking it.
            if (item.ParamIndex < 0 || item.ParamIndex >= PARAMETER_MAX_2 || istVerteilerParameter(item.ParamIndex) != verteiler)
                continue;
            sSatzEintrag e{menu, &item, item.ParamIndex, ALLG, 0, QString()};
            if (verteiler) {
                // MenuZone keeps the item's zone as it stands; an item that matches neither branch
                // below is still visited, with Zone 0 and no number.
                e.MenuZone = item.Zone;
                if (item.Zone >= ZONE_1 && item.Zone <= ZONE_16) {
                    e.Zone = item.Zone;
                    // Zones count from 0, the number shown from 1: zone 3 gives " 4".
                    e.Nummer = QStringLiteral(" %1").arg(item.Zone + 1);
                } else if (item.Zone == BOARD1 || item.Zone == BOARD2) {
                    e.Zone = item.Zone - BOARD1;
                    e.Nummer = QStringLiteral(" %1").arg(e.Zone + 1);
                }
            }
            besuche(e);
        }
    }
}

} // namespace

void vFkt_DurchlaufeSatzMenues(const std::function<void(const sSatzEintrag &)> &Besuche)
{
    durchlaufe(MenuListe, LaengeMenuListe, false, Besuche);
    if (konf(KONF_VERTEILER_1))
        durchlaufe(MenuListeWV, LaengeMenuListeWV, true, Besuche);
}
