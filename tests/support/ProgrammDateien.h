#pragma once
// Set-point programs for the tests: program objects of given steps, and
// program files written as the unit writes them.

#include "Application/Regler/ProgrammRegler.h"

#include <QString>

#include <initializer_list>
#include <memory>

// A program of STEPS (start, end, minutes) held in the unit EINHEIT.
std::shared_ptr<Programm> MacheProgramm(std::initializer_list<sProgramm> schritte, int einheit = 0);

// Writes NAME + ".prog" into the folder ORDNER (made when missing) with
// the description BESCHREIBUNG (NAME when empty) and STEPS in the unit
// EINHEIT, as the program row does. False when it was not written.
bool SchreibeProgrammDatei(const QString &ordner, const QString &name, std::initializer_list<sProgramm> schritte,
                           int einheit = 0, const QString &beschreibung = QString());
