/*
 * Turns taps on one step row into changes of a Programm object held through a shared pointer.
 * InitProgrammEintrag binds the row to a program and a step index; the plus and minus keys then
 * change the step list and have the screen rebuild its rows, while a tap on a value opens the
 * keypad, whose result returns through SaveValueFromKeyboard. Both paths start only while the
 * program's WirdEditiert flag is set.
 */
#include "Application/Tools/ProgSchrittEintrag.h"

#include "Application/Anzeigen/AnzeigeProgramm.h"
#include "Application/Regler/ProgrammRegler.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/ProgrammEintrag.h"
#include "global.h"

#include <QLabel>

ProgSchrittEintrag::ProgSchrittEintrag(QWidget *parent) : QGroupBox(parent)
{
    resize(350, 50);
    setStyleSheet(QStringLiteral("border: none;"));
    WorkingDirectory = sFkt_ProgrammOrdner();

    LSequenz = new QLabel(this);
    LSequenz->setGeometry(5, 16, 34, 26);
    // A reference, so setPixelSize changes the very font object GemeinsameSchrift returns; the
    // label takes its own copy in setFont, so the size must be set before that call.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(18);
    LSequenz->setFont(f);
    LSequenz->setTextFormat(Qt::PlainText);
    LSequenz->setAlignment(Qt::AlignCenter);
    LSequenz->setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    ButPlus = pFkt_ProgrammTaste(49, 12, 36, 35, ":images/Programm/plus_r", ":images/Programm/plus_p", this);
    ButMinus = pFkt_ProgrammTaste(90, 12, 36, 35, ":images/Programm/minus_r", ":images/Programm/minus_p", this);
    LStartTemp = pFkt_ProgrammWertfeld(134, true, this);
    LEndTemp = pFkt_ProgrammWertfeld(202, true, this);
    LDauer = pFkt_ProgrammWertfeld(270, true, this);

    connect(ButPlus, &QPushButton::clicked, this, &ProgSchrittEintrag::OnPlusButtonClicked);
    connect(ButMinus, &QPushButton::clicked, this, &ProgSchrittEintrag::OnMinusButtonClicked);
    connect(LStartTemp, &ClickableLabel::clicked, this, &ProgSchrittEintrag::OnButton_StartWert_clicked);
    connect(LEndTemp, &ClickableLabel::clicked, this, &ProgSchrittEintrag::OnButton_EndWert_clicked);
    connect(LDauer, &ClickableLabel::clicked, this, &ProgSchrittEintrag::OnButton_Dauer_clicked);
}

AnzeigeProgramm *ProgSchrittEintrag::Anzeige() const { return qobject_cast<AnzeigeProgramm *>(parentWidget()); }

void ProgSchrittEintrag::InitProgrammEintrag(std::shared_ptr<Programm> programm, int schritt)
{
    AktProgramm = std::move(programm);
    SchrittNr = schritt;
    if (!AktProgramm)
        return;
    const Programm &p = *AktProgramm;
    // Steps count from 0 in the program and from 1 on the screen: index 1 shows as 2.
    LSequenz->setText(QString::number(schritt + 1));
    LStartTemp->setText(ProgrammEintrag::IntToString(i32Fkt_SchrittWert(p, schritt, 0)));
    LEndTemp->setText(ProgrammEintrag::IntToString(i32Fkt_SchrittWert(p, schritt, 1)));
    // The duration is no temperature, so it bypasses IntToString, which would turn 15 into "1,5"
    // when GRAD_C_F is 2.
    LDauer->setText(QString::number(i32Fkt_SchrittWert(p, schritt, 2)));
}

void ProgSchrittEintrag::NeuAufbauen()
{
    if (AnzeigeProgramm *a = Anzeige()) {
        a->SetzeTabelle();
        a->FuelleZeilen();
    }
}

void ProgSchrittEintrag::OnPlusButtonClicked()
{
    // The flag is read from the program at each tap, so a row still visible after edit mode has
    // ended changes nothing.
    if (!AktProgramm || !AktProgramm->WirdEditiert)
        return;
    vFkt_SchrittEinfuegen(*AktProgramm, SchrittNr);
    NeuAufbauen();
}

void ProgSchrittEintrag::OnMinusButtonClicked()
{
    if (!AktProgramm || !AktProgramm->WirdEditiert)
        return;
    vFkt_SchrittLoeschen(*AktProgramm, SchrittNr);
    NeuAufbauen();
}

void ProgSchrittEintrag::OeffneTastenfeld(int parameter)
{
    if (!AktProgramm || !AktProgramm->WirdEditiert)
        return;
    ParaMeter = parameter;
    // eingabe_ learns program, step and value here, as SaveValueFromKeyboard later passes it just
    // the number and the screen.
    eingabe_.Oeffne(this, numerickeyboard, AktProgramm, SchrittNr, ParaMeter);
}

void ProgSchrittEintrag::OnButton_StartWert_clicked() { OeffneTastenfeld(0); }
void ProgSchrittEintrag::OnButton_EndWert_clicked() { OeffneTastenfeld(1); }
void ProgSchrittEintrag::OnButton_Dauer_clicked() { OeffneTastenfeld(2); }

void ProgSchrittEintrag::SaveValueFromKeyboard(int Wert) { eingabe_.Uebernimm(Wert, Anzeige()); }
