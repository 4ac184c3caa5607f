/*
 * Builds set-point programs from a list of steps and saves them through the unit's own
 * bFkt_ProgrammSpeichern, so the files have the form the unit writes.
 */
#include "support/ProgrammDateien.h"

#include "Application/Regler/ProgrammDatei.h"

#include <QDateTime>

std::shared_ptr<Programm> MacheProgramm(std::initializer_list<sProgramm> schritte, int einheit)
{
    auto p = std::make_shared<Programm>();
    int i = 0;
    // i ends as the step count, 0 for an empty list; the list must fit into Step.
    for (const sProgramm &s : schritte)
        p->Step[size_t(i++)] = s;
    p->StepCount = i;
    p->Einheit = einheit;
    return p;
}

bool SchreibeProgrammDatei(const QString &ordner, const QString &name, std::initializer_list<sProgramm> schritte,
                           int einheit, const QString &beschreibung)
{
    QString datei = name + QStringLiteral(".prog");
    return bFkt_ProgrammSpeichern(ordner, datei, beschreibung.isEmpty() ? name : beschreibung,
                                  *MacheProgramm(schritte, einheit), einheit, QDateTime::currentDateTime());
}
