// Every text the screens show fits its widget, in German and in English:
// the screen of every menu (each page of the lists), the choice tiles of
// every choice parameter in both choice dialogs, the text keyboard in each
// of its layers at the sizes the screens give it, the import's file
// chooser and the navigation bar, with the unit and both distributors
// configured so that every item is listed. Painted keys and tiles choose a
// smaller size of the house font where a text would not fit (down to 10 px)
// and note what does not fit even then; Qt's own labels and keys are
// measured here with their own font, keys inside their style's padding. A
// screen that lands later is walked as soon as its menu is in the menu
// tables. Screenshots of every screen in both languages go to
// <build>/screenshots/texte/.

#include "Application/Anzeigen/AnzeigeKachelEingabe.h"
#include "Application/Anzeigen/AnzeigeKachelEingabe2.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/DateiAuswahl.h"
#include "Application/Tools/Keyboard.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/VerteilerUmgebung.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

const char *const SPRACHEN[] = {"de", "en"};

// The texts of W's visible labels and plain push buttons (Qt draws them)
// that do not fit their widget in its own font.
QStringList ZuLang(QWidget *w)
{
    QStringList zuLang;
    for (QLabel *l : w->findChildren<QLabel *>()) {
        const QString text = l->text();
        if (!l->isVisibleTo(w) || text.isEmpty() || l->textFormat() == Qt::RichText
            || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            continue;
        const QRect feld = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QFontMetrics fm(l->font());
        bool passt;
        if (!l->wordWrap() && !text.contains(QLatin1Char('\n'))) {
            // One line: as wide as its box at most, and its glyphs from top
            // to bottom on the label where its line is placed (a large
            // figure need not fit the font's whole line height; the widget
            // clips only at its own edges).
            const QRect zeile = fm.boundingRect(feld, flags, text);
            const QRect glyphen = fm.tightBoundingRect(text).translated(0, zeile.top() + fm.ascent());
            passt = zeile.width() <= feld.width() && glyphen.top() >= 0 && glyphen.bottom() < l->height();
        } else {
            const QRect r = fm.boundingRect(QRect(0, 0, feld.width(), 4000), flags, text);
            passt = r.width() <= feld.width() && r.height() <= feld.height();
        }
        if (!passt)
            zuLang << QStringLiteral("label %1x%2: %3").arg(feld.width()).arg(feld.height()).arg(text);
    }
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        // Painted keys and tiles check their own texts.
        if (b->metaObject() != &QPushButton::staticMetaObject || !b->isVisibleTo(w) || b->text().isEmpty())
            continue;
        const QString text = QString(b->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        const QRect r = QFontMetrics(b->font()).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignCenter, text);
        // Inside the key's own padding and frame as its style draws it.
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect inhalt = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        if (r.width() + 8 > b->width() || r.height() > b->height() || r.width() > inhalt.width()
            || r.height() > inhalt.height())
            zuLang << QStringLiteral("key %1x%2: %3").arg(b->width()).arg(b->height()).arg(text);
    }
    return zuLang;
}

class TextePassen : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        sprache = GetParam();
        i32Fkt_InitSprachen(sprache);
        SetzePara(SPRACHE_WAHL, sprache);
        KonfiguriereVerteiler(2); // the unit and both distributors
        ordner = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots/texte/")
                 + QString::fromLatin1(SPRACHEN[sprache]);
        QDir().mkpath(ordner);
        sFkt_AbgeschnitteneTexte();
    }
    // Renders W (so that painted widgets measure their texts), keeps it as
    // NAME.png and records what does not fit.
    void Pruefe(QWidget *w, const QString &name)
    {
        w->grab().save(ordner + QStringLiteral("/") + name + QStringLiteral(".png"));
        for (const QString &t : ZuLang(w) + sFkt_AbgeschnitteneTexte())
            fehler << name + QStringLiteral(": ") + t;
    }
    void TearDown() override
    {
        Bildschirm::Aufraeumen();
        for (const QString &f : fehler)
            ADD_FAILURE() << SPRACHEN[sprache] << " " << qPrintable(f);
    }

    Bildschirm b;
    Bediener bediener{Bediener::Links}; // a box a screen opens is declined
    int sprache = 0;
    QString ordner;
    QStringList fehler;
};

