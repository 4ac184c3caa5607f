#include "Application/Regler/ProgrammRegler.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProgrammDatei.h"
#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

ProgrammRegler *Programme = nullptr;

namespace {

// A program file is about 600 bytes; more than this is not read.
constexpr qint64 MAX_DATEI_BYTES = 16 * 1024;

sProgrammGrenzen Grenzen()
{
    return {get_scan_grenze(PR_START_TEMPERATUR, 0, false), get_scan_grenze(PR_START_TEMPERATUR, 0, true)};
}

} // namespace

QString sFkt_ProgrammOrdner() { return platform::applicationDir() + QStringLiteral("/programm/"); }

T_INTEGER32 i32Fkt_ProgrammStandardTemp(T_INTEGER32 Einheit)
{
    switch (Einheit) {
    case 1: return 68;
    case 2: return 200;
    default: return 20;
    }
}

ProgrammRegler::ProgrammRegler() { ProgrammList[0] = std::make_shared<Programm>(); }

void ProgrammRegler::LadeProgramme()
{
    std::lock_guard<std::mutex> laden(ladeMutex_);
    const QString ordner = sFkt_ProgrammOrdner();
    const T_INTEGER32 einheit = para(GRAD_C_F);
    const sProgrammGrenzen grenzen = Grenzen();

    QStringList dateien;
    const QDir dir(ordner);
    if (dir.exists()) {
        // Plain files only: a link could show a file from outside the folder.
        dateien = dir.entryList({QStringLiteral("*.prog")}, QDir::Files | QDir::NoSymLinks,
                                QDir::Name | QDir::IgnoreCase);
        while (dateien.size() > MAX_PROGRAMME)
            dateien.removeLast();
    }

    // Every program is filled completely before it is published.
    bool fehler = false;
    QStringList texte;
    std::vector<std::shared_ptr<Programm>> neu;
    for (const QString &name : dateien) {
        auto p = std::make_shared<Programm>();
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            fehler |= !bFkt_ProgrammDateiLesen(f.read(MAX_DATEI_BYTES), einheit, grenzen, *p);
        texte.append(p->PrgName);
        neu.push_back(std::move(p));
    }
    if (neu.empty())
        neu.push_back(std::make_shared<Programm>());

    {
        std::lock_guard<std::mutex> listen(ListenMutex);
        Verzeichnis = ordner;
        ProgrammFileListe = dateien;
        ProgrammTextListe = texte;
        tabellenGroesse_ = int(neu.size());
        for (int i = 0; i < MAX_PROGRAMME; ++i)
            ProgrammList[i] = i < tabellenGroesse_ ? neu[size_t(i)] : nullptr;
        ++Ladungen;
    }
    {
        std::lock_guard<std::mutex> lauf(laufMutex_);
        UebernimmLaufendes();
    }
    if (fehler)
        SetzeAlarmLogbuchEintrag(AL_PROGRAMM_DATEI, 0);
}

// A program that runs across a load goes on in its new object: the new
// object shows it running, and the line of its step is taken from the
// reloaded values at the same point in time, so that after a change of
// GRAD_C_F the set point goes on in the new unit without a jump.
void ProgrammRegler::UebernimmLaufendes()
{
    if (!Running)
        return;
    const std::shared_ptr<Programm> p = HoleProgramm(AktProgrammNr);
    const int schritte = p ? std::min(p->StepCount.load(), schritteBeimStart_.load()) : 0;
    const int k = AktSchrittNr;
    if (!p || AktProgrammNr >= AnzahlProgramme() || k >= schritte) {
        Stoppe();
        return;
    }
    p->Modus = ModeRepeat ? PROGRAMM_WIEDERHOLEN : PROGRAMM_EINMAL;
    p->IstAktiv = true;
    p->AktStep = k;
    const sProgramm &s = p->Step[size_t(k)];
    Linie(s, s.Dauer * 60);
    Sollwert = LinienWert(AktSekunde - (k > 0 ? SchrittGrenzen[size_t(k - 1)].load() : 0));
}

bool ProgrammRegler::StarteProgramm(int ProgrammNummer)
{
    std::lock_guard<std::mutex> lauf(laufMutex_);
    const std::shared_ptr<Programm> p = HoleProgramm(ProgrammNummer);
    if (!p)
        return false;
    const int schritte = std::min(p->StepCount.load(), MAX_SCHRITTE);
    if (schritte <= 0)
        return false; // nothing to run
    Running = false;
    AktProgrammNr = ProgrammNummer;
    AktSchrittNr = 0;
    p->AktStep = 0;
    AktSekunde = 0;
    ModeRepeat = false;
    int ende = 0;
    for (int k = 0; k < schritte; ++k) {
        ende += p->Step[size_t(k)].Dauer * 60;
        SchrittGrenzen[size_t(k)] = ende;
    }
    schritteBeimStart_ = schritte;
    Sollwert = p->Step[0].StartTemp.load();
    Linie(p->Step[0], SchrittGrenzen[0]);
    // The runner's own object shows the start, also when a load has just
    // replaced the one the screen row holds.
    p->Modus = PROGRAMM_EINMAL;
    p->IstAktiv = true;
    Running = true; // last: a tick never sees a start half done
    return true;
}

