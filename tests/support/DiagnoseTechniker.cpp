#include "support/DiagnoseTechniker.h"

#include "Application/PC/EaStack.h"
#include "BusFrame.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QFile>

#include <algorithm>

// ---- The stepped clock ----

class DiagnoseTaktUhr::Zeitgeber : public DiagnoseZeitgeber {
public:
    Zeitgeber(DiagnoseTaktUhr &uhr, bool einmal, std::function<void()> ablauf)
        : uhr_(&uhr), einmal_(einmal), ablauf_(std::move(ablauf))
    {
        uhr_->zeitgeber_.push_back(this);
    }
    ~Zeitgeber() override
    {
        if (!uhr_)
            return;
        auto &liste = uhr_->zeitgeber_;
        liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
    }
    void Starte(int ms) override
    {
        if (!uhr_)
            return; // the clock has gone: the timer never fires again
        periode_ = std::max(1, ms);
        faellig_ = uhr_->jetztMs_ + periode_;
        aktiv_ = true;
    }
    void Stoppe() override { aktiv_ = false; }
    bool IstAktiv() const override { return aktiv_; }

    void Feuern()
    {
        if (einmal_)
            aktiv_ = false;
        else
            faellig_ += periode_;
        ablauf_(); // may stop, restart or destroy this timer
    }

    DiagnoseTaktUhr *uhr_; // null once the clock has gone before the timer
    bool einmal_;
    std::function<void()> ablauf_;
    int periode_ = 1;
    long long faellig_ = 0;
    bool aktiv_ = false;
};

DiagnoseTaktUhr::DiagnoseTaktUhr() { vSetzeDiagnoseUhr(this); }

DiagnoseTaktUhr::~DiagnoseTaktUhr()
{
    // A screen may outlive the clock until its deferred deletion.
    for (Zeitgeber *z : zeitgeber_) {
        z->uhr_ = nullptr;
        z->aktiv_ = false;
    }
    vSetzeDiagnoseUhr(nullptr);
}

std::unique_ptr<DiagnoseZeitgeber> DiagnoseTaktUhr::NeuerZeitgeber(bool einmal, std::function<void()> ablauf)
{
    return std::make_unique<Zeitgeber>(*this, einmal, std::move(ablauf));
}

void DiagnoseTaktUhr::Vorruecken(int ms)
{
    const long long ziel = jetztMs_ + ms;
    for (;;) {
        Zeitgeber *naechster = nullptr;
        for (Zeitgeber *z : zeitgeber_)
            if (z->aktiv_ && z->faellig_ <= ziel && (!naechster || z->faellig_ < naechster->faellig_))
                naechster = z;
        if (!naechster)
            break;
        jetztMs_ = naechster->faellig_;
        naechster->Feuern();
    }
    jetztMs_ = ziel;
}

// ---- The technician ----

namespace {
constexpr size_t FRAMES_MAX = 20000;
} // namespace

DiagnoseTechniker::DiagnoseTechniker(UnitHarness &harness) : h(harness) {}

AnzeigeDiagnose *DiagnoseTechniker::Oeffne(int modus, QWidget *fenster, const sMenu *von)
{
    AktMenu = von;
    SetzeMenuListe(AktMenu);
    AktMenu = &MenuDiagnose;
    MenuWorker->CreateWindowNewMenu(DIAGNOSE_MENU, fenster, modus);
    bild = dynamic_cast<AnzeigeDiagnose *>(LastWindow);
    if (bild)
        bild->setParent(fenster);
    gezaehlt_ = 0;
    offen_ = Keine;
    return bild;
}

AnzeigeDiagnose *DiagnoseTechniker::OeffneBei(int modus, eDiagnoseStep zustand, QWidget *fenster)
{
    if (!Oeffne(modus, fenster))
        return nullptr;
    put_parameter(DIAGN_MODE, 0, static_cast<T_INTEGER16>(modus), NUR_RAM, FALSE);
    bild->DiagnoseStep = zustand;
    return bild;
}

void DiagnoseTechniker::Bei(eDFTexte text, Antwort antwort, std::function<void()> handlung, double wartenS)
{
    skript_[text] = Eintrag{antwort, std::move(handlung), wartenS};
}

void DiagnoseTechniker::Standard()
{
    sim::Simulator &s = h.sim();
    Bei(T1135_MoechtenSieMitBefuelltemGeraetStarten, Nein);
    Bei(T846_D107_KugelVerschiebenUndBestaetigung, Weiter, [&s] { s.liftFloats(true); }, 2.0);
    Bei(T850_D111_SchwimmerschalterArbeitetKorrekt, Weiter, [&s] { s.liftFloats(false); }, 2.0);
    Bei(T865_D220_KurzschlussschlauchUndVentilAuf, Weiter, [&s] {
        // The short-circuit hose joins supply and return: a litre of
        // circuit, and no mould (the film sensor, hung into the water by
        // the hose, reads what a mould of a kilogram would).
        s.plant().parameters().circuitVolumeL = 1.0;
        s.plant().parameters().mouldMassKg = 1.0;
    });
    Bei(T866_D221_KuehlWasserAnschliessenUndFreigeben, Weiter, [&s] { s.plant().connectCoolingWater(true); }, 2.0);
    Bei(T876_D229_SchliessenSieDruckluftAn, Weiter, [&s] { s.plant().connectCompressedAir(true); }, 2.0);
    Bei(T915_D413_SchliessenAbSperrHahnAmKurzschussSchlauch, Weiter, [&s] { s.plant().closeStopcock(true); }, 5.0);
    Bei(T922_D420_OeffnenAbsperrhahnAmKurzschussSchlauch, Weiter, [&s] { s.plant().closeStopcock(false); }, 5.0);
    Bei(T878_D300_FuellenSieManuell, Weiter, [this, &s] {
        // The litres the message names: the minimum volume first, then the
        // maximum volume.
        const bool erste = bild && bild->DiagnoseStep == D_CHECK_MANU_NIV_MIN;
        s.plant().addWater(para(erste ? FILL_VOLUME_MIN : FILL_VOLUME_MAX) / 10.0);
    }, 2.0);
}

