// The status message window (see StatusMeldung.h).

#include "Application/Anzeigen/StatusMeldung.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Tools/ButtonSimple.h"

StatusMeldung::StatusMeldung(QWidget *screen, const QRect &ort, T_INTEGER32 modus)
{
    MeldungFenster = new ButtonSimple(ort.x(), ort.y(), ort.width(), ort.height(), screen);
    MeldungFenster->ButtonFarbe = QColor(Qt::red);
    MeldungFenster->ButtonFontSize = 20;
    MeldungFenster->StatusEcke = 15;
    MeldungFenster->hide();
    Texte.insert(T001_Leertext, QString());
    // Has to cover every text CheckForMeldung can return: a text absent from the hash would be
    // shown as an empty string.
    for (eDFTexte t : MeldungsTexte())
        Texte.insert(t, sFkt_DfText(t, modus));
}

void StatusMeldung::Setze()
{
    Meldungstext = CheckForMeldung();
    const bool blink = blink_flag.load();
    // Without a message the blink phase does not matter, so an empty window is left alone. The
    // initial -1 in MeldungstextAlt lets the first refresh through.
    if (Meldungstext == MeldungstextAlt && (Meldungstext == T001_Leertext || blink == blink_flagAlt))
        return;
    MeldungstextAlt = Meldungstext;
    blink_flagAlt = blink;
    MeldungFenster->setText(Texte.value(Meldungstext));
    // Visible only while blink_flag is false.
    MeldungFenster->setVisible(Meldungstext != T001_Leertext && !blink);
}