void ProgrammRegler::SetModeRepeat()
{
    std::lock_guard<std::mutex> lauf(laufMutex_);
    ModeRepeat = true;
    if (const std::shared_ptr<Programm> p = Running ? HoleProgramm(AktProgrammNr) : nullptr)
        p->Modus = PROGRAMM_WIEDERHOLEN;
}

void ProgrammRegler::RestartProgram()
{
    std::lock_guard<std::mutex> lauf(laufMutex_);
    if (const std::shared_ptr<Programm> p = HoleProgramm(AktProgrammNr))
        Neustart(*p);
}

void ProgrammRegler::Neustart(Programm &p)
{
    AktSchrittNr = 0;
    p.AktStep = 0;
    AktSekunde = 0;
    Running = true;
    Linie(p.Step[0], SchrittGrenzen[0]);
}

void ProgrammRegler::StoppeProgramm()
{
    std::lock_guard<std::mutex> lauf(laufMutex_);
    Stoppe();
}

void ProgrammRegler::Stoppe()
{
    Running = false;
    ModeRepeat = false;
    if (AktProgrammNr < AnzahlProgramme()) {
        if (const std::shared_ptr<Programm> p = HoleProgramm(AktProgrammNr)) {
            p->IstAktiv = false;
            p->Modus = PROGRAMM_AUS;
        }
    }
}

void ProgrammRegler::ProgrammReglerIdle()
{
    std::lock_guard<std::mutex> lauf(laufMutex_);
    if (!Running)
        return;
    const std::shared_ptr<Programm> p = HoleProgramm(AktProgrammNr);
    // A load may have brought fewer steps than the program had at its start.
    const int schritte = p ? std::min(p->StepCount.load(), schritteBeimStart_.load()) : 0;
    if (schritte <= 0) {
        Stoppe();
        return;
    }
    const int sekunde = ++AktSekunde;
    int k = AktSchrittNr;
    if (k < schritte && sekunde >= SchrittGrenzen[size_t(k)]) {
        AktSchrittNr = ++k;
        p->AktStep = k;
        if (k < schritte) {
            const sProgramm &s = p->Step[size_t(k)];
            Linie(s, s.Dauer * 60);
        }
    }
    if (k >= schritte) {
        if (!ModeRepeat) {
            Stoppe(); // Sollwert keeps the last tick's value
            return;
        }
        Neustart(*p);
        k = 0;
    }
    Sollwert = LinienWert(AktSekunde - (k > 0 ? SchrittGrenzen[size_t(k - 1)].load() : 0));
}

void ProgrammRegler::Linie(const sProgramm &s, int sekunden)
{
    const T_INTEGER32 start = s.StartTemp, ende = s.EndTemp;
    if (sekunden <= 0) {
        Faktor_m = 0.0f;
        Offset_b = float(ende);
        return;
    }
    const float l = float(sekunden);
    const float m = float(ende - start) / l;
    Faktor_m = m;
    Offset_b = std::fma(-l, m, float(ende));
}

int ProgrammRegler::LinienWert(int t) const
{
    const float v = std::fma(float(t), Faktor_m.load(), Offset_b.load());
    return v > 0.0f ? int(v + 0.5f) : int(v - 0.5f);
}

ProgrammRegler::Tabelle ProgrammRegler::Kopie() const
{
    std::lock_guard<std::mutex> listen(ListenMutex);
    Tabelle t;
    t.Dateien = ProgrammFileListe;
    t.Texte = ProgrammTextListe;
    t.Programme.assign(ProgrammList, ProgrammList + tabellenGroesse_);
    t.Ladung = Ladungen;
    return t;
}

std::shared_ptr<Programm> ProgrammRegler::HoleProgramm(int i) const
{
    std::lock_guard<std::mutex> listen(ListenMutex);
    return i >= 0 && i < tabellenGroesse_ ? ProgrammList[i] : nullptr;
}

int ProgrammRegler::AnzahlProgramme() const
{
    std::lock_guard<std::mutex> listen(ListenMutex);
    return int(ProgrammFileListe.size());
}