void DiagnoseTechniker::Schritt()
{
    // An hour of unit time sends some 700,000 frames: the harness keeps
    // only the last minutes' worth (tests look at the frames of a second).
    if (h.frames().size() > FRAMES_MAX)
        h.clearFrames();
    h.step(1);
    uhr.Vorruecken(10);
    if (!bild)
        return;
    if (bild->Meldungen() != gezaehlt_) {
        gezaehlt_ = bild->Meldungen();
        const eDFTexte text = bild->AktuelleMeldung();
        gesehen.push_back(text);
        const auto e = skript_.find(text);
        const Eintrag eintrag = e != skript_.end() ? e->second : Eintrag{Weiter, {}, 0.5};
        if (eintrag.handlung)
            eintrag.handlung();
        offen_ = eintrag.antwort;
        antwortIn_ = std::max(1L, static_cast<long>(eintrag.wartenS * 100.0 + 0.5));
    }
    if (offen_ != Keine && --antwortIn_ <= 0) {
        ButtonSimple *taste = offen_ == Weiter ? bild->Button_Weiter : bild->Button_Nein;
        offen_ = Keine;
        if (!taste->isHidden())
            taste->click();
    }
}

bool DiagnoseTechniker::Laufe(const std::function<bool()> &bis, double sekunden)
{
    const long schritte = static_cast<long>(sekunden * 100.0 + 0.5);
    for (long i = 0; i < schritte; ++i) {
        if (bis())
            return true;
        Schritt();
    }
    return bis();
}

bool DiagnoseTechniker::LaufeBisZustand(eDiagnoseStep zustand, double sekunden)
{
    return Laufe([&] { return bild && bild->DiagnoseStep == zustand; }, sekunden);
}

bool DiagnoseTechniker::LaufeBisMeldung(eDFTexte text, double sekunden)
{
    return Laufe([&] { return bild && bild->AktuelleMeldung() == text; }, sekunden);
}

// ---- The unit ----

void RichteDiagnoseGeraetEin(UnitHarness &h, int gradCF)
{
    // The units through their side effects, so that every temperature,
    // pressure and flow parameter is converted.
    put_parameter_pre(GRAD_C_F, 0, gradCF, SPEICHERN, false, true);
    put_parameter_pre(DRUCK_EINHEITEN, 0, 1, SPEICHERN, false, true);
    put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, SPEICHERN, false, true);
    const struct {
        T_INTEGER16 index;
        T_INTEGER16 wert;
    } einstellungen[] = {
        {EN_DIA_BOARD, 1},    {EN_SENSOR_VL, 1},     {EN_SENSOR_RL, 1},   {EN_SENSOR_FILM, 1},
        {EN_CW_INLET, 1},     {EN_CW_OUTLET, 1},     {EN_MONITOR_CAB, 1}, {EN_MONITOR_TRAP, 1},
        {EN_PRESSURE_VL, 1},  {EN_PRESSURE_VESSEL, 1}, {EN_PRESS_FILL, 1}, {EN_FLOW, 1},
        {EN_DIFFPRESS_CW, 1}, {EN_COOL, 1},          {NIVEAU_STATUS, 1},  {EN_DRAINING, 1},
        {CHANGELOGIK_KONF, 0}, {EN_WW, 1},           {FLOATSW_QUANT, 2},  {DIFFPR_COOL_MIN, 10},
        {DIFFPR_COOL_MAX, 50},
        // The sensors' scalings stay at their factory values, which the
        // simulator's transmitters speak.
    };
    for (const auto &e : einstellungen)
        put_parameter(e.index, 0, e.wert, SPEICHERN, FALSE);
    load_mb_konstanten(0);
    CheckStackCountDelay();
    // A full round of the boards' sensor configuration, and settled values.
    h.run(4.0);
}

sim::PlantParameters LeeresGeraet()
{
    sim::PlantParameters p;
    p.tankStartL = 0.0;
    p.circuitStartL = 0.0;
    p.coolingWaterConnected = 0.0;
    p.airConnected = 0.0;
    // The diagnosis cases time their heating, holding and waiting on the
    // single water lump; the heat path's after-heating and its standing
    // line without flow would move those times.
    p.heatPath.lumped = 1.0;
    return p;
}

DiagnoseFall::DiagnoseFall(const sim::PlantParameters &p) : h(sim::BoardSettings(), p), t(h)
{
    h.start();
    RichteDiagnoseGeraetEin(h, 2);
    t.Standard();
}

sim::PlantParameters GesundesGeraet()
{
    sim::PlantParameters p = LeeresGeraet();
    p.fillLpm = 10.0;
    p.vesselGasL = 1.0;
    return p;
}

QStringList DateiZeilen(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

QStringList LogbuchZeilen() { return DateiZeilen(WorkingDirectory() + QLatin1String(LOGBUCH_DATEI)); }

int NaechstesAusgangsWort(DiagnoseTechniker &t)
{
    t.h.clearFrames();
    for (int i = 0; i < 100; ++i) {
        t.Schritt();
        for (const auto &f : t.h.frames()) {
            sim::Request r;
            if (f.port == 0 && sim::decodeRequest(f.bytes.data(), f.bytes.size(), r))
                return r.outWord;
        }
    }
    return -1;
}