TEST_P(TextePassen, EveryMenuScreenAndEveryPageOfItsList)
{
    for (int m = 0; m < ANZAHL_MENUES; ++m) {
        const sMenu *menu = AlleMenues[m];
        if (menu->MenuAnzeigeTyp == DIAGNOSE_MENU)
            continue; // starts the guided diagnosis; its steps have their own tests
        AktMenu = menu;
        MenuWorker->CreateWindowNewMenu(menu->MenuAnzeigeTyp, &b.fenster, 0);
        QWidget *w = LastWindow;
        if (!w)
            continue;
        const QString name = QStringLiteral("%1_%2").arg(m, 2, 10, QLatin1Char('0')).arg(int(menu->MenuAnzeigeTyp));
        auto *liste = dynamic_cast<AnzeigeMenuListe *>(w);
        if (!liste) {
            Pruefe(w, name);
            continue;
        }
        for (int offset = 0; offset < AnzeigeMenuListe::SLOTS
                             && liste->ListenEintrag[offset].IndexDF != T001_Leertext;
             offset += AnzeigeMenuListe::KACHELN) {
            liste->ZeilenOffset = offset;
            liste->TexteLaden();
            Pruefe(liste, name + QStringLiteral("_s%1").arg(offset / AnzeigeMenuListe::KACHELN));
        }
    }
}

TEST_P(TextePassen, EveryChoiceTextInBothChoiceDialogs)
{
    // Each choice parameter under the name a menu gives it.
    QMap<int, eDFTexte> namen;
    for (const sMenu *menu : AlleMenues)
        for (int i = 0; i < menu->i32CountOfMenuItems; ++i)
            if (menu->pMenuItems[i].ParamIndex >= 0)
                namen.insert(menu->pMenuItems[i].ParamIndex, menu->pMenuItems[i].DataFlash_ParaTextIndex);
    int gesehen = 0;
    for (auto it = namen.begin(); it != namen.end(); ++it) {
        const int p = it.key();
        if (p >= PARAMETER_MAX_2 || !(dr_parameter[p].StatusAnzeige & ANZEIGE_AUSWAHL))
            continue;
        ++gesehen;
        SetAktParameter(p, it.value());
        SetAktZone(0);
        AnzeigeKachelEingabe2 liste(nullptr);
        Pruefe(&liste, QStringLiteral("auswahl_liste_%1").arg(p));
        AnzeigeKachelEingabe bedienung(nullptr);
        Pruefe(&bedienung, QStringLiteral("auswahl_%1").arg(p));
    }
    EXPECT_GT(gesehen, 20);
}

TEST_P(TextePassen, KeyboardAndNavigationBar)
{
    // Every layer at the default size and at the sizes the screens give it.
    for (const QSize groesse : {QSize(700, 360), QSize(760, 340), QSize(760, 360)}) {
        Keyboard k;
        k.resize(groesse);
        k.show();
        const QString name = QStringLiteral("tastatur_%1x%2").arg(groesse.width()).arg(groesse.height());
        Pruefe(&k, name + QStringLiteral("_gross"));
        k.Zeichen[20]->click(); // the one-shot capital used: lower case
        Pruefe(&k, name + QStringLiteral("_klein"));
        k.char_2->click();
        Pruefe(&k, name + QStringLiteral("_sonderzeichen"));
    }
    AnzeigeNaviLeiste leiste;
    leiste.update();
    Pruefe(&leiste, QStringLiteral("leiste"));
}

TEST_P(TextePassen, FileChooserOfTheImport)
{
    // A stick with a folder, an empty folder, a long name and files of
    // every size unit the rows show.
    QTemporaryDir stick;
    ASSERT_TRUE(stick.isValid());
    const QString w = stick.path();
    QDir(w).mkpath(QStringLiteral("Dokumente/leer"));
    const struct {
        const char *name;
        qint64 groesse;
    } dateien[] = {{"de_spareparts.bom", 1000},
                   {"Betriebsanleitung Temperiergeraet mit Wasserverteiler 2026.pdf", 900000},
                   {"LogPara.bin", 14400},
                   {"Schaltplan.pdf", 1023 * 1024 + 5}};
    for (const auto &d : dateien) {
        QFile f(w + QStringLiteral("/") + QString::fromLatin1(d.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(d.groesse));
    }
    DateiAuswahl d(w);
    d.show();
    Pruefe(&d, QStringLiteral("dateiauswahl"));
    ASSERT_TRUE(d.ZeigeOrdner(w + QStringLiteral("/Dokumente/leer")));
    Pruefe(&d, QStringLiteral("dateiauswahl_leer"));
}

INSTANTIATE_TEST_SUITE_P(DeutschUndEnglisch, TextePassen, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(i.param == 0 ? "Deutsch" : "Englisch");
                         });

} // namespace
