#include "Application/Regler/WertEingabe.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Far beyond every value a part may take, yet with room for x 60 in 64 bits.
constexpr int64_t GANZZAHL_GRENZE = int64_t(1) << 40;

// An integer part as QString::toInt reads it (blanks around it, one sign,
// decimal digits), 0 when it is none. Unlike toInt, a number too long for
// 32 bits is not taken as 0 but held at +-2^40, so the range tests that
// follow refuse it.
int64_t i64LiesGanzzahl(const QString &text)
{
    const QString s = text.trimmed();
    int i = 0;
    bool negativ = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negativ = s[i] == QLatin1Char('-');
        ++i;
    }
    if (i == s.size())
        return 0;
    int64_t wert = 0;
    for (; i < s.size(); ++i) {
        const ushort c = s[i].unicode();
        if (c < '0' || c > '9')
            return 0;
        if (wert < GANZZAHL_GRENZE)
            wert = wert * 10 + (c - '0');
    }
    if (wert > GANZZAHL_GRENZE)
        wert = GANZZAHL_GRENZE;
    return negativ ? -wert : wert;
}

int i32Saettige(int64_t wert)
{
    if (wert > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (wert < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int(wert);
}

// Truncates toward zero; values beyond the 32-bit range (infinities
// included) are held at the bound of their sign.
int i32AusFloat(float wert)
{
    if (wert >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (wert < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int(wert);
}

} // namespace

int iErstelleWertAusAnzeige(const QString &StrValue, int iExp)
{
    bool ok = false;
    float f = StrValue.toFloat(&ok);
    // toFloat answers an overflow with an infinity and "not ok"; that stays
    // an (unreachably large) number. Anything else unreadable, NaN included,
    // is no number.
    if ((!ok && !std::isinf(f)) || std::isnan(f))
        f = 0.0f;

    // 32-bit float arithmetic on purpose: it decides the rounding of texts
    // such as "12.345" the way the unit always rounded them.
    const float r = f > 0.0f ? 5.0f : -5.0f;
    switch (iExp) {
    case 1:
        return i32AusFloat((f * 100.0f + r) / 10.0f);
    case 2:
        return i32AusFloat((f * 1000.0f + r) / 10.0f);
    case 3:
        return i32AusFloat((f * 10000.0f + r) / 10.0f);
    default:
        return i32AusFloat(f);
    }
}

int iErstelleWertAusAnzeigeDoppelPunkt(const QString &StrValue)
{
    const QStringList teile = StrValue.split(QLatin1Char(':'));
    if (teile.size() == 1)
        return i32Saettige(i64LiesGanzzahl(teile[0]));
    const int64_t stunden = i64LiesGanzzahl(teile[0]);
    const int64_t minuten = i64LiesGanzzahl(teile[1].left(2));
    return i32Saettige(stunden * 60 + minuten);
}

int iErstelleWertAusAnzeigeDate(const QString &StrValue)
{
    const QStringList teile = StrValue.split(QLatin1Char('.'));
    if (teile.size() != 3)
        return 0;
    int64_t jahr = i64LiesGanzzahl(teile[2]);
    if (jahr < 100)
        jahr += 2000;
    const int64_t monat = i64LiesGanzzahl(teile[1]);
    const int64_t tag = i64LiesGanzzahl(teile[0]);
    if (jahr < 2018 || jahr > 2099 || monat < 1 || monat > 12 || tag < 1 || tag > 31)
        return 0;
    if (!QDate::isValid(int(jahr), int(monat), int(tag)))
        return 0;
    return int((jahr - 2018) * 372 + (monat - 1) * 31 + (tag - 1));
}

T_UNSIGNED32 iErstelleWertAusAnzeigeIPAdresse(const QString &StrValue)
{
    const QStringList teile = StrValue.split(QLatin1Char('.'));
    if (teile.size() != 4)
        return 0;
    T_UNSIGNED32 adresse = 0;
    for (const QString &teil : teile) {
        const int64_t oktett = i64LiesGanzzahl(teil);
        if (oktett < 0 || oktett > 255)
            return 0;
        adresse = (adresse << 8) | T_UNSIGNED32(oktett);
    }
    return adresse;
}
